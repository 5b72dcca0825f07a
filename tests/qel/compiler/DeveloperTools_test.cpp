// The developer tools, run from programs: look-ups, listings, STRIP and the
// symbol browser (over a scripted pick menu).
#include "RunFixture.h"

#include <functional>

#include "compiler/DeveloperTools.h"
#include "console/MessageBox.h"
#include "io/BufferPath.h"
#include "values/QelType.h"
#include "values/SymbolNode.h"

namespace {

class DeveloperTools : public RunFixture {
protected:
    void TearDown() override
    {
        DeveloperToolViews() = savedViews;
        RunFixture::TearDown();
    }

    const ToolViews savedViews = DeveloperToolViews();

    // Builds the program and runs its main function; no run-time errors.
    void RunProgram(const std::string& source)
    {
        Build(source);
        app->Run();
        for (const auto& report : reports)
            ADD_FAILURE() << report.front();
    }

    // Runs the tool with the program active, its arguments pushed by push.
    template <class Tool>
    void WithProgram(Tool&& tool)
    {
        os->NowRunning(app.get());
        tool();
        os->NowStopping(app.get());
    }

    std::string Listing(char letter)
    {
        BufferPath out(0);
        WriteDebugListing(app.get(), app.get(), letter, &out);
        return out.MakeString();
    }
};

TEST_F(DeveloperTools, FindaddrGivesASymbolsValueAKeywordsNumberOrNotFound)
{
    RunProgram(":INT n 5 :FCT main { \"QEL\" FINDADDR \"nothing\" FINDADDR \"N\" FINDADDR }");
    Stack& stack = app->OperandStack();
    ASSERT_EQ(stack.Count(), 5u);
    EXPECT_EQ(stack.PopLongInt(), 0);
    EXPECT_EQ(stack.NextItem(), qtInt);
    QelPtr n;
    ASSERT_TRUE(app->SearchPrivPub("n", n));
    EXPECT_EQ(stack.GetAddress(false), n.ptr);
    stack.Drop(1);
    EXPECT_EQ(stack.PopLongInt(), 1);
    EXPECT_EQ(stack.PopLongInt(), -1);
    EXPECT_EQ(stack.PopLongInt(), ecQEL);
}

TEST_F(DeveloperTools, StripLeavesNoPrivateOrPublicSymbol)
{
    RunProgram(":INT a 1 :INT PUB b 2 :FCT main { STRIP \"a\" FINDADDR \"b\" FINDADDR }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 1}));
    EXPECT_EQ(Listing('U'), "**** PRIVATE SYMBOLS ****\n");
    EXPECT_EQ(Listing('Y'), "**** PUBLIC SYMBOLS ****\n");
}

TEST_F(DeveloperTools, FindtokenNamesTheSymbolAtAnAddressAndItsModule)
{
    RunProgram(":INT n 5 :FCT main { }");
    BufferPath name(0);
    BufferPath module(0);
    WithProgram([&] {
        Stack& stack = app->OperandStack();
        QelPtr n;
        ASSERT_TRUE(app->SearchPrivPub("n", n));
        // Each text takes the destination on top once the arguments are gone.
        stack.Push(QelPtr(qtIOPath, &module));
        stack.Push(QelPtr(qtIOPath, &name));
        stack.Push(3L);
        stack.Push(n);
        stack.Push(static_cast<long>(app->SysLevel()));
        ExecFindToken(*app);
    });
    EXPECT_EQ(name.MakeString(), "n");
    EXPECT_EQ(module.MakeString(), "_main_");
}

// Runs the program, whose main function leaves a buffer path on the stack,
// and gives what was written to it.
#define OUTPUT_OF(body) (":FCT main { 400 OPEN_BUFF DROP :PTR out " body " out }")

TEST_F(DeveloperTools, LinkAndUsesListWhatASymbolUses)
{
    fs.write("User/lib.q", ":INT PUB shared 1 :INT lonely 2 :FCT PUB user { shared }");
    RunProgram(OUTPUT_OF("SYSID out 3 \"/User/lib.q\" 0 LINK DROP out 1 \"user\" USES out 1 \"lonely\" USES"));
    // A symbol that uses nothing is left out of both.
    EXPECT_EQ(app->OperandStack().PopPathFatal()->MakeString(), "\nSYMBOL= user\nshared\nshared\n");
    EXPECT_EQ(app->XrefMode(), 0u);
}

TEST_F(DeveloperTools, UsesOfAnUnknownNameDropsOnlyTheMode)
{
    RunProgram(":FCT main { 5 1 \"nothing\" USES }");
    EXPECT_EQ(Numbers(), (std::vector<long>{5}));
}

TEST_F(DeveloperTools, XrefListsTheUsersOfEverySymbolOfAFile)
{
    fs.write("User/x.q", ":INT a 1 :FCT f { a } :FCT main { f }");
    RunProgram(OUTPUT_OF("\"/User/x.q\" out XREF"));
    const std::string listing = app->OperandStack().PopPathFatal()->MakeString();
    const std::string fct = TypeNameOf(qtFct);
    const std::string a = std::string("\na\t\t") + TypeNameOf(qtInt) + "\t/User/x.q\n\tf\t" + fct + "\t/User/x.q\n";
    const std::string f = "\nf\t\t" + fct + "\t/User/x.q\n\tmain\t" + fct + "\t/User/x.q\n";
    EXPECT_NE(listing.find(a + f), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n****** /User/x.q ******\n"), std::string::npos) << listing;
}

TEST_F(DeveloperTools, XrefLeavesNoUserBehindInTheRunningPrograms)
{
    fs.write("User/x.q", ":FCT f { shared }");
    RunProgram(std::string(":INT PUB shared 1 ") + OUTPUT_OF("\"/User/x.q\" out XREF"));
    const std::string listing = app->OperandStack().PopPathFatal()->MakeString();
    EXPECT_NE(listing.find("\nf\t\t"), std::string::npos) << listing;
    short found = 0;
    SymbolNode* shared = app->FullPublicSearch("shared", found);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(shared->xref.Count(), 0u);
}

TEST_F(DeveloperTools, UnlinkLeavesNoSetNamingARemovedSymbol)
{
    fs.write("User/a.q", ":INT PUB shared 1");
    fs.write("User/b.q", ":FCT PUB user { shared }");
    RunProgram(OUTPUT_OF("\"/User/a.q\" 0 LINK DROP SYSID 2 \"/User/b.q\" 0 LINK DROP "
                         "out 1 \"user\" USES 0 \"/User/a.q\" 0 UNLINK DROP out 1 \"user\" USES"));
    EXPECT_EQ(app->OperandStack().PopPathFatal()->MakeString(), "shared\n");
}

TEST_F(DeveloperTools, QelWritesTheLanguageVersion)
{
    RunProgram(OUTPUT_OF("out QEL"));
    EXPECT_EQ(app->OperandStack().PopPathFatal()->MakeString().rfind("6.2.", 0), 0u);
}

TEST_F(DeveloperTools, TypedListingsShowEachValue)
{
    RunProgram(":INT i 7 :LONG PUB l 8 :INT ai[3] { 1 2 } :FCT main { }");
    const std::string ints = Listing('L');
    EXPECT_NE(ints.find("\nLONGS\n...PRIVATE...\n...PUBLIC...\n"), std::string::npos) << ints;
    EXPECT_NE(ints.find(" l 8\n"), std::string::npos) << ints;
    EXPECT_NE(ints.find(" i 7\n"), std::string::npos) << ints;
    EXPECT_NE(ints.find(" ai (2/3)\n"), std::string::npos) << ints;
    EXPECT_EQ(Listing('B'), "");
}

// The viewers over a menu that answers from a script and records what it
// was shown.
class ToolViewer : public DeveloperTools {
protected:
    struct Shown {
        std::string label;
        std::string text;
        std::vector<short> exitKeys;
        std::vector<std::string> softKeys;
    };
    using Answer = std::function<short(IOPath* text)>;

    void Script(std::vector<Answer> answers)
    {
        DeveloperToolViews().pickMenu = [this, answers, next = size_t(0)](WindInfo& window, IOPath* text,
                                                                           const short* exitKeys,
                                                                           const std::vector<std::string>& softKeys) mutable {
            Shown seen{window.frame.labels.empty() ? "" : window.frame.labels[0].text, text->MakeString(), {},
                       softKeys};
            for (const short* key = exitKeys; key && *key; ++key)
                seen.exitKeys.push_back(*key);
            shown.push_back(seen);
            text->SetEmpty(0, srStart, false);
            return next < answers.size() ? answers[next++](text) : short(27);
        };
        DeveloperToolViews().fileView = [this](const std::string& file, unsigned long position) {
            viewed.push_back(file + "@" + std::to_string(position));
        };
    }
    static Answer Key(short key)
    {
        return [key](IOPath*) { return key; };
    }
    // Enter (or the key given) on the line that starts with the text.
    static Answer On(const std::string& line, short key = '\r')
    {
        return [line, key](IOPath* text) {
            const std::string all = "\n" + text->MakeString();
            text->SetEmpty(static_cast<long>(all.find("\n" + line)), srStart, false);
            return key;
        };
    }

    std::vector<Shown> shown;
    std::vector<std::string> viewed;
};

using DebugBrowser = ToolViewer;

TEST_F(DebugBrowser, LettersAndEnterChooseTheListing)
{
    RunProgram(":INT a 1 :FCT main { }");
    Script({Key('b'), Key(27), On("U - User"), Key(27), Key(27)});
    ExecDebug(app.get());
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].label, "_main_");
    EXPECT_EQ(shown[0].text.rfind("A - Pick App\nC - Chars\n", 0), 0u);
    EXPECT_EQ(shown[1].label, "<esc> quits");
    EXPECT_EQ(shown[1].text, "");
    EXPECT_EQ(shown[3].text, Listing('U'));
    EXPECT_NE(shown[3].text.find(" a\n"), std::string::npos);
}

TEST_F(DebugBrowser, APicksTheRunningProgramToBrowse)
{
    fs.write("User/child.q", ":FCT main { DEBUG }");
    Script({Key('a'), On("1 - "), Key(27)});
    RunProgram(":FCT main { \"/User/child.q\" RUN }");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].label, "/User/child.q");
    EXPECT_EQ(shown[1].text, "2 - /User/child.q\n1 - _main_\n");
    EXPECT_EQ(shown[1].exitKeys, (std::vector<short>{13}));
    EXPECT_EQ(shown[2].label, "_main_");
}

