#include "console/Frames.h"

#include "console/AlphaManager.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "osapi/OSServices.h"
#include "io/PathAccess.h"

namespace {

MPoint Cell(int row, int col)
{
    MPoint p;
    p.v = int16_t(row);
    p.h = int16_t(col);
    return p;
}

void PutCell(int row, int col, uint8_t ch)
{
    const MPoint p = Cell(row, col);
    lcd_putch_xy(&p, ch);
}

// One update of both screens for everything drawn in its scope.
class FrameDrawBatch {
public:
    FrameDrawBatch() { GrphBeginUpdate(); }
    ~FrameDrawBatch() { GrphEndUpdate(false); }
    FrameDrawBatch(const FrameDrawBatch&) = delete;
    FrameDrawBatch& operator=(const FrameDrawBatch&) = delete;
};

// Scrolling locked for the labels: a label that reaches the display's
// bottom-right cell must not scroll the frame just drawn out of place.
class ScrollLockedWhile {
public:
    explicit ScrollLockedWhile(AlphaManager& console) : console_(console), wasOn_(console.ScrollOn())
    {
        console_.ScrollLock(1);
    }
    ~ScrollLockedWhile() { console_.ScrollLock(wasOn_ ? 0 : 1); }
    ScrollLockedWhile(const ScrollLockedWhile&) = delete;
    ScrollLockedWhile& operator=(const ScrollLockedWhile&) = delete;

private:
    AlphaManager& console_;
    bool wasOn_;
};

bool IsBottomLabel(LocType loc)
{
    return loc == ltBottomLeft || loc == ltBottomCentre || loc == ltBottomRight;
}

bool IsTopLabel(LocType loc)
{
    return loc == ltTopLeft || loc == ltTopCentre || loc == ltTopRight;
}

void PrintAt(short row, int col, const std::string& text)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    // The console window is the whole display here, so this clamps to it.
    console->GotoXY(col, row);
    PrintOnDisplay(text);
}

}  // namespace

bool FrameCharsOf(BorderType b, FrameChars* out)
{
    switch (b) {
    case btNone: *out = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}; return true;
    case btSingle: *out = {0xDA, 0xBF, 0xD9, 0xC0, 0xC4, 0xB3}; return true;
    case btDouble: *out = {0xC9, 0xBB, 0xBC, 0xC8, 0xCD, 0xBA}; return true;
    }
    return false;
}

void PrintOnDisplay(const std::string& text)
{
    const OSServices* os = AlphaManager::CurrentOS();
    if (os && os->GetDisplayPath()) {
        output_string(os->GetDisplayPath(), text.c_str());
        return;
    }
    if (AlphaManager* console = AlphaManager::Current())
        for (char c : text)
            console->Putch(static_cast<unsigned char>(c));
}

void lcd_frame(const MRect* r, BorderType b)
{
    FrameChars ch;
    if (!r || !FrameCharsOf(b, &ch))
        return;
    const int W = lcd_width();
    const int H = lcd_height();
    const int top = r->top, left = r->left, bottom = r->bottom, right = r->right;

    // A side whose line lies off the display is not drawn (a side at row or
    // column 0 or below is off it too).
    const bool drawLeft = left >= 1 && left <= W;
    const bool drawTop = top >= 1 && top <= H;
    const bool drawRight = right >= left && right >= 1 && right <= W;
    const bool drawBottom = bottom >= top && bottom >= 1 && bottom <= H;

    if (drawLeft && drawTop)
        PutCell(top, left, ch.topLeft);
    if (drawTop && drawRight)
        PutCell(top, right, ch.topRight);
    if (drawBottom && drawRight)
        PutCell(bottom, right, ch.bottomRight);
    if (drawBottom && drawLeft)
        PutCell(bottom, left, ch.bottomLeft);

    const int firstCol = drawLeft ? left + 1 : 1;
    const int lastCol = drawRight ? right - 1 : W;
    for (int col = firstCol; col <= lastCol; ++col) {
        if (drawTop)
            PutCell(top, col, ch.horizontal);
        if (drawBottom)
            PutCell(bottom, col, ch.horizontal);
    }
    const int firstRow = drawTop ? top + 1 : 1;
    const int lastRow = drawBottom ? bottom - 1 : H;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (drawRight)
            PutCell(row, right, ch.vertical);
        if (drawLeft)
            PutCell(row, left, ch.vertical);
    }
}

void DisplayCenter(const MRect* r, short row, const std::string& text)
{
    const int span = r->right - r->left + 1;
    if (span <= 0)
        return;
    const int length = int(text.size());
    if (length < span)
        PrintAt(row, r->left + (span - length) / 2, text);
    else
        PrintAt(row, r->left, text.substr(0, size_t(span)));
}

void LabelFrame(const MRect* r, const WinLabel* label)
{
    if (!r || !label || label->text.empty() || label->loc == ltNone)
        return;
    const short row = IsBottomLabel(label->loc) ? r->bottom : r->top;
    const int length = int(label->text.size());
    switch (label->loc) {
    case ltTopLeft:
    case ltBottomLeft: PrintAt(row, r->left + 3, label->text); break;
    case ltTopRight:
    case ltBottomRight: PrintAt(row, r->right - length - 2, label->text); break;
    case ltTopCentre:
    case ltBottomCentre: DisplayCenter(r, row, label->text); break;
    default: break;   // an unknown position: not drawn
    }
}

void FrameAlphaWindow(const WindInfo* w)
{
    FrameDrawBatch batch;
    AlphaManager* console = AlphaManager::Current();
    if (console)
        console->ResetWindow();
    lcd_frame(&w->rect, w->frame.border);
    if (!console)
        return;
    ScrollLockedWhile locked(*console);
    const int H = lcd_height();
    for (const WinLabel& label : w->frame.labels) {
        if (IsBottomLabel(label.loc) && w->rect.bottom > H)
            continue;
        if (IsTopLabel(label.loc) && w->rect.top < 1)
            continue;
        LabelFrame(&w->rect, &label);
    }
}

void SetMessage(WindInfo* w, const char* text, LocType loc)
{
    w->frame.labels.assign(1, WinLabel(loc, text));
}

void SetMessage(WindInfo* w, const char* t1, LocType l1, const char* t2, LocType l2)
{
    w->frame.labels.assign({WinLabel(l1, t1), WinLabel(l2, t2)});
}

bool OpenAlphaWindow(WindInfo* w)
{
    const int W = lcd_width();
    const int H = lcd_height();
    const int e = w->frame.border != btNone ? 1 : 0;
    MRect& r = w->rect;

    // An off-screen side of a framed window goes just outside the display,
    // where it is not drawn.
    if (r.left < 1 || r.left > W)
        r.left = int16_t(1 - e);
    if (r.top < 1 || r.top > H)
        r.top = int16_t(1 - e);
    if (r.right > W || r.right <= r.left + 3)
        r.right = int16_t(W + e);
    if (r.bottom > H || r.bottom < r.top + (e ? 2 : 0))
        r.bottom = int16_t(H + e);

    if (e) {
        FrameAlphaWindow(w);
        r.top = int16_t(r.top + 1);
        r.left = int16_t(r.left + 1);
        r.bottom = int16_t(r.bottom - 1);
        r.right = int16_t(r.right - 1);
        // A frame on the display's last column or row leaves no inside on
        // the display: the window keeps that one column or row instead of
        // reaching past the edge, where output would land on other cells.
        if (r.left > r.right)
            r.left = r.right;
        if (r.top > r.bottom)
            r.top = r.bottom;
    }
    AlphaManager* console = AlphaManager::Current();
    return console ? console->Window(&r) : false;
}
