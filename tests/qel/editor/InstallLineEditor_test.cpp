/*
 * Installs the line editor into IOServices and calls it the way keyboard input does, with its keys
 * already queued. A finished line returns true and is added to the recall file, Esc returns false,
 * and the Stop key leaves by an AppStop exception. The fixture joins the editor to a recall buffer
 * in a temporary folder and separates them again in TearDown.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgramFixture.h"
#include "TestEnvironment.h"
#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "editor/RecallBuffer.h"
#include "editor/StdLineEditor.h"
#include "exchange/RemoteManager.h"
#include "io/BufferPath.h"
#include "io/IOServices.h"

namespace {

// The OS object with a running program over the text screen of a thread
// object that is never started; keys are queued beforehand.
class InstallLineEditorTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The base folder must be set before the recall buffer is initialized, since /dev/recall
        // is looked up beneath it.
        thread.setFileSystemBase(QString::fromStdString(fs.path() + "/"));
        ProgramFixture::SetUp();
        recall.Initialize("/dev/recall");
        InstallLineEditor(&recall);
    }
    void TearDown() override
    {
        // The editor was given a pointer to the recall member, so it is removed while that member
        // still exists.
        RemoveLineEditor();
        ProgramFixture::TearDown();
    }

    vell::test::TempFolder fs;
    qel_thread thread;
    RecallBuffer recall{50};
};

}  // namespace

TEST_F(InstallLineEditorTest, KeyboardInputOfTheIOKeywordsGoesThroughTheLineEditor)
{
    const auto& lineEditor = IOServices::Installed().lineEditor;
    ASSERT_TRUE(lineEditor);
    AlphaManager::Current()->GotoXY(1, 2);
    for (char c : std::string("42 x\r"))
        put_key(c);
    BufferPath line(0u);
    EXPECT_TRUE(lineEditor(&line));
    EXPECT_EQ(line.MakeString(), "42 x");
    EXPECT_EQ(fs.read("dev/recall"), "42 x\n");
    EXPECT_EQ(thread.textInfo()->snapshot().rowText(2).substr(0, 5), "42 x ");
    MPoint cursor;
    AlphaManager::Current()->WhereCursor(&cursor);
    EXPECT_EQ(cursor.v, 3);  // the line end went to the display
}

TEST_F(InstallLineEditorTest, TheShownBarReachesThePCLinkInItsTextForm)
{
    // 27 is Esc, so the read ends with false. The bar shown meanwhile stays readable as text: a
    // line of numbers, then a key number, a tab and a quoted seven-character label per key.
    put_key(27);
    BufferPath line(0u);
    EXPECT_FALSE(IOServices::Installed().lineEditor(&line));
    EXPECT_EQ(os->GetRemoteMgr().LatestSoftKeys(),
              "5\t1\t7\t1\n1\t\"DelLn  \"\n2\t\"ClrEnd \"\n3\t\"DelChar\"\n4\t\"CapLock\"\n5\t\"AnyChar\"\n");
}

TEST_F(InstallLineEditorTest, RemovingLeavesKeyboardInputUnread)
{
    RemoveLineEditor();
    EXPECT_FALSE(IOServices::Installed().lineEditor);
    EXPECT_EQ(StdLineEditor::GetRecallBuffer(), nullptr);
}

TEST_F(InstallLineEditorTest, AStoppedProgramGetsTheConsoleBackAsItWas)
{
    AlphaManager& console = *AlphaManager::Current();
    console.GotoXY(5, 8);
    // Puts text in columns 5 to 9 of row 8, where the bar is drawn, so that a bar left behind
    // would show.
    for (char c : std::string("under"))
        console.Putch(c);
    console.GotoXY(3, 2);
    put_key('a');
    // Stop arrives after 'a', in the middle of an edit. The window, the cursor and the row under
    // the bar must be put back while the exception passes through.
    put_key(KeyCode::Stop);
    BufferPath line(0u);
    EXPECT_THROW(IOServices::Installed().lineEditor(&line), AppStop);
    EXPECT_EQ(console.WindowRect().left, 1);
    EXPECT_EQ(console.WindowRect().right, 40);
    EXPECT_EQ(console.WindowRect().bottom, 8);
    MPoint cursor;
    console.WhereCursor(&cursor);
    EXPECT_EQ(cursor.v, 2);
    EXPECT_EQ(cursor.h, 3);
    EXPECT_EQ(thread.textInfo()->snapshot().rowText(8).substr(4, 5), "under");  // the bar is gone
}
