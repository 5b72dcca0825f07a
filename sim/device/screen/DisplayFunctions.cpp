/*
 * Passes each console display call on to the TextInfo of the current thread object, with the
 * pointer arguments dereferenced on the way. The screen is looked up again for each call through
 * screen(), and nothing is kept between calls. Where no screen is found, each function gives its
 * own fallback, so callers need not test for one.
 */
#include "device/screen/DisplayFunctions.h"

#include <cstring>

#include "device/QelThread.h"
#include "device/screen/TextInfo.h"

namespace {

TextInfo* screen()
{
    // Callers test the result on each use, since TheQELThread may be null.
    return TheQELThread ? TheQELThread->textInfo() : nullptr;
}

constexpr int16_t DefaultWidth = 40;
constexpr int16_t DefaultHeight = 8;

}  // namespace

void lcd_putch_xy(const MPoint* point, uint8_t ch)
{
    if (TextInfo* s = screen())
        s->putChar(*point, ch);
}

void lcd_block_clear(const MRect* rect)
{
    if (TextInfo* s = screen())
        s->blockClear(*rect);
}

void lcd_puttext(const MRect* rect, const uint8_t* bytes, size_t count)
{
    if (TextInfo* s = screen())
        s->putText(*rect, bytes, count);
}

void lcd_putattr(const MRect* rect, const uint8_t* bytes, size_t count)
{
    if (TextInfo* s = screen())
        s->putAttr(*rect, bytes, count);
}

void lcd_block_attrib(const MRect* rect, DispEnhance attr)
{
    if (TextInfo* s = screen())
        s->putAttr(*rect, attr);
}

int lcd_gettext(const MRect* rect, uint8_t* buffer, size_t capacity)
{
    if (TextInfo* s = screen())
        return s->getText(*rect, buffer, capacity);
    // The whole capacity is filled, not just the rectangle's cells, so the buffer holds defined
    // bytes even though the result is 0.
    std::memset(buffer, TextInfo::OutsideChar, capacity);
    return 0;
}

void lcd_getattr(const MRect* rect, uint8_t* buffer, size_t capacity)
{
    if (TextInfo* s = screen())
        s->getAttr(*rect, buffer, capacity);
    else
        std::memset(buffer, 0, capacity);
}

bool lcd_movetext(const MRect* rect, const MPoint* to)
{
    TextInfo* s = screen();
    // False also stands for a missing screen, so a caller cannot tell that from a move TextInfo
    // refused.
    return s ? s->moveText(*rect, *to) : false;
}

bool lcd_cursor_xy(const MPoint* point)
{
    TextInfo* s = screen();
    return s ? s->setCursorPos(*point) : false;
}

void lcd_setcursortype(CursType type)
{
    if (TextInfo* s = screen())
        s->setCursorType(type);
}

void lcd_set_attrib(DispEnhance attr)
{
    if (TextInfo* s = screen())
        s->setDefaultAttr(attr);
}

int16_t lcd_width()
{
    TextInfo* s = screen();
    // The cast narrows the width, which must stay within 32767.
    return s ? static_cast<int16_t>(s->width()) : DefaultWidth;
}

int16_t lcd_height()
{
    TextInfo* s = screen();
    return s ? static_cast<int16_t>(s->height()) : DefaultHeight;
}

// The arguments are ignored, so the state functions give 0 whatever was set.
void lcd_backlight(int) {}
void lcd_contrast(int) {}
int lcd_backlight_state() { return 0; }
int lcd_getcontrast() { return 0; }