TEST_F(DeveloperTools, TheBrowserShowsTheEditorsPickMenu)
{
    RunProgram(":FCT main { }");
    thread.keyPress(27);
    ExecDebug(app.get());
    int16_t key = 0;
    EXPECT_FALSE(thread._qelPeekKey(key)) << "the menu took no key";
}

using ErrorViewer = ToolViewer;

TEST_F(ErrorViewer, FindsTheSourceOfAnError)
{
    struct Case {
        const char* text;
        const char* found;
    } cases[] = {
        {"ERROR: x\nObject: f\nModule: \"/User/a b.q\" 123 \n", "/User/a b.q@123"},
        {"ERROR: x\nmodule: \"/User/a.q\" 4000000000\n", "/User/a.q@4000000000"},
        {"ERROR: x\nObject: f\n", ""},
        {"Module: \"/User/a.q\"\n", ""},
    };
    for (const Case& c : cases) {
        BufferPath errors{std::string(c.text)};
        std::string file;
        unsigned long position = 0;
        const bool found = ReadErrorSource(&errors, file, position);
        EXPECT_EQ(found ? file + "@" + std::to_string(position) : "", c.found) << c.text;
    }
}

TEST_F(ErrorViewer, ViewOpensTheFileAtTheErrorAndDebugBrowsesTheProgram)
{
    RunProgram(":FCT main { }");
    BufferPath errors{std::string("ERROR: one\nModule: \"/User/a.q\" 7 \nERROR: two\nObject: g\n")};
    Script({On("ERROR: two", 24576), On("ERROR: one", 24576), Key(25088), Key(27), Key('\r'), Key(25600)});
    ViewErrors(&errors, app.get());
    // From the second error on no module line follows: the list comes back.
    EXPECT_EQ(viewed, (std::vector<std::string>{"/User/a.q@7"}));
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].label, "Errors");
    EXPECT_EQ(shown[0].softKeys, (std::vector<std::string>{"View", "", "Debug", "", "quit"}));
    EXPECT_EQ(shown[3].label, "_main_");   // the browser, left with Escape
    EXPECT_EQ(shown[4].label, "Errors");
}

TEST_F(ErrorViewer, WithoutAProgramThereIsNoDebugKey)
{
    BufferPath errors{std::string("ERROR: one\n")};
    Script({Key(27)});
    ViewErrors(&errors, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].softKeys[2], "");
    EXPECT_EQ(shown[0].exitKeys, (std::vector<short>{13, 24576, 25600}));
}

}  // namespace
