/*
 * Checks how the text screen stores characters, attributes and its cursor, and when it signals a
 * change. The fixture connects its lambdas without a receiver object, so they run inside the call
 * that emits, and the counts can be compared right after it with no event loop. Tests change the
 * screen through its own methods and read it back as copies. Columns and rows count from 1, and
 * rectangles include their last column and row.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/screen/TextInfo.h"

namespace {

// A 40 x 8 screen that counts its signals.
class TextScreen : public ::testing::Test {
protected:
    TextScreen()
    {
        QObject::connect(&screen, &TextInfo::updateText, [this](TextInfo* s) {
            ++updates;
            // A receiver connected directly may read the screen at once.
            lastCursorCol = s->snapshot().cursorCol;
        });
        QObject::connect(&screen, &TextInfo::textState, [this](bool on) { modes.push_back(on); });
    }

    void fill(const std::string& row1)
    {
        screen.setTextLine(1, row1);
    }

    TextInfo screen{40, 8};
    int updates = 0;
    int lastCursorCol = 0;
    std::vector<bool> modes;
};

MPoint at(int col, int row)
{
    MPoint p;
    p.h = int16_t(col);
    p.v = int16_t(row);
    return p;
}

}  // namespace

TEST_F(TextScreen, HoldsOneSpareByteBeyondTheCells)
{
    // 40 x 8 cells make 320 bytes and the spare one makes 321; the snapshot's arrays leave it out.
    // A screen without a size still has the spare byte.
    EXPECT_EQ(screen.cellBytes(), 321u);
    const TextScreenCopy copy = screen.snapshot();
    EXPECT_EQ(copy.text.size(), 320);
    EXPECT_EQ(copy.attributes.size(), 320);
    EXPECT_EQ(copy.rowText(8), std::string(40, ' '));
    EXPECT_EQ(copy.cursorType, ctUnderline);
    EXPECT_TRUE(copy.textMode);

    TextInfo empty;
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.cellBytes(), 1u);
}

TEST_F(TextScreen, CellsPastTheRightEdgeBelongToTheNextRowAndOutsideReadsAsX)
{
    screen.setDefaultAttr(deEnhanced2);
    // Cells lie row after row, so column 41 of row 1 is cell 40 counted from 0, which is column 1
    // of row 2. The default attribute goes in with the character.
    screen.putChar(at(41, 1), 'A');
    EXPECT_EQ(screen.snapshot().charAt(1, 2), 'A');
    EXPECT_EQ(screen.snapshot().attrAt(1, 2), 2);

    // Outside the arrays: ignored on writing, 'x' on reading.
    screen.putChar(at(1, 0), 'B');
    // Column 1 of row 9 would be cell 320, the spare byte; column 2 is cell 321, the first one
    // beyond it.
    screen.putChar(at(2, 9), 'B');
    uint8_t out[3] = {};
    screen.getText(MakeMRect(0, 1, 2, 1), out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "x  ");
    EXPECT_EQ(screen.snapshot().rowText(8), std::string(40, ' '));
}

TEST_F(TextScreen, BlockClearUsesTheDefaultAttribute)
{
    fill("hello");
    screen.setDefaultAttr(deEnhanced1);
    screen.blockClear(MakeMRect(1, 1, 40, 8));
    const TextScreenCopy copy = screen.snapshot();
    EXPECT_EQ(copy.rowText(1), std::string(40, ' '));
    EXPECT_EQ(copy.attrAt(1, 1), 1);
    EXPECT_EQ(copy.attrAt(40, 8), 1);
}

TEST_F(TextScreen, PutAndGetCopyRowByRowWithinTheBufferGiven)
{
    const uint8_t text[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    screen.putText(MakeMRect(2, 3, 4, 4), text, sizeof text);
    const uint8_t attrs[] = {1, 2, 3};
    screen.putAttr(MakeMRect(2, 3, 4, 4), attrs, sizeof attrs);  // only the first row's worth

    EXPECT_EQ(screen.textLine(3).substr(0, 5), " abc ");
    EXPECT_EQ(screen.textLine(4).substr(0, 5), " def ");
    uint8_t back[6] = {};
    screen.getAttr(MakeMRect(2, 3, 4, 4), back, sizeof back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 6), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0}));

    uint8_t small[4] = {};
    // The block holds six characters but only four are copied: the first row and one from the
    // second. The short buffer still gives the result 0.
    EXPECT_EQ(screen.getText(MakeMRect(2, 3, 4, 4), small, sizeof small), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 4), "abcd");

    screen.putAttr(MakeMRect(1, 8, 40, 8), deEnhanced3);
    EXPECT_EQ(screen.snapshot().attrAt(40, 8), 3);
}

TEST_F(TextScreen, MoveTextKeepsOverlappingRowsIntact)
{
    for (int row = 1; row <= 8; ++row)
        screen.setTextLine(row, std::string(1, char('0' + row)) + "abc");

    // One row up: rows 2..8 to row 1.
    EXPECT_TRUE(screen.moveText(MakeMRect(1, 2, 4, 8), at(1, 1)));
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(screen.textLine(row).substr(0, 4), std::string(1, char('1' + row)) + "abc") << row;
    EXPECT_EQ(screen.textLine(8).substr(0, 4), "8abc");

    // One row down: rows 1..7 to row 2.
    EXPECT_TRUE(screen.moveText(MakeMRect(1, 1, 4, 7), at(1, 2)));
    // Before the move the rows began with 2 3 4 5 6 7 8 8. A plain copy from the top down would
    // overwrite row 2 before reading it.
    EXPECT_EQ(screen.textLine(1).substr(0, 4), "2abc");
    for (int row = 2; row <= 8; ++row)
        EXPECT_EQ(screen.textLine(row).substr(0, 4), std::string(1, char('0' + row)) + "abc") << row;

    // Sideways within one row, overlapping.
    EXPECT_TRUE(screen.moveText(MakeMRect(1, 1, 4, 1), at(3, 1)));
    EXPECT_EQ(screen.textLine(1).substr(0, 6), "2a2abc");
}

TEST_F(TextScreen, MoveTextRefusesBlocksThatLeaveTheScreen)
{
    fill("keep");
    const TextScreenCopy before = screen.snapshot();
    const int updatesBefore = updates;
    // Five columns from 37 end at 41, one too far; from 36, as in the last call, they end at 40.
    EXPECT_FALSE(screen.moveText(MakeMRect(1, 1, 5, 1), at(37, 1)));  // crosses the right edge
    EXPECT_FALSE(screen.moveText(MakeMRect(1, 1, 5, 2), at(1, 8)));   // crosses the bottom
    EXPECT_FALSE(screen.moveText(MakeMRect(0, 1, 5, 1), at(1, 2)));   // starts outside
    EXPECT_FALSE(screen.moveText(MakeMRect(5, 1, 1, 1), at(1, 2)));   // empty block
    EXPECT_TRUE(screen.moveText(MakeMRect(1, 1, 5, 1), at(36, 8)));   // exactly fits
    EXPECT_EQ(before.rowText(1), screen.snapshot().rowText(1));
    EXPECT_EQ(updates, updatesBefore + 1);
}

TEST_F(TextScreen, CursorChangesSignalOnlyWhenSomethingChanges)
{
    // The cursor starts at column 1, row 1 as an underline, so setting either again returns false
    // and sends nothing.
    EXPECT_FALSE(screen.setCursorPos(at(1, 1)));
    EXPECT_TRUE(screen.setCursorPos(at(5, 3)));
    // The receiver read this column through a snapshot during the signal, so the new position must
    // be stored before the signal goes out.
    EXPECT_EQ(lastCursorCol, 5);
    EXPECT_FALSE(screen.setCursorType(ctUnderline));
    EXPECT_TRUE(screen.setCursorType(ctBlock));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(screen.cursorCol(), 5);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorType(), ctBlock);
}

TEST_F(TextScreen, BatchedChangesSignalOnceAtTheEnd)
{
    screen.beginUpdate();
    screen.beginUpdate();
    fill("abc");
    screen.putChar(at(1, 2), 'x');
    EXPECT_EQ(updates, 0);
    // Batches nest: the first end closes just the inner one, and the pending change waits for the
    // outer one.
    screen.endUpdate(false);
    EXPECT_EQ(updates, 0);
    screen.endUpdate(false);
    EXPECT_EQ(updates, 1);

    screen.beginUpdate();
    screen.beginUpdate();
    fill("def");
    screen.endUpdate(true);  // closes every batch at once
    EXPECT_EQ(updates, 2);
    fill("ghi");
    EXPECT_EQ(updates, 3);
}

TEST_F(TextScreen, HiddenTextLayerSignalsOnlyItsMode)
{
    screen.setTextMode(false);
    EXPECT_EQ(modes, std::vector<bool>{false});
    EXPECT_EQ(updates, 0);
    fill("quiet");
    screen.endUpdate(true);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(screen.snapshot().textMode);

    // Showing the layer sends one update, so that receivers catch up with the text written while
    // it was hidden.
    screen.setTextMode(true);
    EXPECT_EQ(modes, (std::vector<bool>{false, true}));
    EXPECT_EQ(updates, 1);
}

TEST_F(TextScreen, ResetBlanksTheScreenAndSignalsLikeAnyChange)
{
    screen.setDefaultAttr(deEnhanced1);
    fill("text");
    screen.putAttr(MakeMRect(1, 1, 40, 8), deEnhanced3);
    screen.setCursorPos(at(7, 7));
    screen.setTextMode(false);
    // This batch is never ended by the test: reset has to signal in spite of it. Clearing the
    // counters next leaves only what reset itself sends.
    screen.beginUpdate();
    modes.clear();
    updates = 0;

    screen.reset();
    const TextScreenCopy copy = screen.snapshot();
    EXPECT_EQ(copy.rowText(1), std::string(40, ' '));
    EXPECT_EQ(copy.attrAt(1, 1), 0);
    EXPECT_EQ(copy.cursorCol, 1);
    EXPECT_EQ(copy.cursorRow, 1);
    EXPECT_EQ(copy.cursorType, ctNone);
    EXPECT_TRUE(copy.textMode);
    EXPECT_EQ(modes, std::vector<bool>{true});
    EXPECT_EQ(updates, 1);
}

TEST_F(TextScreen, TextLinesAreCutToTheWidth)
{
    screen.setTextLine(2, std::string(50, 'z'));
    EXPECT_EQ(screen.textLine(2), std::string(40, 'z'));
    // The ten characters beyond the width are dropped; they do not run on into row 3 as a putChar
    // past the edge would.
    EXPECT_EQ(screen.textLine(3), std::string(40, ' '));
    const int before = updates;
    // Neither a row below the screen nor an empty text sends a signal.
    screen.setTextLine(9, "nowhere");
    screen.setTextLine(2, "");
    EXPECT_EQ(updates, before);
    EXPECT_EQ(screen.textLine(0), "");
}
