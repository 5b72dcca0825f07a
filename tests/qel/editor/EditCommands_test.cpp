/*
 * The tests run editor commands through ProgEditOp on a small text and check the text, cursor,
 * block marks, errors or banner. Commands that ask something get their reply in advance: sort
 * orders come from the key queue, and jump and search strings from a replaced string prompt. The
 * prompts and the search target are shared by the editors rather than held by one, so the fixture
 * resets them after each test.
 */
#include <string>

#include "EditorFixture.h"
#include "io/CArrayPath.h"
#include "values/QelCharArray.h"

namespace {

class EditCommandsTest : public PathEditorTest {
protected:
    void TearDown() override
    {
        BaseEditor::Prompts() = EditorPrompts();
        BaseEditor::set_target("");
        PathEditorTest::TearDown();
    }
    // The string prompt answers with the text and Enter.
    static void answer(const std::string& reply)
    {
        // Returning true stands for Enter; a prompt that returns false was escaped.
        BaseEditor::Prompts().stringDialog = [reply](const char*, std::string& text) {
            text = reply;
            return true;
        };
    }
};

}  // namespace

TEST_F(EditCommandsTest, SortingOrdersLinesByTheirBytes)
{
    struct Case {
        const char* text;
        int key;
        const char* sorted;
    };
    const Case cases[] = {
        {"b\nB\na", 'a', "B\na\nb\n"},
        {"b\nB\na", 'D', "b\na\nB\n"},
        {"x\r\nw\r\ny", 'a', "w\nx\ny\n"},  // CR LF comes back as LF, with a final LF
        {"ab\na", 'a', "a\nab\n"},           // a prefix first
        {"b\na", 27, "b\na"},                 // escaped: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open(c.text);
        // The sort waits for its order key, so the key must be queued before the command: a sorts
        // upwards, D downwards. Upwards, B (66) comes before a (97) and b (98).
        keys({c.key});
        editor.ProgEditOp(eoSortAsk);
        EXPECT_EQ(content(), c.sorted);
    }
}

TEST_F(EditCommandsTest, SortingTheBlockRunsFromItsTopMarkToTheEndOfItsLastLine)
{
    open("zz\nc\nb\na");
    moveTo(1, 2);
    editor.ProgEditOp(eoBlockStart);
    keys({'A'});
    editor.ProgEditOp(eoBlockSort);
    EXPECT_EQ(content(), "zz\na\nb\nc\n");
    EXPECT_EQ(editor.BlockTop(), 3);
    EXPECT_EQ(editor.BlockBot(), 8);  // the last LF

    open("zz\nc\nb\na\ny");
    moveTo(1, 2);
    editor.ProgEditOp(eoBlockStart);
    moveTo(1, 4);
    editor.ProgEditOp(eoBlockEnd);  // ends just before line 4
    keys({'A'});
    editor.ProgEditOp(eoBlockSort);
    EXPECT_EQ(content(), "zz\nb\nc\na\ny");
}

TEST_F(EditCommandsTest, JumpAskTakesTheLeadingNumber)
{
    open(std::string(30, 'x'));
    answer("12x");
    editor.ProgEditOp(eoJumpAsk);
    EXPECT_EQ(editor.CursorOffset(), 12);
    // A jump to before the text stops at its start.
    answer("-5");
    editor.ProgEditOp(eoJumpAsk);
    EXPECT_EQ(editor.CursorOffset(), 0);
    BaseEditor::Prompts().stringDialog = nullptr;  // no prompt: nothing happens
    // Offset 3 is neither 0 nor 12, so a leftover jump would show.
    moveTo(4, 1);
    editor.ProgEditOp(eoJumpAsk);
    EXPECT_EQ(editor.CursorOffset(), 3);
}

TEST_F(EditCommandsTest, SearchAsksForTheSharedTargetAndFindsIt)
{
    open("xx ABC yy abc");
    answer("abc");
    editor.ProgEditOp(eoFind);
    // Case is ignored: the match is ABC at 3, not abc at 10.
    EXPECT_EQ(editor.CursorOffset(), 3);
    EXPECT_STREQ(BaseEditor::get_target(), "abc");

    BaseEditor::Prompts().stringDialog = [](const char*, std::string& text) {
        // The text is altered before the escape, to show that an escaped prompt's text starts no
        // search.
        text = "changed";
        return false;  // escaped
    };
    editor.ProgEditOp(eoFind);
    EXPECT_EQ(editor.CursorOffset(), 3);
    EXPECT_EQ(editor.LastError(false), eeNone);
}

TEST_F(EditCommandsTest, ALockedCharArrayCannotGrow)
{
    QelCharArray array(std::string("abc"));
    array.Lock();
    CArrayPath path(&array);
    ASSERT_TRUE(editor.Prep(&path));
    editor.Show();
    const unsigned long size = path.GetSize();
    // The size was read before typing, so the loop ends exactly when the array is full; the y
    // after it is the first key without room.
    for (unsigned long i = path.GetFill(); i < size; ++i)
        editor.AsciiKey('x');  // fills what room there is
    EXPECT_EQ(editor.LastError(true), eeNone);
    editor.AsciiKey('y');
    EXPECT_EQ(editor.LastError(true), eeSpaceFull);
    EXPECT_EQ(path.GetFill(), size);
    EXPECT_EQ(std::string(path.MakeString(0, path.GetFill())).find('y'), std::string::npos);
}

TEST_F(EditCommandsTest, TheBannerTitleIsCutAndTheOffsetShown)
{
    const MRect below = MakeMRect(1, 2, 40, 8);
    // Starting the window at row 2 leaves row 1 free for the banner.
    console.Window(&below);
    open("0123456789abcdef", 12);
    const std::string title(60, 'T');
    editor.DefineBanner(BannerType(btCentredTitle | btPositionMark | btCursorOffset), title.c_str());
    editor.ProgEditOp(eoNone);
    // The offset field is six wide, columns 34 to 39. It covers the title's last four characters
    // and two of the line bytes, which leaves 33 - 4 = 29 T's.
    const std::string banner = row(1);
    // Two line bytes, "..", the title's last 33 characters, three line
    // bytes; the offset ends at column 39; the marker at column 40 x 12 / 16 + 1.
    EXPECT_EQ(banner, "\xCD\xCD.." + std::string(29, 'T') + "    12\xCD");
    EXPECT_EQ(screen().attrAt(31, 1), 1);
    EXPECT_EQ(screen().attrAt(30, 1), 0);

    const MRect top = MakeMRect(1, 1, 40, 8);
    console.Window(&top);
    open("x");
    editor.DefineBanner(btCentredTitle, "no room");
    EXPECT_EQ(row(1).substr(0, 1), "x");  // no banner row above the first row
}
