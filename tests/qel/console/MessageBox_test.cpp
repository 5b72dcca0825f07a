/*
 * Drives the console message box on a 40 by 8 text display and compares frame, text and labels
 * cell by cell. A box that waits blocks the calling test, so keys are queued before the call, and
 * what it showed meanwhile is caught by a slot on the updateText signal. With waiting off, the
 * screen is read after the call. Other tests check that window, cursor and layers come back, also
 * when an exception ends the wait, and how text is measured.
 */
#include "MessageBoxFixture.h"
#include "console/MessageBox.h"
#include "device/screen/GrphFunctions.h"
#include "device/KeyboardFunctions.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"

namespace {

// Sixteen characters, columns 11 to 26: the "Press Enter" label gives w = 11 + 2 = 13, so left =
// ((40 - 13) >> 1) - 2 = 11 and right = 11 + 13 + 2 = 26.
const std::string kTopLine = "\xC9" + std::string(14, '\xCD') + "\xBB";

}  // namespace

TEST_F(MessageBoxTest, ConsoleMessageShowsADoubleFrameAndWaitsForAKey)
{
    fillDisplay();
    const TextScreenCopy before = screen();
    // A console state of its own, which the box must give back.
    const MRect inner = MakeMRect(3, 2, 30, 7);
    console().Window(&inner);
    console().GotoXY(5, 3);
    console().SetAttr(deEnhanced2);
    console().Cursor(ctBlock);
    const TextScreenCopy withState = screen();

    std::string seenRows[4];
    int seenCursorType = -1;
    // The key arrives while the box waits; the screen is read then.
    QObject receiver;
    bool looked = false;
    QObject::connect(thread.textInfo(), &TextInfo::updateText, &receiver, [&](TextInfo* info) {
        // The first screen with the text in its box is what the wait shows.
        const TextScreenCopy s = info->snapshot();
        // Updates before the box is complete, and those after the first match, are skipped;
        // otherwise the removal of the box could overwrite what was seen.
        if (looked || s.charAt(11, 2) != 0xC9 || s.charAt(12, 3) != 'H')
            return;
        // charAt counts columns from 1 but substr from 0, so offset 10 is column 11; rows 2 to 5
        // go to entries 0 to 3.
        for (int r = 2; r <= 5; ++r)
            seenRows[r - 2] = s.rowText(r).substr(10, 16);
        seenCursorType = s.cursorType;
        looked = true;
    });
    thread.keyPress('x');
    EXPECT_EQ(ConsoleMessage("Hello"), 'x');

    ASSERT_TRUE(looked);
    EXPECT_EQ(seenRows[0], kTopLine);
    EXPECT_EQ(seenRows[1], "\xBAHello         \xBA");   // text at row 3, column 12
    EXPECT_EQ(seenRows[2], "\xBA              \xBA");
    EXPECT_EQ(seenRows[3], "\xC8\xCDPress Enter\xCD\xCD\xBC");   // from column 13
    EXPECT_EQ(seenCursorType, ctUnderline);

    // Cells and console state are back.
    const TextScreenCopy after = screen();
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.attributes, before.attributes);
    EXPECT_EQ(console().WindowRect().left, 3);
    EXPECT_EQ(console().WindowRect().bottom, 7);
    EXPECT_EQ(cursor().v, 3);
    EXPECT_EQ(cursor().h, 5);
    EXPECT_EQ(console().Attribute(), deEnhanced2);
    EXPECT_EQ(after.cursorType, ctBlock);
    // Compared with withState, not before, which was copied ahead of the GotoXY call.
    EXPECT_EQ(after.cursorCol, withState.cursorCol);
    EXPECT_EQ(after.cursorRow, withState.cursorRow);
}

TEST_F(MessageBoxTest, WithoutWaitingTheBoxStaysAndNoKeyIsTaken)
{
    thread.keyPress('q');
    console().GotoXY(7, 7);
    EXPECT_EQ(ConsoleMessage("Hello", 0, 0), 0);
    // Without the "Press Enter" label the box is narrower: w = 5.
    EXPECT_EQ(row(3).substr(14, 8), "\xBAHello \xBA");
    // left = ((40 - 5) >> 1) - 2 = 15 and top = ((8 - 1) >> 1) - 1 = 2 for one line of text.
    EXPECT_EQ(at(15, 2), 0xC9);
    EXPECT_EQ(peek_key(), 'q');
    EXPECT_EQ(cursor().v, 7);
    EXPECT_EQ(cursor().h, 7);
    EXPECT_EQ(console().WindowRect().right, 40);
}

