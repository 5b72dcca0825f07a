#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "values/ScreenGeometry.h"

// A consistent copy of the whole text screen, taken under the screen's lock.
struct TextScreenCopy {
    int columns = 0;
    int rows = 0;
    QByteArray text;        // columns x rows characters, row by row
    QByteArray attributes;  // one attribute byte per cell, same layout
    int cursorCol = 1;
    int cursorRow = 1;
    int cursorType = ctUnderline;
    bool textMode = true;

    // The character and attribute of cell (column, row), 1-based; 'x' and 0
    // outside the screen.
    uint8_t charAt(int col, int row) const;
    uint8_t attrAt(int col, int row) const;
    // One row's characters as text (one byte per column).
    std::string rowText(int row) const;
};

// The model of the character display: a character byte and an attribute byte
// per cell, a cursor and its shape, and whether the display shows text at all.
//
// The language thread changes it; after each change it emits updateText (unless
// drawing is batched or the text layer is hidden) and the GUI copies the screen
// through snapshot(), the one reader that sees characters, attributes, cursor
// and mode from one moment. Signals are emitted after the lock is released, so
// a receiver connected directly may read the screen at once.
//
// Cell (column c, row r) has the index (r - 1) x columns + c - 1 in both arrays.
// An index outside the arrays is outside the screen: reading it gives 'x',
// writing it changes nothing. A column past the right edge whose index is
// still inside the arrays is a cell of the next row.
class TextInfo : public QObject {
    Q_OBJECT
public:
    static constexpr uint8_t OutsideChar = 'x';

    TextInfo();  // 0 x 0 cells
    TextInfo(int columns, int rows);

    void putChar(const MPoint& point, uint8_t ch);
    void blockClear(const MRect& rect);
    // Copy up to `count` bytes into the rectangle, row by row, left to right.
    void putText(const MRect& rect, const uint8_t* bytes, size_t count);
    void putAttr(const MRect& rect, const uint8_t* bytes, size_t count);
    void putAttr(const MRect& rect, DispEnhance attr);
    // Copy the rectangle into a buffer of `capacity` bytes, row by row; cells
    // beyond the capacity are not copied. getText gives 0.
    int getText(const MRect& rect, uint8_t* buffer, size_t capacity) const;
    void getAttr(const MRect& rect, uint8_t* buffer, size_t capacity) const;
    // Moves the rectangle's characters and attributes so that its top-left
    // cell lands on `to`; false (nothing changed) when the block or its
    // destination does not lie inside the screen.
    bool moveText(const MRect& rect, const MPoint& to);
    // False when nothing changes; otherwise changes, signals and gives true.
    bool setCursorPos(const MPoint& point);
    bool setCursorType(CursType type);
    void setDefaultAttr(DispEnhance attr);

    void setTextMode(bool on);
    bool textMode() const;
    void beginUpdate();
    void endUpdate(bool force);

    // Power-off state: blanks, attributes 0, text mode on, cursor at (1, 1)
    // with no cursor shown, no open update batch. Signals like any change.
    void reset();

    int width() const { return columns_; }
    int height() const { return rows_; }
    int cursorCol() const;
    int cursorRow() const;
    int cursorType() const;
    // The raw arrays (columns x rows + 1 bytes). They give no protection once
    // another thread may change the screen: readers on the GUI use snapshot().
    const uint8_t* theText() const { return chars_.data(); }
    const uint8_t* theAttr() const { return attrs_.data(); }
    size_t cellBytes() const { return chars_.size(); }

    void setSize(int columns, int rows);
    // Writes the first min(length, columns) characters of text into the row.
    void setTextLine(int row, const std::string& text);
    std::string textLine(int row) const;

    // The one locked copy of characters, attributes, cursor and mode.
    TextScreenCopy snapshot() const;

signals:
    void updateText(TextInfo* screen);
    void textState(bool on);

private:
    long indexOf(int col, int row) const { return long(row - 1) * columns_ + col - 1; }
    // Visits the cells of a rectangle row by row, at most limit of them; fn
    // gets the running count and the cell's index, which may lie outside.
    template <typename Fn>
    void forCells(const MRect& rect, size_t limit, Fn fn) const
    {
        size_t k = 0;
        for (int row = rect.top; row <= rect.bottom; ++row)
            for (int col = rect.left; col <= rect.right && k < limit; ++col, ++k)
                fn(k, indexOf(col, row));
    }
    bool inside(long index) const { return index >= 0 && index < long(chars_.size()); }
    // Emits updateText when no batch is open and the text layer is shown.
    void signalChange();

    bool textMode_ = true;
    int rows_ = 0;
    int columns_ = 0;
    int updateNesting_ = 0;
    std::vector<uint8_t> chars_;
    std::vector<uint8_t> attrs_;
    int cursorCol_ = 1;
    int cursorRow_ = 1;
    int cursorType_ = ctUnderline;
    uint8_t defaultAttr_ = deNormal;
    mutable QMutex mutex_;
};
