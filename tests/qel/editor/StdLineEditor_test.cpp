#include <string>
#include <vector>

#include "EditorFixture.h"
#include "io/BufferPath.h"

namespace {

class LineEditorTest : public EditorTest {
protected:
    // Runs one prompt over the text with the keys queued beforehand.
    bool edit(BufferPath& line, bool makeWindow = true)
    {
        StdLineEditor editor;
        return editor.Execute(&line, makeWindow);
    }
    static std::string text(BufferPath& line) { return line.MakeString(0, line.GetFill()); }
    std::vector<std::string> history() const
    {
        return std::vector<std::string>(recall.Entries().begin(), recall.Entries().end());
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(LineEditorTest, EnterAcceptsTheLineWithTheCursorStartingAfterItsText)
{
    console.GotoXY(3, 2);
    BufferPath line(std::string("abc"));
    keys({'d', Enter});
    EXPECT_TRUE(edit(line));
    EXPECT_EQ(text(line), "abcd");
    EXPECT_EQ(line.GetEmpty(), 0u);  // ready to be read from its start
    EXPECT_EQ(row(2).substr(2, 4), "abcd");
    EXPECT_EQ(history(), (Lines{"abcd"}));
    // The edit ends with a line end on the display.
    EXPECT_EQ(cursor().v, 3);
    EXPECT_EQ(cursor().h, 1);

    keys({Enter});
    BufferPath again(std::string("abcd"));
    EXPECT_TRUE(edit(again));
    EXPECT_EQ(history(), (Lines{"abcd"}));  // a repeat of the newest is not stored
}

TEST_F(LineEditorTest, EscapeKeepsTheEditedTextAndStillRecordsIt)
{
    BufferPath line(0u);
    type("xy");
    keys({Esc});
    EXPECT_FALSE(edit(line));
    EXPECT_EQ(text(line), "xy");
    EXPECT_EQ(history(), (Lines{"xy"}));
}

TEST_F(LineEditorTest, RecallStepsThroughTheHistoryAndBeepsAtItsEnds)
{
    struct Case {
        std::vector<int> keys;
        std::string result;
        size_t beeps;
    };
    const std::vector<Case> cases = {
        {{Down}, "typed", 1},                          // Down before any Up
        {{Up}, "c", 0},                                // the newest first
        {{Up, Up}, "b", 0},
        {{Up, Up, Up, Up}, "a", 1},                    // past the oldest
        {{Up, Up, Up, Down}, "b", 0},
        {{Up, Down}, "c", 1},                          // past the newest
        {{Left, Left, Left, Up}, "c", 0},              // whatever the column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RecallBuffer fresh(50);
        StdLineEditor::SetRecallBuffer(&fresh);
        for (const char* entry : {"a", "b", "c"})
            fresh.Update(entry);
        beeps.clear();
        BufferPath line(std::string("typed"));
        for (int k : c.keys)
            keys({k});
        keys({Esc});
        edit(line);
        EXPECT_EQ(text(line), c.result);
        EXPECT_EQ(beeps.size(), c.beeps);
        if (!beeps.empty()) {
            EXPECT_EQ(beeps.front(), 200u);
        }
        StdLineEditor::SetRecallBuffer(&recall);
    }
}

TEST_F(LineEditorTest, AnEmptyHistoryBeepsAndLeavesTheLine)
{
    BufferPath line(std::string("keep"));
    keys({Up, Enter});
    EXPECT_TRUE(edit(line));
    EXPECT_EQ(text(line), "keep");
    EXPECT_EQ(beeps.size(), 1u);
}

TEST_F(LineEditorTest, ArrowMarksShowTheHiddenEndsAndGiveTheCellsBack)
{
    // The editing window runs from column 5 to 39 of row 3; the cells just
    // outside it hold [ and ].
    print("\n\n   [");
    const MPoint right{3, 40};
    console.PutchNC(&right, ']');
    console.GotoXY(5, 3);
    const std::string longText(50, 'x');

    BufferPath shifted(0u);
    type(longText);
    keys({Enter});
    edit(shifted);
    EXPECT_EQ(text(shifted), longText);
    EXPECT_EQ(cell(4, 3), 27);    // shifted: left arrow
    EXPECT_EQ(cell(40, 3), ']');  // nothing hidden on the right

    // The marks drawn last stay when an edit ends.
    const MPoint left{3, 4};
    console.PutchNC(&left, '[');
    console.GotoXY(5, 3);
    BufferPath home(longText);
    keys({Home, Enter});
    edit(home);
    EXPECT_EQ(cell(4, 3), '[');   // given back
    EXPECT_EQ(cell(40, 3), 26);   // right arrow
    EXPECT_EQ(row(3).substr(4, 35), std::string(35, 'x'));
}

TEST_F(LineEditorTest, ItsOwnWindowNeverTakesTheDisplaysLastColumn)
{
    console.GotoXY(1, 1);
    BufferPath line(std::string(45, 'y'));
    keys({Home, Enter});
    edit(line);
    EXPECT_EQ(row(1).substr(0, 39), std::string(39, 'y'));
    EXPECT_EQ(cell(40, 1), 26);
}

TEST_F(LineEditorTest, LineEndsEndTheEditAndAnyCharTypesOne)
{
    BufferPath line(0u);
    type("ab");
    keys({SoftKey(5), '0', '1', '0'});  // AnyChar: character 10
    type("cd");
    keys({KeyCode::LineFeed});
    EXPECT_TRUE(edit(line));
    EXPECT_EQ(text(line), "ab\ncd");
    EXPECT_EQ(history(), (Lines{"ab"}));  // only the first line
}

TEST_F(LineEditorTest, TheEditingSoftKeysDeleteAndClear)
{
    struct Case {
        std::vector<int> keys;
        std::string result;
    };
    const std::vector<Case> cases = {
        {{SoftKey(1)}, ""},                     // DelLn
        {{Left, Left, SoftKey(2)}, "abc"},      // ClrEnd
        {{Home, SoftKey(3)}, "bcde"},           // DelChar
        {{SoftKey(4)}, "abcde"},                // CapLock: no caps lock here
        {{Home, KeyCode::Backspace}, "bcde"},   // at the first column: the character under it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        BufferPath line(std::string("abcde"));
        for (int k : c.keys)
            keys({k});
        keys({Enter});
        edit(line);
        EXPECT_EQ(text(line), c.result);
    }
}

TEST_F(LineEditorTest, ThePromptsOwnWindowIsUsedWithoutMakeWindow)
{
    const MRect inside = MakeMRect(3, 3, 20, 3);
    console.Window(&inside);
    BufferPath line(std::string("value"));
    keys({Home, 'x', Enter});
    EXPECT_TRUE(edit(line, false));
    EXPECT_EQ(text(line), "xvalue");
    EXPECT_EQ(row(3).substr(2, 6), "xvalue");
    EXPECT_EQ(console.WindowRect().left, 3);  // the caller's window is given back
    EXPECT_EQ(console.WindowRect().right, 20);
}

TEST_F(LineEditorTest, ARefusedPathGivesFalseAtOnce)
{
    EXPECT_FALSE(StdLineEditor().Execute(nullptr, true));
}
