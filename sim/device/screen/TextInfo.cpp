/*
 * Keeps the text screen as two parallel byte arrays, characters and attributes, plus cursor,
 * visibility and batch depth. Cells are addressed by 1-based column and row, which indexOf turns
 * into an array index. A change is made under the mutex, and the lock is released before
 * signalChange, which takes the mutex again through textMode(). updateText carries no details of
 * the change; a reader can call snapshot() for a consistent copy to use without the lock.
 */
#include "device/screen/TextInfo.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t Blank = ' ';

// Rows and columns of a rectangle; 0 for an empty one.
int spanOf(int low, int high)
{
    return high >= low ? high - low + 1 : 0;
}

}  // namespace

uint8_t TextScreenCopy::charAt(int col, int row) const
{
    if (col < 1 || row < 1 || col > columns || row > rows)
        return TextInfo::OutsideChar;
    // Rows lie one after another: column 3 of row 2 on a 40-column screen is index 40 + 2 = 42.
    // This relies on text holding columns * rows bytes, as snapshot() fills it.
    return static_cast<uint8_t>(text.at((row - 1) * columns + col - 1));
}

uint8_t TextScreenCopy::attrAt(int col, int row) const
{
    if (col < 1 || row < 1 || col > columns || row > rows)
        return 0;
    return static_cast<uint8_t>(attributes.at((row - 1) * columns + col - 1));
}

std::string TextScreenCopy::rowText(int row) const
{
    if (row < 1 || row > rows)
        return {};
    // The length is given explicitly, so zero bytes within a row are kept.
    return std::string(text.constData() + (row - 1) * columns, size_t(columns));
}

TextInfo::TextInfo() : TextInfo(0, 0) {}

TextInfo::TextInfo(int columns, int rows)
{
    setSize(columns, rows);
}

// Must be called without the mutex held. A change made during a batch or while the text is hidden
// is not lost: endUpdate or setTextMode(true) publishes the screen later.
void TextInfo::signalChange()
{
    if (updateNesting_ <= 0 && textMode())
        emit updateText(this);
}

void TextInfo::putChar(const MPoint& point, uint8_t ch)
{
    {
        QMutexLocker lock(&mutex_);
        const long i = indexOf(point.h, point.v);
        if (inside(i)) {
            chars_[size_t(i)] = ch;
            // The character takes the default attribute with it, unlike putText, which leaves
            // attributes as they are.
            attrs_[size_t(i)] = defaultAttr_;
        }
    }
    signalChange();
}

void TextInfo::blockClear(const MRect& rect)
{
    {
        QMutexLocker lock(&mutex_);
        // Both edges count, and a rectangle with reversed edges runs no pass at all. Cleared cells
        // get the current default attribute, not deNormal.
        for (int row = rect.top; row <= rect.bottom; ++row)
            for (int col = rect.left; col <= rect.right; ++col) {
                const long i = indexOf(col, row);
                if (inside(i)) {
                    chars_[size_t(i)] = Blank;
                    attrs_[size_t(i)] = defaultAttr_;
                }
            }
    }
    signalChange();
}

void TextInfo::putText(const MRect& rect, const uint8_t* bytes, size_t count)
{
    {
        QMutexLocker lock(&mutex_);
        // Byte k belongs to cell i; a byte whose cell is off the screen is dropped.
        forCells(rect, count, [&](size_t k, long i) {
            if (inside(i))
                chars_[size_t(i)] = bytes[k];
        });
    }
    signalChange();
}

void TextInfo::putAttr(const MRect& rect, const uint8_t* bytes, size_t count)
{
    {
        QMutexLocker lock(&mutex_);
        forCells(rect, count, [&](size_t k, long i) {
            if (inside(i))
                attrs_[size_t(i)] = bytes[k];
        });
    }
    signalChange();
}