TEST_F(MessageBoxTest, ALongMessageFillsTheDisplayWidth)
{
    const std::string text = std::string(38, 'a') + std::string(22, 'b');
    // Centring alone would give left = ((40 - 38) >> 1) - 2 = -1; the frame is expected from
    // column 1 instead.
    EXPECT_EQ(ConMess(text.c_str(), nullptr, ltNone, nullptr, ltNone, 0, nullptr, 0), 0);
    // Box from column 1 to 40, rows 2 to 6; two lines of 38 and 22.
    EXPECT_EQ(row(2), "\xC9" + std::string(38, '\xCD') + "\xBB");
    EXPECT_EQ(row(3), "\xBA" + std::string(38, 'a') + "\xBA");
    EXPECT_EQ(row(4), "\xBA" + std::string(22, 'b') + std::string(16, ' ') + "\xBA");
    EXPECT_EQ(row(5), "\xBA" + std::string(38, ' ') + "\xBA");
    EXPECT_EQ(row(6), "\xC8" + std::string(38, '\xCD') + "\xBC");
}

TEST_F(MessageBoxTest, LinesAndLabelsShapeTheBox)
{
    // Three lines; the widest label decides the width: w = 16 + 2.
    ConMess("one\ntwo\nthree", "bottom label", ltBottomLeft, "a longer top one", ltTopCentre, 0, nullptr, 0);
    // left = ((40 - 18) >> 1) - 2 = 9, right = 29; top = ((8 - 3) >> 1) - 1 = 1, bottom = 6.
    EXPECT_EQ(at(9, 1), 0xC9);
    EXPECT_EQ(at(29, 1), 0xBB);
    // The bottom row is top + n + 2 = 1 + 3 + 2 = 6, which leaves a blank row under the text.
    EXPECT_EQ(at(9, 6), 0xC8);
    EXPECT_EQ(row(1).substr(10, 16), "a longer top one");
    EXPECT_EQ(row(6).substr(11, 12), "bottom label");
    EXPECT_EQ(row(2).substr(9, 6), "one   ");
    EXPECT_EQ(row(3).substr(9, 6), "two   ");
    EXPECT_EQ(row(4).substr(9, 6), "three ");
}

TEST_F(MessageBoxTest, AMessageTallerThanTheDisplayIsCutToIt)
{
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "line " + std::to_string(i) + "\n";
    ConMess(text.c_str(), nullptr, ltNone, nullptr, ltNone, 0, nullptr, 0);
    // n is cut to 8: the frame covers the whole height and the text scrolls
    // inside it.
    EXPECT_EQ(at(((40 - 7) >> 1) - 2, 1), 0xC9);
    // Index 13 of the row string is column 14, the same column as the top corner: (40 - 7) >> 1 is
    // 16.
    EXPECT_EQ(row(8)[size_t(((40 - 7) >> 1) - 3)], '\xC8');
    EXPECT_EQ(console().WindowRect().bottom, 8);   // console state back
}

TEST_F(MessageBoxTest, AcceptedKeys)
{
    // The list ends at 0. 'a' is not in it and is passed over, 'n' matches 'N' whatever its case
    // and comes back as 'N'; Escape (27) is accepted without being listed.
    short keys[] = {'Y', 'N', 0};
    thread.keyPress('a');
    thread.keyPress('n');
    EXPECT_EQ(ConMess("Sure?", nullptr, ltNone, nullptr, ltNone, 1, keys, 0), 'N');
    thread.keyPress(27);
    EXPECT_EQ(ConMess("Sure?", nullptr, ltNone, nullptr, ltNone, 1, keys, 0), 27);
    // An empty list accepts any key.
    short none[] = {0};
    thread.keyPress('z');
    EXPECT_EQ(ConMess("Any", nullptr, ltNone, nullptr, ltNone, 1, none, 0), 'z');

}

