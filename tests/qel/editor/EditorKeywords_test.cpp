// The ED keywords in programs built from source: the editor object's
// lifetime, its text path, its state and its bindings.
#include "RunFixture.h"

#include "device/KeyboardFunctions.h"
#include "device/screen/TextInfo.h"
#include "editor/QelCustomEditor.h"

namespace {

class EditorKeywords : public RunFixture {
protected:
    std::vector<std::string> RunProgram(const std::string& source)
    {
        reports.clear();
        return RunForErrors(source);
    }
    std::string row(int r) const { return thread.textInfo()->snapshot().rowText(r); }
};

// An editor over the char array text, with 5 soft keys on one row, owned by
// the program: on the stack and in the PTR variable ed.
const char* const kOpen = ":CHAR text[20] \"ab\" :INT d 0 :PTR ed d "
                          ":FCT main { text 0 5 1 EDOPEN DROP DUP &ed PTRSET ";

}  // namespace

TEST_F(EditorKeywords, TheTextPathIsClosedOnceTheEditorIsGone)
{
    // Before EDCLOSE the path writes into the char array; after it, the
    // path is closed.
    const auto errors = RunProgram(std::string(kOpen) +
                                   "DUP 4 SWAP EDSTAT DUP \"X\" SWAP PRINT SWAP EDCLOSE \"Y\" SWAP PRINT }");
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("ERROR: IOPATH corrupt or closed", errors[0]);
    QelPtr text;
    ASSERT_TRUE(app->SearchPrivPub("text", text));
    EXPECT_EQ("abX", text.SValue(false));
}

TEST_F(EditorKeywords, AnEditorWithoutOwnerOutlivesItsProgramUntilPowerOff)
{
    EXPECT_TRUE(RunProgram(":CHAR a[8] \"x\" :CHAR b[8] \"y\" "
                           ":FCT main { a EDOPEN DROP b 0 5 1 EDOPEN DROP }")
                    .empty());
    Stack& stack = app->OperandStack();
    const QelPtr owned = stack.PopAndResolve();
    const QelPtr ownerless = stack.PopAndResolve();
    ASSERT_NE(nullptr, QelCustomEditor::FromHandle(owned));
    ASSERT_NE(nullptr, QelCustomEditor::FromHandle(ownerless));
    EXPECT_EQ(nullptr, QelCustomEditor::FromHandle(ownerless)->Owner());
    app.reset();
    EXPECT_EQ(nullptr, QelCustomEditor::FromHandle(owned));
    EXPECT_NE(nullptr, QelCustomEditor::FromHandle(ownerless));
    os.reset();
    EXPECT_EQ(nullptr, QelCustomEditor::FromHandle(ownerless));
}

TEST_F(EditorKeywords, AnEditorWithoutOwnerIsKeptByItsProgramsOS)
{
    // No OS is the global one: EDOPEN hands the editor to the program's OS.
    Build(":CHAR a[8] \"x\" :FCT main { a EDOPEN DROP }");
    app->Run();
    const QelPtr ownerless = app->OperandStack().PopAndResolve();
    app.reset();
    EXPECT_NE(nullptr, QelCustomEditor::FromHandle(ownerless));
    os.reset();
    EXPECT_EQ(nullptr, QelCustomEditor::FromHandle(ownerless));
}

TEST_F(EditorKeywords, MissingTextsAndEditorsAndUnknownSelectors)
{
    fs.write("User/f.txt", "hi");
    struct Case {
        std::string source;
        const char* error;  // null: none, and the program leaves `left`
        std::vector<long> left;
    };
    const Case cases[] = {
        {":FCT main { \"r\" \"/User/f.txt\" OPEN_FILE DROP 0 5 1 EDOPEN }", nullptr, {1}},
        {":FCT main { 0 5 1 EDOPEN }", nullptr, {1}},
        {":FCT main { 5 EDCLOSE }", "ERROR: EDINFO required", {}},
        {std::string(kOpen) + "DUP EDCLOSE EDCLOSE }", "ERROR: Corrupt QelCustomEditor", {}},
        {std::string(kOpen) + "10 SWAP EDSTAT }", "ERROR: Value out of range", {}},
    };
    for (const Case& c : cases) {
        const auto errors = RunProgram(c.source);
        if (c.error) {
            ASSERT_EQ(1u, errors.size()) << c.source;
            EXPECT_EQ(c.error, errors[0]) << c.source;
        } else {
            EXPECT_TRUE(errors.empty()) << c.source;
            EXPECT_EQ(c.left, Numbers()) << c.source;
        }
    }
}