void TextInfo::putAttr(const MRect& rect, DispEnhance attr)
{
    {
        QMutexLocker lock(&mutex_);
        for (int row = rect.top; row <= rect.bottom; ++row)
            for (int col = rect.left; col <= rect.right; ++col) {
                const long i = indexOf(col, row);
                if (inside(i))
                    attrs_[size_t(i)] = static_cast<uint8_t>(attr);
            }
    }
    signalChange();
}

int TextInfo::getText(const MRect& rect, uint8_t* buffer, size_t capacity) const
{
    QMutexLocker lock(&mutex_);
    forCells(rect, capacity, [&](size_t k, long i) {
        // Cells off the screen get a filler, so the bytes that follow keep their place in the
        // buffer.
        buffer[k] = inside(i) ? chars_[size_t(i)] : OutsideChar;
    });
    return 0;
}

void TextInfo::getAttr(const MRect& rect, uint8_t* buffer, size_t capacity) const
{
    QMutexLocker lock(&mutex_);
    forCells(rect, capacity, [&](size_t k, long i) {
        buffer[k] = inside(i) ? attrs_[size_t(i)] : uint8_t(deNormal);
    });
}

// Moves the whole block or nothing: both places are checked before the first write, and a refusal
// sends no signal. Source cells that the destination does not cover keep their content.
bool TextInfo::moveText(const MRect& rect, const MPoint& to)
{
    {
        QMutexLocker lock(&mutex_);
        const int w = spanOf(rect.left, rect.right);
        const int h = spanOf(rect.top, rect.bottom);
        const bool blockInside = w > 0 && h > 0 && rect.top >= 1 && rect.left >= 1
            && rect.bottom <= rows_ && rect.right <= columns_;
        // The last column used is to.h + w - 1: a block 5 wide on 40 columns may start at column
        // 36 at most.
        const bool destInside = to.v >= 1 && to.h >= 1 && to.h + w - 1 <= columns_
            && to.v + h - 1 <= rows_;
        if (!blockInside || !destInside)
            return false;

        const int rowShift = to.v - rect.top;
        // One shift serves every cell. From column 5, row 2 to column 3, row 4 on 40 columns it is
        // -2 + 80 = 78.
        const long indexShift = long(to.h - rect.left) + long(rowShift) * columns_;
        auto moveRow = [&](int row) {
            const long from = indexOf(rect.left, row);
            std::memmove(&chars_[size_t(from + indexShift)], &chars_[size_t(from)], size_t(w));
            std::memmove(&attrs_[size_t(from + indexShift)], &attrs_[size_t(from)], size_t(w));
        };
        // Rows are copied in the order that reads a row before it is overwritten. Moving rows 2 to
        // 4 down by one must start at row 4, or row 2 would replace row 3 before that was moved.
        // memmove covers overlap within a row.
        if (rowShift <= 0)
            for (int row = rect.top; row <= rect.bottom; ++row)
                moveRow(row);
        else
            for (int row = rect.bottom; row >= rect.top; --row)
                moveRow(row);
    }
    signalChange();
    return true;
}

// Returns whether the position changed; an unchanged one sends no signal. The position is stored
// without a range check.
bool TextInfo::setCursorPos(const MPoint& point)
{
    {
        QMutexLocker lock(&mutex_);
        if (cursorCol_ == point.h && cursorRow_ == point.v)
            return false;
        cursorCol_ = point.h;
        cursorRow_ = point.v;
    }
    signalChange();
    return true;
}

bool TextInfo::setCursorType(CursType type)
{
    {
        QMutexLocker lock(&mutex_);
        if (cursorType_ == type)
            return false;
        cursorType_ = type;
    }
    signalChange();
    return true;
}

// Applies to later putChar and blockClear calls; existing cells stay as they are, so nothing is
// signalled.
void TextInfo::setDefaultAttr(DispEnhance attr)
{
    QMutexLocker lock(&mutex_);
    defaultAttr_ = static_cast<uint8_t>(attr);
}

