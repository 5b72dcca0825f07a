// The window keywords' argument errors and stale saved displays, run from
// programs; the screens themselves are checked by the golden cases beside
// this file.
#include "RunFixture.h"

#include "console/AlphaManager.h"
#include "device/screen/TextInfo.h"
#include "values/OwnedObject.h"
#include "values/QelArray.h"

namespace {

class WindowWords : public RunFixture {
protected:
    // Runs the program and gives the first line of each report, marking the
    // fatal ones.
    std::vector<std::string> RunForReports(const std::string& source)
    {
        AnswerMessage();   // the box that follows a fatal error
        Build(source);
        app->Run();
        std::vector<std::string> lines;
        for (size_t i = 0; i < reports.size(); ++i)
            lines.push_back((types[i] == rtFatal ? "fatal " : "") + reports[i].front());
        reports.clear();
        types.clear();
        return lines;
    }

    std::string Row(int row) { return thread.textInfo()->snapshot().rowText(row); }
};

TEST_F(WindowWords, ArgumentErrors)
{
    struct Case {
        const char* source;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {":FCT main { 5 GETWINDOW }", {"fatal ERROR: Numeric Array required"}},
        {":INT a[7] { } :FCT main { a GETWINDOW }", {"fatal ERROR: Array size too small"}},
        {":INT a[7] { 1 1 40 8 1 1 0 } :FCT main { a PUTWINDOW }", {"fatal ERROR: Array size too small"}},
        // Too few ready values is reported and the program goes on.
        {":INT a[8] { 1 1 40 8 1 1 } :FCT main { a PUTWINDOW 7 }", {"ERROR: Array contains insufficient data"}},
        {":INT p[1] { 3 } :FCT main { p POSXY }", {"fatal ERROR: Array contains insufficient data"}},
        {":FCT main { 1 1 &main POSXY }", {"fatal ERROR: Numeric Array required"}},
        {":FCT main { 1 1 5 1 7 PUTTEXT }", {"fatal ERROR: IOPATH or CHAR array required"}},
        {":FCT main { 5 MESSBOX }", {"fatal ERROR: IOPATH or CHAR array required"}},
        {":FCT main { 5 PUTDISP 7 }", {"ERROR: DISPINFO required"}},
        // A saved display can be put back once; its handle is stale after.
        {":FCT main { 0 0 0 0 GETDISP DUP PUTDISP PUTDISP }", {"fatal ERROR: Corrupt QelWindowCS"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunForReports(c.source), c.reports) << c.source;
}

TEST_F(WindowWords, ReportedErrorsChangeNothing)
{
    AlphaManager& console = os->GetAlphaMgr();
    const MRect before = console.WindowRect();
    EXPECT_EQ(RunForReports(":INT a[8] { 3 3 20 6 2 2 1 2 } :FCT main { 6 a SETREADY a PUTWINDOW 5 PUTDISP }"),
              (std::vector<std::string>{"ERROR: Array contains insufficient data", "ERROR: DISPINFO required"}));
    EXPECT_EQ(console.WindowRect().top, before.top);
    EXPECT_EQ(console.WindowRect().right, before.right);
    EXPECT_EQ(Numbers(), (std::vector<long>{5}));   // the number PUTDISP refused stays
}

TEST_F(WindowWords, PutWindowBoundsTheWindowToTheDisplay)
{
    Build(":INT a[8] { -5 0 99 99 50 50 3 2 } :INT b[8] { } :FCT main { a PUTWINDOW b GETWINDOW }");
    app->Run();
    QelPtr b;
    ASSERT_TRUE(app->SearchPrivPub("b", b));
    std::vector<long> values;
    for (uint32_t i = 0; i < 8; ++i)
        values.push_back(IsArray(b)->GetLong(i));
    EXPECT_EQ(values, (std::vector<long>{1, 1, 40, 8, 40, 8, 3, 2}));
}

TEST_F(WindowWords, ASavedDisplaysTextFormPutsBackAWindowOnTheDisplay)
{
    // The form's window is top, left, bottom, right: one whose right side is
    // left of its left, one below the display and upside down. GETWINDOW
    // gives left, top, right, bottom.
    Build(":CHAR form[100] \"{ { } { } { 1 1 1 1 } { 7 38 8 -20 } { 1 1 } 0 1 }\" "
          ":CHAR other[100] \"{ { } { } { 1 1 1 1 } { 30 2 3 5 } { 1 1 } 0 1 }\" "
          ":INT b[8] { } :INT c[8] { } "
          ":FCT main { 0 0 99 99 GETDISP :PTR saved form saved = saved PUTDISP b GETWINDOW "
          "0 0 99 99 GETDISP :PTR again other again = again PUTDISP c GETWINDOW }");
    app->Run();
    for (const auto& [name, window] : {std::pair{"b", std::vector<long>{38, 7, 38, 8}},
                                       std::pair{"c", std::vector<long>{2, 8, 5, 8}}}) {
        QelPtr array;
        ASSERT_TRUE(app->SearchPrivPub(name, array));
        std::vector<long> values;
        for (uint32_t i = 0; i < 4; ++i)
            values.push_back(IsArray(array)->GetLong(i));
        EXPECT_EQ(values, window) << name;
    }
}

TEST_F(WindowWords, ALabelIsTakenFromAPathHoldingText)
{
    Build(":FCT main { 100 OPEN_BUFF DROP :PTR label \"Path\" label PRINT "
          "1 1 20 4 1 1 label WINDOW }");
    app->Run();
    EXPECT_EQ(Row(1).substr(0, 20), "\xDA\xC4\xC4Path\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(WindowWords, ASavedDisplayNotPutBackGoesWithItsProgram)
{
    Build(":FCT main { 1 1 10 2 GETDISP 3 5 8 6 GETDISP }");
    app->Run();
    ASSERT_EQ(app->OwnedList().size(), 2u);
    const void* first = app->OwnedList().front();
    app.reset();
    EXPECT_FALSE(OwnedObject::IsAlive(first));
}

}  // namespace
