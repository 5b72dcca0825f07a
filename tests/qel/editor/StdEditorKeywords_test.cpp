/*
 * Calls the editor keywords the way a program does, with arguments pushed on the stack and results
 * popped from it or read from the arrays passed in. The argument pushed last is on top, so the
 * text or path comes after its options. The keywords read their keys from the queue, which must be
 * filled before the call. Text files live in a temporary folder, and the screen is read back from
 * the thread object.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeldValues.h"
#include "ProgramFixture.h"
#include "TestEnvironment.h"
#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "editor/BaseEditor.h"
#include "editor/StdEditorKeywords.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"

namespace {

// The editor keywords of a running program under the OS object, over the
// text screen of a thread object that is never started; keys are queued
// beforehand.
class StdEditorKeywordsTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        thread.setFileSystemBase(QString::fromStdString(fs.path() + "/"));
        ProgramFixture::SetUp();
    }
    void TearDown() override
    {
        // The search target is shared by all editors and outlives a test, so it is emptied here.
        BaseEditor::set_target("");
        ProgramFixture::TearDown();
    }
    static void keys(std::initializer_list<int> codes)
    {
        for (int c : codes)
            put_key(int16_t(c));
    }
    std::string row(int r) const { return thread.textInfo()->snapshot().rowText(r); }

    vell::test::TempFolder fs;
    qel_thread thread;
};

constexpr int Down = MakeKeyCode(KeyNumber::Down);
// The function keys are numbered in sequence, so F5 is four after F1. It is the key that selects
// in a menu.
constexpr int F5 = MakeKeyCode(KeyNumber::F1 + 4);

}  // namespace

TEST_F(StdEditorKeywordsTest, StdLineEditsACharArrayInPlace)
{
    Held chars(qtCharArray, 16);
    SetText(chars, "abc");
    stack().Push(chars.h);
    // Types a d at the end of "abc" and then presses Esc (27). The result 0 reports the escape,
    // but the array keeps the edit; Enter (13) gives 1.
    keys({'d', 27});
    STDLINE(stack());
    EXPECT_EQ(stack().PopLongInt(), 0);  // escaped
    EXPECT_EQ(TextOf(chars), "abcd");    // but edited

    stack().Push(chars.h);
    keys({13});
    STDLINE(stack());
    EXPECT_EQ(stack().PopLongInt(), 1);

    // A number is neither a path nor a character array, so the keyword ends with a fatal error and
    // gives no result.
    EXPECT_EQ(FatalErrorOf([this] {
                  stack().Push(5L);
                  STDLINE(stack());
              }),
              "IOPATH or CHAR array required");
}

TEST_F(StdEditorKeywordsTest, StdMenuPicksALineOfAPath)
{
    BufferPath text(std::string("one\ntwo\nthree\n"));
    Held exits(qtIntArray, 4);
    // With 13, the code of Enter, as an exit key, SELECT ends the menu and 13 is the result.
    // Without it the menu would stay open.
    exits.array()->AppendLong(13);
    stack().Push(3L);      // flags: menu mode, whole line
    stack().Push(exits.h);
    stack().Push(qtIOPath, &text);
    keys({Down, Down, F5});  // SELECT on the third line
    STDMENU(app, nullptr);
    EXPECT_EQ(stack().PopLongInt(), 13);
    EXPECT_EQ(text.MakeString(), "three\n");  // reads on from the chosen line
}

TEST_F(StdEditorKeywordsTest, StdMenuExitKeysEndAtAZeroAndTheTitleIsCentred)
{
    BufferPath text(std::string("a\nb"));
    Held first(qtIntArray, 4), second(qtIntArray, 4);
    first.array()->AppendLong('x');
    // The zero ends the whole list, not just this array: neither the y behind it nor the z of the
    // second array closes the menu. 'X' does, as it matches x in either case.
    first.array()->AppendLong(0);
    first.array()->AppendLong('y');
    second.array()->AppendLong('z');
    Held title(qtCharArray, 16);
    SetText(title, "Pick");
    // The window begins on row 2, which leaves row 1 free for the title.
    const MRect below = MakeMRect(1, 2, 40, 8);
    AlphaManager::Current()->Window(&below);
    stack().Push(title.h);
    stack().Push(8L);  // centred title
    stack().Push(second.h);
    stack().Push(first.h);
    stack().Push(qtIOPath, &text);
    keys({'y', 'z', 'X'});
    STDMENU(app, nullptr);
    EXPECT_EQ(stack().PopLongInt(), 'X');
    // Four letters centred in 40 columns have (40 - 4) / 2 = 18 blanks before them.
    EXPECT_EQ(row(1).substr(18, 4), "Pick");
}

TEST_F(StdEditorKeywordsTest, TheTargetIsSharedAndWrittenBack)
{
    Held target(qtCharArray, 16);
    SetText(target, "needle");
    stack().Push(target.h);
    SETTARGET(stack());
    EXPECT_STREQ(BaseEditor::get_target(), "needle");

    Held out(qtCharArray, 16);
    SetText(out, "old");
    stack().Push(out.h);
    GETTARGET(app);
    EXPECT_EQ(TextOf(out), "needle");

    // Without a destination it goes on the display of the program's OS,
    // global or not.
    IOPath* display = os->GetDisplayPath();
    // Empties the display path first, so that the fill of 6 is the length of "needle" alone.
    PathReset(display);
    GETTARGET(app);
    EXPECT_EQ(PathGetFill(display), 6u);
}

TEST_F(StdEditorKeywordsTest, StdEditWithANameWritesTheFinalNameBack)
{
    Held text(qtCharArray, 16);
    SetText(text, "body");
    // The value happens to equal the Esc code, but it is an ordinary number lying where a name
    // could be. It must still be there after the edit.
    stack().Push(27L);  // not a name: left on the stack
    stack().Push(text.h);
    keys({27});
    STDEDIT(app);
    EXPECT_EQ(stack().PopLongInt(), 27);

    fs.write("User/a.txt", "x");
    Held name(qtCharArray, 32);
    SetText(name, "/User/a.txt");
    stack().Push(name.h);
    stack().Push(text.h);
    // '!' goes in front of the text, Esc leaves text entry, 'U' writes the file and 'Q' quits. The
    // file then holds the array's text, "!body", and its former "x" is gone.
    keys({'!', 27, 'U', 'Q'});
    STDEDIT(app);
    EXPECT_EQ(fs.read("User/a.txt"), "!body");
    EXPECT_EQ(TextOf(name), "/User/a.txt");
}

TEST_F(StdEditorKeywordsTest, StdEditRunsTheTextUnderItsProgramsOS)
{
    // No OS is the global one: eXecute runs the text under the program's
    // OS, whose display shows what it prints (the screen is put back after).
    Held text(qtCharArray, 40);
    SetText(text, ":fct main { \"ran it\" PRINT }");
    Held name(qtCharArray, 16);
    SetText(name, "/User/run.txt");
    stack().Push(name.h);
    stack().Push(text.h);
    bool shown = false;
    // The output is gone from the screen by the time STDEDIT returns, so row 1 is checked at each
    // text update. The direct connection runs the check inside the signal, before the screen can
    // change again.
    QObject::connect(thread.textInfo(), &TextInfo::updateText, thread.textInfo(),
                     [&](TextInfo*) { shown = shown || row(1).find("ran it") != std::string::npos; },
                     Qt::DirectConnection);
    // 'X' runs the text as a program and 'Q' then leaves the editor, so the file is never updated.
    keys({27, 'X', 'Q'});
    STDEDIT(app);
    EXPECT_TRUE(shown);
}

TEST_F(StdEditorKeywordsTest, FeditEditsACopyAndUpdatesTheFile)
{
    fs.write("User/f.txt", "text");
    Held name(qtCharArray, 16);
    SetText(name, "/User/f.txt");
    stack().Push(name.h);
    // Typing goes in at the start of the file's text, and 'U' is what brings the change into the
    // file.
    keys({'>', 27, 'U', 'Q'});
    ExecFEDIT(app);
    EXPECT_EQ(fs.read("User/f.txt"), ">text");

    stack().Push(name.h);
    // The view needs just Esc to end, and its first row still shows the file name afterwards.
    keys({27});
    ExecFVIEW(app);
    EXPECT_NE(row(1).find("/User/f.txt"), std::string::npos);
}
