#pragma once

#include <cstdint>
#include <functional>

#include "values/ScreenGeometry.h"

class OSServices;

// The console state that saved screen regions, dialogs and message boxes take
// and put back.
struct WindowState {
    MRect window;     // absolute cells
    MPoint cursor;    // window-relative
    int32_t attribute = deNormal;
    int32_t cursorType = ctUnderline;
};

// The text console: every character a program prints reaches the display
// through Putch, which interprets control bytes, places the character at the
// cursor inside the console window, wraps and scrolls. The console keeps only
// geometry and state; characters and attributes live in the text screen,
// changed through the display functions of the OS layer.
//
// Cursor moves, single-cell reads and writes, block moves and attribute
// toggles take window-relative cells; Window takes an absolute rectangle.
// Language thread only; no lock.
class AlphaManager {
public:
    // Receives every byte Putch is given, control and attribute bytes
    // included: the display-to-path background transfer listens here.
    using DisplayTap = std::function<void(uint8_t)>;

    // The newest console becomes the current one (the OS object owns exactly
    // one, made with the OS it serves); saved screen regions take and
    // restore its state.
    explicit AlphaManager(OSServices* os = nullptr);
    ~AlphaManager();
    AlphaManager(const AlphaManager&) = delete;
    AlphaManager& operator=(const AlphaManager&) = delete;

    // The console of the running OS, or null when there is none.
    static AlphaManager* Current();
    // The OS this console serves; null for a console made without one. The
    // console's key input, message boxes and soft-key bars act on the
    // current console, and reach the OS's paths, idle and PC link here.
    OSServices* OS() const { return os_; }
    // The OS the current console serves; null without either.
    static OSServices* CurrentOS();

    void SetDisplayTap(DisplayTap tap) { tap_ = std::move(tap); }

    void Putch(short c);
    bool GotoXY(const MPoint* p);
    bool GotoXY(int x, int y);
    void WhereCursor(MPoint* out) const;
    void WhereCursorAbs(CursType& type, int& col, int& row) const;
    bool Window(const MRect* r);
    void ResetWindow();
    short Width() const { return width_; }
    short Height() const { return height_; }
    void Clear();
    void ClrEol();
    void SetAttr(DispEnhance a);
    AlphaManager& Cursor(CursType t);
    // A non-zero argument locks scrolling: a line feed on the bottom row then
    // goes to the top-left cell.
    void ScrollLock(short on);
    CursType GetWindow(WindowState* out) const;
    void PutWindow(const WindowState* s);
    // Single cells without control bytes, cursor movement or clamping.
    void PutchNC(const MPoint* p, char c);
    void GetchNC(const MPoint* p, unsigned char& c) const;
    bool MoveRect(const MRect* r, const MPoint* to);
    void BlockAttribToggle(const MRect* r, short mask);
    void AbsolutePoint(MPoint* p) const;
    void AbsoluteRect(MRect* r) const;
    static void PointCheck(MPoint* p, const MPoint* limit);
    static void RectBoundCheck(MRect* r, const MPoint* limit);

    // The current state, for tests and the screen mirror.
    bool ScrollOn() const { return scroll_; }
    DispEnhance Attribute() const { return attribute_; }
    const MRect& WindowRect() const { return window_; }

private:
    void DisplayLineFeed();
    MPoint SizeLimit() const;

    short height_ = 0;
    short width_ = 0;
    MRect window_;
    short rowOffset_ = 0;
    short colOffset_ = 0;
    MPoint cursor_;
    bool scroll_ = true;
    DispEnhance attribute_ = deNormal;
    CursType cursorType_ = ctUnderline;
    MPoint home_;
    DisplayTap tap_;
    OSServices* os_ = nullptr;
};