void TextInfo::setTextMode(bool on)
{
    {
        QMutexLocker lock(&mutex_);
        textMode_ = on;
    }
    // Sent even if the state is the same as before. The new value is already stored, so a slot
    // that calls textMode() sees it.
    emit textState(on);
    // Changes made while the text was hidden were not published, so showing it sends the whole
    // screen.
    if (updateNesting_ <= 0 && on)
        emit updateText(this);
}

bool TextInfo::textMode() const
{
    QMutexLocker lock(&mutex_);
    return textMode_;
}

void TextInfo::beginUpdate()
{
    ++updateNesting_;
}

void TextInfo::endUpdate(bool force)
{
    --updateNesting_;
    // With two batches open, a plain end goes from 2 to 1 and stays silent, while a forced one
    // drops to 0 and publishes.
    if (force)
        updateNesting_ = 0;
    if (updateNesting_ < 1 && textMode())
        emit updateText(this);
}

void TextInfo::reset()
{
    {
        QMutexLocker lock(&mutex_);
        std::fill(chars_.begin(), chars_.end(), Blank);
        std::fill(attrs_.begin(), attrs_.end(), uint8_t(deNormal));
        cursorCol_ = 1;
        cursorRow_ = 1;
        cursorType_ = ctNone;
    }
    // The language thread has ended: no batch can still be open.
    updateNesting_ = 0;
    // Runs after the lock is released, because it locks for itself, and after the depth is
    // cleared, as an open batch would hold back updateText.
    setTextMode(true);
}

int TextInfo::cursorCol() const
{
    QMutexLocker lock(&mutex_);
    return cursorCol_;
}

int TextInfo::cursorRow() const
{
    QMutexLocker lock(&mutex_);
    return cursorRow_;
}

int TextInfo::cursorType() const
{
    QMutexLocker lock(&mutex_);
    return cursorType_;
}

void TextInfo::setSize(int columns, int rows)
{
    QMutexLocker lock(&mutex_);
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    // One cell more than the grid, so the arrays are not empty even at size 0 by 0; snapshot()
    // leaves it out.
    const size_t cells = size_t(columns_) * size_t(rows_) + 1;
    // Old bytes keep their index, not their row and column: going from 40 to 20 columns, column 21
    // of row 1 becomes column 1 of row 2. Blank goes to added cells.
    chars_.resize(cells, Blank);
    attrs_.resize(cells, deNormal);
}

void TextInfo::setTextLine(int row, const std::string& text)
{
    if (text.empty() || row < 1 || row > rows_)
        return;
    {
        QMutexLocker lock(&mutex_);
        // Longer text is cut at the row's end; after shorter text the rest of the row stays.
        // Attributes are not touched.
        const size_t n = std::min(text.size(), size_t(columns_));
        std::memcpy(&chars_[size_t(indexOf(1, row))], text.data(), n);
    }
    signalChange();
}

std::string TextInfo::textLine(int row) const
{
    QMutexLocker lock(&mutex_);
    if (row < 1 || row > rows_)
        return {};
    // Gives the full row width, trailing blanks included.
    return std::string(reinterpret_cast<const char*>(&chars_[size_t(indexOf(1, row))]), size_t(columns_));
}

TextScreenCopy TextInfo::snapshot() const
{
    // One lock spans all the fields, so text, attributes and cursor belong to the same moment.
    // QByteArray copies the bytes, which lets the result outlive later changes.
    QMutexLocker lock(&mutex_);
    TextScreenCopy copy;
    copy.columns = columns_;
    copy.rows = rows_;
    const qsizetype cells = qsizetype(columns_) * rows_;
    copy.text = QByteArray(reinterpret_cast<const char*>(chars_.data()), cells);
    copy.attributes = QByteArray(reinterpret_cast<const char*>(attrs_.data()), cells);
    copy.cursorCol = cursorCol_;
    copy.cursorRow = cursorRow_;
    copy.cursorType = cursorType_;
    copy.textMode = textMode_;
    return copy;
}
