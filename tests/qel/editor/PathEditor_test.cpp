/*
 * Drives the full-screen editor through its keys and operation codes and checks the text, the
 * cursor, the table of row starts and the drawn rows against each other. A test opens a text,
 * moves the cursor by column and row, presses keys or runs an operation, then compares. Columns
 * and rows count from 1 and text offsets from 0, so column 3 of the first line is offset 2. The
 * window used is 40 columns by 8 rows unless a test changes it. The last tests compare the
 * searches with plain scans of a string.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"

namespace {

// Each line ends in a line feed, so the text closes with an empty line: a count of 30 gives 31
// lines.
std::string NumberedLines(int count)
{
    std::string s;
    for (int i = 1; i <= count; ++i)
        s += "line " + std::to_string(i) + "\n";
    return s;
}

}  // namespace

TEST_F(PathEditorTest, TheRowTableFollowsTheLines)
{
    open("");
    EXPECT_EQ(editor.RowStart(1), 0);
    // -1 marks a row below the end of the text. An empty text still has its first row, starting at
    // 0.
    EXPECT_EQ(editor.RowStart(2), -1);
    EXPECT_EQ(editor.CursorOffset(), 0);

    open("ab\n");
    // Offset 3 is one past the last byte. A closing line feed opens a row there, whereas "ab"
    // without one has no second row.
    EXPECT_EQ(editor.RowStart(2), 3);  // the empty last line
    EXPECT_EQ(editor.RowStart(3), -1);
    EXPECT_EQ(row(1).substr(0, 3), "ab ");

    open("ab");
    EXPECT_EQ(editor.RowStart(2), -1);
}

TEST_F(PathEditorTest, TypingBeyondTheLinePadsWithBlanksInEitherMode)
{
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        open("abc\nnext");
        if (overwrite)
            press({Insert});
        EXPECT_EQ(editor.InsertMode(), !overwrite);
        // The line has 3 characters, so typing in column 10 first fills columns 4 to 9 with six
        // blanks. Overwrite mode must do the same and not replace the line feed, or "next" would
        // join the line.
        moveTo(10, 1);
        typeIn("Z");
        EXPECT_EQ(content(), "abc      Z\nnext");
        EXPECT_EQ(row(1).substr(0, 11), "abc      Z ");
        EXPECT_EQ(editor.Cursor().h, 11);
        EXPECT_TRUE(editor.Changed());
    }
}

TEST_F(PathEditorTest, InsertAndOverwriteAtTheCursor)
{
    open("abc");
    moveTo(2, 1);
    typeIn("X");
    EXPECT_EQ(content(), "aXbc");
    // After the X the cursor is in column 3, on the b, so the overwriting Y replaces that b and
    // leaves the c.
    press({Insert});
    typeIn("Y");
    EXPECT_EQ(content(), "aXYc");
    press({Insert});
    EXPECT_TRUE(editor.InsertMode());
    EXPECT_EQ(editor.LastOp(), eoInsertMode);  // the toggle reports what it did
}

TEST_F(PathEditorTest, DeletingJoinsAndRemovesLines)
{
    // The column and row place the cursor before the keys, and result is the whole text
    // afterwards.
    struct Case {
        const char* name;
        int col, row;
        std::vector<int> keys;
        std::string result;
    };
    // Deleting at column 6 of "abc" adds two blanks and then takes the line feed, giving "abc
    // def". Control-delete on the last line has no line feed of its own to take, so the one before
    // it stays and an empty last line is left.
    const std::vector<Case> cases = {
        {"delete at the end of a line joins the next", 4, 1, {DelChar}, "abcdef\nghi"},
        {"delete past the end pads and joins", 6, 1, {DelChar}, "abc  def\nghi"},
        {"backspace at column 1 joins the line above", 1, 2, {KeyCode::Backspace}, "abcdef\nghi"},
        {"backspace at the very start deletes under it", 1, 1, {KeyCode::Backspace}, "bc\ndef\nghi"},
        {"control-delete removes a line", 2, 2, {CtrlDel}, "abc\nghi"},
        {"control-delete on the last line empties it", 2, 3, {CtrlDel}, "abc\ndef\n"},
        {"shift-delete empties the line", 3, 2, {ShiftDel}, "abc\n\nghi"},
        {"delete on the last line's end does nothing", 4, 3, {DelChar}, "abc\ndef\nghi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for each case, so no case sees the changes of the one before.
        open("abc\ndef\nghi");
        moveTo(c.col, c.row);
        for (int k : c.keys)
            press({k});
        EXPECT_EQ(content(), c.result);
    }
}

TEST_F(PathEditorTest, JoiningRedrawsTheRowsBelow)
{
    open("abc\ndef\nghi");
    moveTo(4, 1);
    press({DelChar});
    EXPECT_EQ(row(1).substr(0, 7), "abcdef ");
    EXPECT_EQ(row(2).substr(0, 4), "ghi ");
    EXPECT_EQ(row(3).substr(0, 4), "    ");
    // "abcdef" and its line feed take 7 bytes, so the second row now starts at 7. The third row
    // has lost its line and must be both blanked and set to -1.
    EXPECT_EQ(editor.RowStart(2), 7);
    EXPECT_EQ(editor.RowStart(3), -1);
}

TEST_F(PathEditorTest, EnterSplitsInInsertModeAndOnlyMovesInOverwriteMode)
{
    open("abcd\nxy");
    // Column 3 is offset 2, so Enter splits "abcd" into "ab" and "cd", and the rows below move
    // down by one.
    moveTo(3, 1);
    press({Enter});
    EXPECT_EQ(content(), "ab\ncd\nxy");
    EXPECT_EQ(row(2).substr(0, 3), "cd ");
    EXPECT_EQ(row(3).substr(0, 3), "xy ");
    EXPECT_EQ(editor.Cursor().v, 2);
    EXPECT_EQ(editor.Cursor().h, 1);

    // From here on Enter leaves the text alone and goes to the first column of the next row.
    press({Insert});
    moveTo(2, 2);
    press({Enter});
    EXPECT_EQ(content(), "ab\ncd\nxy");
    EXPECT_EQ(editor.Cursor().v, 3);
    EXPECT_EQ(editor.Cursor().h, 1);
    press({Enter});  // the last line: only to its first column
    EXPECT_EQ(editor.Cursor().v, 3);
}

TEST_F(PathEditorTest, AKeyCodeIsTypedAsItsHexadecimalForm)
{
    open("");
    // The code is typed as text: a backslash, a k and four hexadecimal digits, six characters in
    // all.
    editor.NonAsciiKey(0x6000);
    EXPECT_EQ(content(), "\\k6000");
}

TEST_F(PathEditorTest, TypingBelowTheTextChangesNothingButMarksTheEdit)
{
    open("a");
    // The text has one line, so row 4 has no place in it to insert at. The letter is dropped, but
    // the edit still counts as a change.
    moveTo(1, 4);
    typeIn("q");
    EXPECT_EQ(content(), "a");
    EXPECT_TRUE(editor.Changed());
}

TEST_F(PathEditorTest, LongLinesShiftTheView)
{
    const std::string line(50, 'L');
    open(line + "\nshort");
    press({End});  // End in a tall window: last line, column 1
    EXPECT_EQ(editor.Cursor().v, 2);
    EXPECT_EQ(editor.Cursor().h, 1);
    // Up returns to the line of 50 and Shift-End goes behind its last character, to column 51.
    // With 40 columns visible the view shifts by 51 - 40 = 11 and the cursor stands in column 40.
    press({MakeKeyCode(KeyNumber::Up), MakeKeyCode(KeyNumber::End, KeyModifier::Shift)});
    EXPECT_EQ(editor.Shift(), 11);
    EXPECT_EQ(editor.Cursor().h, 40);
    press({Home});
    EXPECT_EQ(editor.Shift(), 0);
    EXPECT_EQ(editor.CursorOffset(), 0);

    // At the right edge the cursor stays in column 40 and the view moves instead. Two steps give a
    // shift of 2 and the offset 2 + 40 - 1 = 41.
    moveTo(40, 1);
    press({Right, Right});
    EXPECT_EQ(editor.Shift(), 2);  // one column per step at the right edge
    EXPECT_EQ(editor.CursorOffset(), 41);
    // The page is added to the present shift: 2 + 35 = 37.
    press({MakeKeyCode(KeyNumber::Right, KeyModifier::Shift)});
    EXPECT_EQ(editor.Shift(), 37);  // a page is 35 columns
}

TEST_F(PathEditorTest, JumpingAndPagingKeepTheRowTableWhole)
{
    const std::string text30 = NumberedLines(30);
    const long line20 = long(text30.find("line 20"));
    open(text30, line20 + 2);
    EXPECT_EQ(editor.Cursor().v, 5);  // its line on the middle row
    EXPECT_EQ(row(1).substr(0, 7), "line 16");
    EXPECT_EQ(editor.CursorOffset(), line20 + 2);
    EXPECT_EQ(editor.TextRow(), 20);

    open(NumberedLines(8) + "line 9");
    press({PageDown});
    EXPECT_EQ(row(1).substr(0, 6), "line 8");
    EXPECT_EQ(row(2).substr(0, 6), "line 9");
    press({PageUp});
    EXPECT_EQ(row(1).substr(0, 6), "line 1");
    EXPECT_EQ(row(8).substr(0, 6), "line 8");
}

TEST_F(PathEditorTest, ScrollingBackShowsEmptyLines)
{
    // The empty second line is two line feeds in a row, at offsets 3 and 4. Scrolling back finds
    // line starts by searching backwards, and skipping one of the two would lose that row.
    open("one\n\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten", 0);
    press({PageDown, PageDown});
    moveTo(1, 1);
    // Up on the top row scrolls by one line, and eight steps are enough to bring the first line
    // back.
    for (int i = 0; i < 8; ++i)
        press({MakeKeyCode(KeyNumber::Up)});
    EXPECT_EQ(row(1).substr(0, 3), "one");
    EXPECT_EQ(row(2).substr(0, 5), "     ");
    EXPECT_EQ(row(3).substr(0, 5), "three");
}

TEST_F(PathEditorTest, WordMovesStopAtWordStarts)
{
    open("ab cd");
    // The cursor starts on the b, at offset 1. The next word starts at 3; going back from there
    // reaches 0, the start of "ab".
    moveTo(2, 1);
    press({CtrlRight});
    EXPECT_EQ(editor.CursorOffset(), 3);
    press({CtrlLeft});
    EXPECT_EQ(editor.CursorOffset(), 0);
}

TEST_F(PathEditorTest, FindNextWalksTheTargetAndReportsTheEnd)
{
    open("xx ABC yy abc");
    // The target belongs to the class and not to one editor, so it is emptied again at the end for
    // the tests that follow.
    BaseEditor::set_target("abc");
    // Case does not count: "abc" is found as "ABC" at 3. The next search goes on past that match
    // to 10, and the third fails without starting over and leaves the cursor where it was.
    editor.ProgEditOp(eoFindAgain);
    EXPECT_EQ(editor.CursorOffset(), 3);
    editor.ProgEditOp(eoFindAgain);
    EXPECT_EQ(editor.CursorOffset(), 10);
    editor.ProgEditOp(eoFindAgain);
    EXPECT_EQ(editor.CursorOffset(), 10);
    EXPECT_EQ(editor.LastError(true), eeTargetNotFound);
    EXPECT_STREQ(FindEditError(eeTargetNotFound), "Target not found");
    BaseEditor::set_target("");
}

TEST_F(PathEditorTest, BlocksAreMarkedCopiedAndDeleted)
{
    open("0123456789\nabc");
    // The start mark in column 3 is offset 2. The end mark in column 6 lies just behind the block,
    // so its last byte is offset 4 and column 6 is not highlighted.
    moveTo(3, 1);
    editor.ProgEditOp(eoBlockStart);
    moveTo(6, 1);
    editor.ProgEditOp(eoBlockEnd);
    EXPECT_EQ(editor.BlockTop(), 2);
    EXPECT_EQ(editor.BlockBot(), 4);
    EXPECT_EQ(screen().attrAt(3, 1), 1);
    EXPECT_EQ(screen().attrAt(6, 1), 0);

    // Offset 3 lies within 2 to 4, and a block cannot be copied into itself.
    moveTo(4, 1);  // inside the block
    editor.ProgEditOp(eoBlockCopy);
    EXPECT_EQ(editor.LastError(true), eeBadDestination);

    // Column 15 is offset 14 and the line has 10 characters, so four blanks are added before
    // "234". The marks then move to the copy, at 14 to 16.
    moveTo(15, 1);  // past the line's end: blanks first
    editor.ProgEditOp(eoBlockCopy);
    EXPECT_EQ(content(), "0123456789    234\nabc");
    EXPECT_EQ(editor.BlockTop(), 14);
    EXPECT_EQ(editor.BlockBot(), 16);

    // Removes the three copied bytes but not the four blanks added before them. The block is gone
    // afterwards, which is why the next copy reports eeNoBlock.
    editor.ProgEditOp(eoBlockDelete);
    EXPECT_EQ(content(), "0123456789    \nabc");
    EXPECT_EQ(editor.BlockTop(), -1);

    editor.ProgEditOp(eoBlockCopy);
    EXPECT_EQ(editor.LastError(true), eeNoBlock);
}

TEST_F(PathEditorTest, OnlyDefinedSoftKeysAct)
{
    open("abc");
    StdLineEditor line;
    line.BuildSoftkeys();
    // The line editor works on the same buffer as the editor, so content() shows what its soft
    // keys do.
    ASSERT_TRUE(line.Prep(text.get()));
    line.Show();
    EXPECT_FALSE(line.StdSoftExec(MakeKeyCode(SoftKeyNumber(6))));
    EXPECT_TRUE(line.StdSoftExec(MakeKeyCode(SoftKeyNumber(3))));  // DelChar under the cursor
    EXPECT_EQ(content(), "bc");
    // An operation code without an action is still recorded as the last one, but the text stays
    // the same.
    editor.ProgEditOp(EditOpCode(200));
    EXPECT_EQ(editor.LastOp(), 200);
    EXPECT_EQ(content(), "bc");
}

// A window left upside down (bottom above top, right left of left) gives the
// editor no rows or columns to show: it opens, takes keys and shows nothing,
// instead of sizing its row table from a negative height.
TEST_F(PathEditorTest, AnUpsideDownWindowShowsNothing)
{
    // Taken while the window is still whole, to prove later that nothing was drawn over it.
    const std::string before = row(1);
    // The corners are left, top, right and bottom: the bottom is above the top, then negative, and
    // in the last the left edge is right of the right edge.
    for (const MRect window : {MakeMRect(1, 8, 40, 1), MakeMRect(1, 8, 40, -20), MakeMRect(40, 1, 1, 8)}) {
        console.Window(&window);
        open("abc\ndef");
        typeIn("X");
        press({Down, PageDown, End});
        EXPECT_EQ(content(), "Xabc\ndef");
        EXPECT_EQ(row(1), before);
    }
}

TEST_F(PathEditorTest, SearchesSeeTheTextUpToItsFillOnly)
{
    // Every search from every offset, forwards and backwards, with each
    // byte test, against the text as a string; the store holds bytes past
    // the fill (a line end among them) that no search may see.
    const std::string texts[] = {"", "a", "\n", "ab\ncd\n\nef", " x\ty \n\r z\f", "\n\nlast"};
    const std::pair<const char*, ByteTest> tests[] = {
        {"eol", EolTest}, {"space", SpaceTest}, {"non-space", NonSpaceTest}};
    for (const std::string& content : texts) {
        text = std::make_unique<BufferPath>(content + "\nbeyond\n");
        // Cuts the valid length back to content while the bytes of "beyond" stay in the store. For
        // "a", a search that ignored the fill would find the line feed at offset 1.
        text->SetFill(long(content.size()), srStart);
        ASSERT_TRUE(editor.Prep(text.get()));
        const long fill = long(content.size());
        for (const auto& [name, test] : tests) {
            SCOPED_TRACE("\"" + content + "\", " + name);
            // Starts one before the text and ends one past its fill, so offsets outside the text
            // are tried as well.
            for (long from = -1; from <= fill + 1; ++from) {
                long firstAfter = -1;
                for (long i = from; i >= 0 && i < fill && firstAfter < 0; ++i)
                    if (test(content[size_t(i)]))
                        firstAfter = i;
                // The bound lies 5 beyond the fill, so it is the fill that has to end the search.
                // A start of -1 finds nothing.
                EXPECT_EQ(firstAfter, editor.FindNext(from, fill + 5, test)) << "from " << from;
                // Bounded before the end: nothing past `to` counts.
                const long withinTwo = firstAfter >= 0 && firstAfter <= from + 2 ? firstAfter : -1;
                EXPECT_EQ(withinTwo, editor.FindNext(from, from + 2, test)) << "from " << from;
                long lastBefore = -1;
                // A start past the fill counts from the last byte, and one of -1 gives no match.
                // The last hit of this forward scan is the nearest one before the start.
                for (long i = 0; i <= std::min(from, fill - 1); ++i)
                    if (test(content[size_t(i)]))
                        lastBefore = i;
                EXPECT_EQ(lastBefore, editor.FindPrev(from, test)) << "at " << from;
            }
        }
    }
}

TEST_F(PathEditorTest, LineNumbersAndLineStartsCountTheLineEnds)
{
    const std::string content = "one\n\nthree\nfour";
    const long lineStarts[] = {0, 0, 4, 5, 11, 11};   // lines 0 to 5: the last line's start beyond the text
    for (unsigned n = 0; n < 6; ++n) {
        open(content);
        EXPECT_EQ(lineStarts[n], editor.LineStart(n)) << "line " << n;
    }
    for (long at : {0L, 3L, 4L, 5L, 11L, 15L}) {
        open(content, at);
        // The row is the number of line feeds before the offset plus one. Offset 3 is itself a
        // line feed and still on row 1, offset 4 is on row 2, and 15 is the end of the text.
        const long lineEnds = long(std::count(content.begin(), content.begin() + at, '\n'));
        EXPECT_EQ(lineEnds + 1, editor.TextRow()) << "at " << at;
    }
}