TEST_F(MessageBoxTest, AStopWhileTheBoxWaitsStillRemovesIt)
{
    QelApp program(os.get());
    os->SetActiveSys(&program);
    fillDisplay();
    const MRect inner = MakeMRect(3, 2, 30, 7);
    console().Window(&inner);
    const TextScreenCopy before = screen();
    GrphSetGraphicsMode(1);
    thread.keyPress(0x1D00);   // the stop key ends the program waiting in the box
    EXPECT_THROW(ConsoleMessage("Hello"), AppStop);
    // program is a local object, so the system must let go of it before the test ends.
    os->SetActiveSys(nullptr);
    EXPECT_EQ(screen().text, before.text);
    EXPECT_EQ(console().WindowRect().left, 3);
    // The box turns the graphics layer off while it shows, so 1 here means that the layer was put
    // back during unwinding.
    EXPECT_EQ(GrphGetGraphicsMode(), 1);
}

TEST_F(MessageBoxTest, TheBoxShowsTheTextLayerAndPutsTheLayersBack)
{
    GrphSetTextMode(0);
    GrphSetGraphicsMode(1);
    // -1 is neither mode, so a slot that never ran fails the checks.
    short textDuring = -1, graphicsDuring = -1;
    QObject receiver;
    QObject::connect(thread.textInfo(), &TextInfo::updateText, &receiver, [&](TextInfo*) {
        textDuring = GrphGetTextMode();
        graphicsDuring = GrphGetGraphicsMode();
    });
    thread.keyPress(13);
    ConsoleMessage("Hi");
    EXPECT_EQ(textDuring, 1);
    EXPECT_EQ(graphicsDuring, 0);
    EXPECT_EQ(GrphGetTextMode(), 0);
    EXPECT_EQ(GrphGetGraphicsMode(), 1);
}

TEST_F(MessageBoxTest, TheMessageTakesTheDisplayPath)
{
    // What the box prints passes the display path like any output.
    IOPath* display = os->GetDisplayPath();
    PathReset(display);
    ConsoleMessage("abc", 0, 0);
    // Three for the letters of the message; the frame drawn around them is not counted.
    EXPECT_EQ(PathGetFill(display), 3u);
}

TEST_F(MessageBoxTest, SystemErrorsGoToTheAlternatePath)
{
    BufferPath errors(0);
    AltErrorPath(*os, &errors);
    EXPECT_EQ(os->SysErrorPath(), &errors);
    EXPECT_EQ(sys_error_call(*os, "disk full", 0), 0);
    EXPECT_EQ(GetString(&errors), "disk full");
    // Taking the path away sends the next error to the box, which needs a key; before that the
    // call returned 0 without one.
    AltErrorPath(*os, nullptr);
    EXPECT_EQ(os->SysErrorPath(), nullptr);
    // In the box: K answers 1.
    thread.keyPress('k');
    EXPECT_EQ(sys_error_call(*os, "disk full", 1), 1);
}
TEST_F(MessageBoxTest, MessageSizes)
{
    struct Case {
        const char* text;
        short width;
        short rows;
    };
    const std::string sixty(60, 'm');
    const std::string exact(38, 'e');
    const std::string exactThenFeed = exact + "\n";
    // A line feed counts as one column of its line, so "ab\n" is 3 wide, and it opens a further
    // row. After exactly 38 letters it no longer fits: it takes row 2 and the text ends on row 3,
    // still 38 wide.
    const Case cases[] = {
        {nullptr, 0, 1},        {"", 0, 1},      {"Hello", 5, 1},          {"ab\n", 3, 2},
        {"ab\ncdef", 4, 2},     {"\n\n", 1, 3},  {sixty.c_str(), 38, 2},   {exact.c_str(), 38, 1},
        {exactThenFeed.c_str(), 38, 3},
    };
    for (const Case& c : cases) {
        short width = 0, rows = 0;
        SizeOfMessage(c.text, 38, &width, &rows);
        EXPECT_EQ(width, c.width) << (c.text ? c.text : "(null)");
        EXPECT_EQ(rows, c.rows) << (c.text ? c.text : "(null)");
    }
    short width = 20, rows = 0;
    SizeOfMessage("short", 38, &width, &rows);
    EXPECT_EQ(width, 20);   // only ever widened
}
