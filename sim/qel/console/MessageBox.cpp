/*
 * Sizes, draws and optionally waits on a message box in the text console. ConMess measures the
 * text, centres a rectangle from the result, fills in a MessInfo and hands it to _Message, which
 * opens the window, prints and waits for a key; the ConsoleMessage overloads are ConMess with
 * preset labels and flags. Cleanup rests on scope objects, so it also happens when a wait is left
 * by an exception, and their declaration order decides the order of restoring. _Message puts the
 * console state back first, then ConMess redraws what the box covered and resets the layers.
 */
#include "console/MessageBox.h"

#include <algorithm>
#include <cstring>

#include "console/AlphaManager.h"
#include "console/Frames.h"
#include "console/KeyInput.h"
#include "console/WindowContent.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "osapi/OSServices.h"

namespace {

// The console state, put back when the scope is left on any way out (a
// stop while the box waits for its key included).
class ConsoleStateKept {
public:
    explicit ConsoleStateKept(AlphaManager& console) : console_(console) { console_.GetWindow(&state_); }
    ~ConsoleStateKept() { console_.PutWindow(&state_); }
    ConsoleStateKept(const ConsoleStateKept&) = delete;
    ConsoleStateKept& operator=(const ConsoleStateKept&) = delete;

private:
    AlphaManager& console_;
    WindowState state_;
};

// The graphics and text layers as they were, shown again (graphics first)
// when the scope is left.
class LayersKept {
public:
    LayersKept() : graphics_(GrphGetGraphicsMode()), text_(GrphGetTextMode()) {}
    ~LayersKept()
    {
        GrphSetGraphicsMode(graphics_);
        GrphSetTextMode(text_);
    }
    LayersKept(const LayersKept&) = delete;
    LayersKept& operator=(const LayersKept&) = delete;

private:
    short graphics_;
    short text_;
};

// What lay under a waiting box, drawn back with the console state when the
// scope is left; nothing for a box that stays.
class RegionKept {
public:
    RegionKept(WindowCS& saved, bool restore) : saved_(saved), restore_(restore) {}
    ~RegionKept()
    {
        if (restore_)
            saved_.PutContent();
    }
    RegionKept(const RegionKept&) = delete;
    RegionKept& operator=(const RegionKept&) = delete;

private:
    WindowCS& saved_;
    bool restore_;
};

// Brackets printing between GrphBeginUpdate and GrphEndUpdate. _Message gives it a block of its
// own so that the update has ended before the key wait starts; in the function's outer scope it
// would stay open during the whole wait.
class MessageTextBatch {
public:
    MessageTextBatch() { GrphBeginUpdate(); }
    ~MessageTextBatch() { GrphEndUpdate(true); }
    MessageTextBatch(const MessageTextBatch&) = delete;
    MessageTextBatch& operator=(const MessageTextBatch&) = delete;
};

}  // namespace

// One pass that closes a line at a line feed or at lineWidth characters. With lineWidth 78,
// "ab\ncd" closes a line of 3 (the feed counts) and leaves 2 characters over, so width becomes at
// least 3 and rows 2. The value already in width acts as a minimum, so the caller must initialise
// it.
void SizeOfMessage(const char* text, short lineWidth, short* width, short* rows)
{
    short lines = 0;
    short longest = 0;
    short length = 0;
    bool endedByLineFeed = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        ++length;
        endedByLineFeed = *c == '\n';
        if (endedByLineFeed || length >= lineWidth) {
            longest = std::max(longest, length);
            ++lines;
            length = 0;
        }
    }
    longest = std::max(longest, length);
    // The last line counts when it holds characters, follows a line feed,
    // or is the only one.
    if (length > 0 || endedByLineFeed || lines == 0)
        ++lines;
    *width = std::max(*width, longest);
    *rows = lines;
}

short _Message(MessInfo* m)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return 0;
    ConsoleStateKept kept(*console);
    console->Cursor(ctUnderline);
    OpenAlphaWindow(m);
    console->Clear();
    {
        MessageTextBatch batch;
        if (m->text)
            PrintOnDisplay(m->text);
    }
    if (!m->wait)
        return 0;
    // A list whose first entry is 0 has no keys to accept, so it is treated like a null list and
    // any key ends the wait.
    if (m->keys && m->keys[0] != 0)
        return WaitForOkKey(m->keys, m->timeout);
    return GetKey(m->timeout, false);
}

short ConMess(const char* text, const char* t1, LocType l1, const char* t2, LocType l2, short flag, short* keys,
              long timeout)
{
    if (!AlphaManager::Current())
        return 0;
    // Locals are destroyed in reverse order: region draws the covered cells back, then layers
    // resets both modes, and saved goes last. Since region holds a reference to saved, saved must
    // be declared before it.
    WindowCS saved;   // the whole display and the console state
    LayersKept layers;
    GrphSetGraphicsMode(0);
    GrphSetTextMode(1);

    MessInfo box;
    SetMessage(&box, t1, l1, t2, l2);

    const short W = lcd_width();
    const short H = lcd_height();
    short w = 0;
    if (t1)
        w = short(std::strlen(t1) + 2);
    if (t2)
        w = imax(w, short(std::strlen(t2) + 2));
    short n = 1;
    // w already holds the longer label plus 2, and the text can only widen it.
    SizeOfMessage(text, short(W - 2), &w, &n);
    w = std::min(w, W);
    n = std::min(n, H);

    // On an 80 by 25 display with w 20 and n 3, left is 30 - 2 = 28, right 50, top 11 - 1 = 10 and
    // bottom 15. With w 80, left would be -2, so it becomes 1 and right is cut to 80.
    short left = short(((W - w) >> 1) - 2);
    if (left <= 0)
        left = 1;
    const short right = std::min(short(left + w + 2), W);
    short top = short(((H - n) >> 1) - 1);
    if (top <= 0)
        top = 1;
    const short bottom = std::min(short(top + n + 2), H);
    SetMRect(&box.rect, left, top, right, bottom);

    // This has to come before _Message: the box is not drawn yet, and box.rect is still the outer
    // rectangle, which OpenAlphaWindow later shrinks to the inside.
    if (flag)
        saved.GetContent(&box.rect);
    RegionKept region(saved, flag != 0);
    box.frame.border = btDouble;
    box.text = text;
    box.wait = flag;
    box.keys = keys;
    box.timeout = timeout;
    return _Message(&box);
}

short ConsoleMessage(const char* text, short wait, long timeout)
{
    if (wait)
        return ConMess(text, "Press Enter", ltBottomRight, nullptr, ltNone, 1, nullptr, timeout);
    return ConMess(text, nullptr, ltNone, nullptr, ltNone, 0, nullptr, 0);
}

short ConsoleMessage(const char* text)
{
    return ConsoleMessage(text, 1, 0);
}

void AltErrorPath(OSServices& os, IOPath* p)
{
    os.SetSysErrorPath(p);
}

short sys_error_call(OSServices& os, const char* text, short code)
{
    return os.SysErrorCall(text, code);
}
