// The developer tools' viewers: the symbol browser and the error viewer.
#include "DeveloperToolsFixture.h"

#include <functional>

#include "program/DeveloperTools.h"
#include "console/MessageBox.h"
#include "editor/DeveloperViewers.h"
#include "io/BufferPath.h"
#include "values/SymbolNode.h"

namespace {

// Tests directly on this class keep the real pick menu; those on ToolViewer can replace it with
// Script().
class DeveloperViewers : public DeveloperToolsFixture {};

// The viewers over a menu that answers from a script and records what it
// was shown.
class ToolViewer : public DeveloperViewers {
protected:
    // One call of the menu, as the viewer made it. The label is empty if the window's frame has
    // none.
    struct Shown {
        std::string label;
        std::string text;
        std::vector<short> exitKeys;
        std::vector<std::string> softKeys;
    };
    using Answer = std::function<short(IOPath* text)>;

    void Script(std::vector<Answer> answers)
    {
        // The answers and the index of the next one live inside the lambda, which is why it is
        // mutable; a new Script() starts again from its own first answer. Both hooks capture this
        // fixture and belong to the current os, so a script must be set before the viewer runs.
        os->Service<ToolViews>().pickMenu = [this, answers, next = size_t(0)](WindInfo& window, IOPath* text,
                                                                           const short* exitKeys,
                                                                           const std::vector<std::string>& softKeys) mutable {
            Shown seen{window.frame.labels.empty() ? "" : window.frame.labels[0].text, text->MakeString(), {},
                       softKeys};
            // The exit keys arrive as a list ended by 0, or as null for none; the 0 is not
            // recorded.
            for (const short* key = exitKeys; key && *key; ++key)
                seen.exitKeys.push_back(*key);
            shown.push_back(seen);
            // The path's position tells the viewer which line was chosen. It starts at the first
            // line, and an answer such as Key() leaves it there.
            text->SetEmpty(0, srStart, false);
            // Once the answers run out the menu gives Escape, so a viewer that asks too often
            // still ends, and the size of shown reveals the extra calls.
            return next < answers.size() ? answers[next++](text) : short(27);
        };
        os->Service<ToolViews>().fileView = [this](const std::string& file, unsigned long position) {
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
            // The added line feed lets the first line match like the others and makes the index
            // found equal the line's offset in the real text. For "ab\ncd" and the line "cd",
            // "\ncd" is at 3 in "\nab\ncd", and "cd" is at 3 in the text. The text must hold such
            // a line.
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
    // The letter b opens a listing and Escape returns to the main menu; Enter on the U line opens
    // the next one, and two Escapes leave the listing and then the browser. That makes five menus,
    // with the listings at 1 and 3.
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
    // The script comes before RunProgram because the child's DEBUG opens the browser during the
    // run. The browser starts on the child, and the list of programs has the newest first.
    Script({Key('a'), On("1 - "), Key(27)});
    RunProgram(":FCT main { \"/User/child.q\" RUN }");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].label, "/User/child.q");
    EXPECT_EQ(shown[1].text, "2 - /User/child.q\n1 - _main_\n");
    EXPECT_EQ(shown[1].exitKeys, (std::vector<short>{13}));
    EXPECT_EQ(shown[2].label, "_main_");
}

TEST_F(DeveloperViewers, TheBrowserShowsTheEditorsPickMenu)
{
    RunProgram(":FCT main { }");
    // The key is queued before the browser starts, since this same thread then waits in the menu.
    // An empty queue afterwards shows that the menu took it.
    thread.keyPress(27);
    ExecDebug(app.get());
    int16_t key = 0;
    EXPECT_FALSE(TheLanguageSide->_qelPeekKey(key)) << "the menu took no key";
}

using ErrorViewer = ToolViewer;

TEST_F(ErrorViewer, FindsTheSourceOfAnError)
{
    // The word Module matches in either case, a quoted name may hold blanks, and the position may
    // exceed a signed 32-bit number. Without a module line, or without a position after the name,
    // nothing is found.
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
    // The answers in turn: View on the second error, View on the first, Debug, Escape from the
    // browser, Enter, quit. Enter opens no file and the list returns, so viewed has one entry and
    // the last quit answers the sixth menu.
    Script({On("ERROR: two", 24576), On("ERROR: one", 24576), Key(25088), Key(27), Key('\r'), Key(25600)});
    ViewErrors(os.get(), &errors, app.get());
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
    ViewErrors(os.get(), &errors, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].softKeys[2], "");
    // Debug's code 25088 is left out along with its label. Escape is not listed either, yet it
    // ends the viewer.
    EXPECT_EQ(shown[0].exitKeys, (std::vector<short>{13, 24576, 25600}));
}

}  // namespace
