/*
 * Exercises text dialogs on a 40 by 8 display: binding soft keys and hot keys to editor
 * operations, drawing and removing a frame, and prompting for a string. Typed keys are queued
 * before a prompt runs, because it reads them until Enter or Escape.
 */
#include <string>

#include "ConsoleFixture.h"
#include "console/KeyCodes.h"
#include "console/TextDialogs.h"
#include "device/KeyboardFunctions.h"
#include "editor/StdLineEditor.h"

namespace {

// Gives the dialog an Execute that does nothing, so that drawing and restoring can be tested
// alone.
class Bare : public _TextDialog {
public:
    short Execute() override { return 0; }
};

class Keyed : public HasTSoftKeys {
public:
    Keyed() : HasTSoftKeys(5, 1) {}
    const std::map<short, EditOpCode>& Keys() const { return keys_; }
};

// The prompts edit in the system's line editor, installed as at start-up.
class TextDialogsTest : public ConsoleTest {
protected:
    void SetUp() override { InstallLineEditor(nullptr); }
    void TearDown() override { RemoveLineEditor(); }
};

}  // namespace

TEST_F(TextDialogsTest, ASoftKeyWithAHotKeyBindsBothAndKeepsTheHotKey)
{
    Keyed k;
    k.AddSoftKey(3, "Find", eoFind, 70);
    EditOpCode op = eoNone;
    short hot = 0;
    ASSERT_TRUE(k.BoundOp(0x6200, &op));
    EXPECT_EQ(eoFind, op);
    ASSERT_TRUE(k.BoundOp(70, &op));
    EXPECT_EQ(eoFind, op);
    ASSERT_TRUE(k.HotKeyOf(0x6200, &hot));
    EXPECT_EQ(70, hot);
    EXPECT_EQ("Find", k.Bar().GetLabel(3).substr(0, 4));

    // Rebinding without a hot key leaves the hot key's binding and mapping.
    k.AddSoftKey(3, "", eoNone, 0);
    ASSERT_TRUE(k.BoundOp(0x6200, &op));
    // eoNone is stored as a binding, so BoundOp still finds the key; for 71, never bound, it
    // returns false.
    EXPECT_EQ(eoNone, op);
    ASSERT_TRUE(k.BoundOp(70, &op));
    EXPECT_EQ(eoFind, op);
    EXPECT_TRUE(k.HotKeyOf(0x6200, &hot));
    EXPECT_FALSE(k.BoundOp(71, &op));
}

TEST_F(TextDialogsTest, OnlyTheFirstDrawSavesTheScreen)
{
    print("before");
    Bare d;
    d.Window(1, 1, 20, 4);
    d.Border(FrameInfo(btSingle, ltTopLeft, "One"));
    d.DrawFrame();
    EXPECT_NE(std::string::npos, row(1).find("One"));
    // The screen must not be saved again here, or Restore would bring back the frame titled "One".
    d.Border(FrameInfo(btDouble, ltTopLeft, "Two"));  // redrawn at once
    EXPECT_NE(std::string::npos, row(1).find("Two"));
    d.Restore();
    EXPECT_EQ("before", row(1).substr(0, 6));
    EXPECT_EQ(std::string(40, ' '), row(4));
    EXPECT_FALSE(d.Drawn());
    d.Restore();  // not drawn: nothing
    EXPECT_EQ("before", row(1).substr(0, 6));
}

TEST_F(TextDialogsTest, TheStringPromptKeepsTheValueOnEscape)
{
    std::string value = "old";
    StringDialog prompt;
    for (int key : {int('x'), 27})
        put_key(int16_t(key));
    EXPECT_EQ(0, prompt.Execute("Name", value));
    EXPECT_EQ("old", value);
    put_key(13);
    // Enter accepts the unedited value; the x typed before Escape has left no trace.
    EXPECT_EQ(1, prompt.Execute("Name", value));
    EXPECT_EQ("old", value);
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(std::string(40, ' '), row(r)) << r;
}
