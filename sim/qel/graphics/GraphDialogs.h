#pragma once

#include <string>

#include "values/ScreenGeometry.h"

class JStrings;
class TGraph;

// Objects placed on a graphics port. Their rectangles are screen rectangles
// as GWINDOW takes them: columns from the left, rows counted upward from the
// bottom of the screen, so that top > bottom.

// The base of every located object: its port and its bounds. An object has
// no port until it is located on one (GraphPort gives the OS's port of a
// number); painting or clearing an object without a port does nothing.
class GObject {
public:
    GObject() = default;
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    virtual void Locate(TGraph* port);
    virtual void Locate(TGraph* port, int left, int top, int right, int bottom);
    virtual void Locate(TGraph* port, const MRect& r);
    virtual void Locate(const MRect& r);
    virtual void Locate(int left, int top, int right, int bottom);
    virtual void Paint() = 0;
    // The port's window and scale become the bounds (user units = screen
    // pixels, y upward) and the window is cleared; the port keeps them.
    virtual void Clear();
    virtual void Select(bool on) { selected = on; }
    virtual ~GObject();

    TGraph* Port() const { return port; }
    const MRect& Bounds() const { return bounds; }
    bool Selected() const { return selected; }

    // n pixels inward on every side, rows counted upward.
    static void _Inset(MRect& r, int n);

protected:
    TGraph* port = nullptr;
    MRect bounds;
    bool selected = false;
};

// A framed box with a title on a port: a double frame 2 and 4 pixels inside
// its bounds, the title centred on the top edge, and a text area 6 pixels
// inside the bounds.
class _GDialog : public GObject {
public:
    explicit _GDialog(std::string title = {});
    ~_GDialog() override;

    void Locate(TGraph* port) override;
    void Locate(TGraph* port, int left, int top, int right, int bottom) override;
    void Locate(TGraph* port, const MRect& r) override;
    void Locate(const MRect& r) override;
    void Locate(int left, int top, int right, int bottom) override;
    // Draws the box; the port's window, scale and mode are kept.
    void Paint() override;
    virtual void CurrentLine(int) {}
    virtual short Execute() { return 0; }

    const MRect& TextRect() const { return textRect; }
    const std::string& Title() const { return title; }

protected:
    void _UpdateTextRect();

    MRect textRect;
    std::string title;
};

// A list chooser in a dialog box, driven by the up and down keys: Enter
// chooses the marked line, Escape leaves. Lines are 6 pixels apart. The
// list is not owned; the top and chosen lines persist between Executes.
class GListBox : public _GDialog {
public:
    GListBox(std::string title, JStrings* list, int first = 0, int current = 0);
    ~GListBox() override;

    void Paint() override;
    // Waits for keys until Enter (1) or Escape (0); the chosen line is then
    // Current(). The box stays drawn; the port's window, scale and mode are
    // given back.
    short Execute() override;

    int First() const { return first; }
    int Current() const { return current; }
    int Visible() const { return visible; }

    void UpArrow();
    void DnArrow();

private:
    int Count() const;
    void _Scale();
    void _PaintText();
    // Inverts the band of the chosen line: each call switches the mark.
    void _Highlight();

    JStrings* list;
    int first;
    int current;
    int visible = 0;
};