// An editor whose char array has gone (its call returned, FREE) never
// touches it again: every keyword but EDCLOSE finds the editor corrupt.
TEST_F(EditorKeywords, AnEditorWhoseTextWentCanOnlyBeClosed)
{
    const std::string local = ":INT d 0 :PTR ed d :FCT open { ::CHAR t[20] \"ab\" t 0 5 1 EDOPEN DROP &ed PTRSET }\n"
                              ":FCT main { open ";
    const std::string made = ":INT d 0 :PTR ed d :PTR p p\n"
                             ":FCT main { CHAR 20 MAKE DROP &p PTRSET p 0 5 1 EDOPEN DROP &ed PTRSET p FREE ";
    struct Case {
        std::string source;
        const char* error;   // null: none
    } cases[] = {
        {local + "88 ed EDWRITE }", "ERROR: Corrupt QelCustomEditor"},
        {local + "1 ed EDSTAT }", "ERROR: Corrupt QelCustomEditor"},
        {local + "ed EDEXECUTE }", "ERROR: Corrupt QelCustomEditor"},
        {made + "88 ed EDWRITE }", "ERROR: Corrupt QelCustomEditor"},
        {made + "67 ed EDCTL }", "ERROR: Corrupt QelCustomEditor"},
        {local + "ed EDCLOSE }", nullptr},
        {made + "ed EDCLOSE }", nullptr},
    };
    for (const Case& c : cases) {
        const auto errors = RunProgram(c.source);
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.source;
            continue;
        }
        ASSERT_EQ(1u, errors.size()) << c.source;
        EXPECT_EQ(c.error, errors[0]) << c.source;
    }
}

TEST_F(EditorKeywords, StateSelectors)
{
    // The char under the cursor is signed, 0 past the line's end; line 2
    // starts after the first line feed.
    EXPECT_TRUE(RunProgram(":CHAR text[20] \"\" :INT d 0 :PTR ed d "
                           ":FCT main { 200 \"%cz\\nsecond\" text SPRINT text 0 5 1 EDOPEN DROP &ed PTRSET "
                           "3 ed EDSTAT 67 ed EDCTL 3 ed EDSTAT 5 ed EDSTAT 1 ed EDSTAT 2 9 ed EDSTAT "
                           "7 ed EDSTAT 8 ed EDSTAT 6 ed EDSTAT 2 ed EDSTAT ed EDCLOSE }")
                    .empty());
    EXPECT_EQ((std::vector<long>{-56, 0, 2, 2, 3, 1, 3, 0, 1}), Numbers());
}

TEST_F(EditorKeywords, ASoftKeyAndItsHotKeyPerformTheSameValue)
{
    thread.keyPress(0x6000);
    thread.keyPress('g');  // typed: no binding
    thread.keyPress('G');
    EXPECT_TRUE(RunProgram(std::string(kOpen) +
                           "DROP 65281 1 71 \"Go\" ed EDDEFKEY ed EDEXECUTE ed EDEXECUTE ed EDCLOSE }")
                    .empty());
    EXPECT_EQ((std::vector<long>{1, 1}), Numbers());
    QelPtr text;
    ASSERT_TRUE(app->SearchPrivPub("text", text));
    EXPECT_EQ("gab", text.SValue(false));
}

TEST_F(EditorKeywords, TheFrameIsDrawnOnTheFirstRunOnly)
{
    thread.keyPress(27);
    thread.keyPress(27);
    EXPECT_TRUE(RunProgram(std::string(kOpen) +
                           "DROP 65280 27 ed EDDEFKEY 1 1 20 4 2 1 \"One\" ed EDWINDOW ed EDEXECUTE "
                           "1 1 40 8 1 1 \"Two\" ed EDWINDOW ed EDEXECUTE }")
                    .empty());
    EXPECT_EQ((std::vector<long>{0, 0}), Numbers());
    EXPECT_EQ("\xC9\xCD\xCDOne", row(1).substr(0, 6));  // the double frame's corner and line
    EXPECT_EQ("\xBA" "ab ", row(2).substr(0, 4));
    EXPECT_EQ(std::string::npos, row(1).find("Two"));
}
