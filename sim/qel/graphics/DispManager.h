#pragma once

#include <map>
#include <memory>
#include <vector>

#include "values/ScreenGeometry.h"
#include "graphics/DRect.h"

class OSServices;
class Stack;
class TGraph;

// The graphics keyword group of the device OS: the ten graphics ports and
// the number of the current one, on which every graphics keyword acts. The
// OS keeps one for its whole life (OSServices::Service), so the current port and
// every port's window, scale, pen and modes carry over from one program to
// the next. It also hands ports to charts, dialogs and soft-key bars
// (Driver) and collects the images of the ports drawn on for the PC
// exchange (getChangedGraphs). Language thread only.
//
// Stack forms of the keywords: a point is two numbers x y (y on top) or a
// numeric array holding x and y; a rectangle is four numbers left top right
// bottom (bottom on top) or a numeric array of the four; an output rectangle
// goes into a numeric array found on top of the stack, else its four values
// are pushed left, top, right, bottom.
class DispManager {
public:
    explicit DispManager(OSServices& os);
    ~DispManager();
    DispManager(const DispManager&) = delete;
    DispManager& operator=(const DispManager&) = delete;

    // The port of that number; null outside 0 to 9.
    TGraph* Driver(int port);
    int Current() const { return current; }

    // Replaces images with port number -> whole-screen image block of every
    // port drawn on since the last call; true when there is any.
    bool getChangedGraphs(std::map<int, std::vector<char>>& images);

    // ---- the stack forms --------------------------------------------------
    static void PopXY(Stack& stack, double& x, double& y);
    static void PopDRect(Stack& stack, DRect& r);
    // PopDRect's values truncated toward zero, kept in 16 bits.
    static void PopMRect(Stack& stack, MRect& r);
    // Into a numeric array on top (its new content; an array smaller than 4
    // elements is reported, not ending the program, and gets nothing), else
    // pushed: integers for PutMRect, doubles for PutDRect.
    static void PutMRect(Stack& stack, const MRect& r);
    static void PutDRect(Stack& stack, const DRect& r);

    // ---- keywords -----------------------------------------------------------
    void ALPHA(Stack& stack);
    void GETALPHA(Stack& stack);
    void DISPUPDATE(Stack& stack);
    void GTMODE(Stack& stack);
    void GTMDGET(Stack& stack);
    void BACKLIGHT(Stack& stack);
    void ISBACKLIGHT(Stack& stack);
    void CONTRAST(Stack& stack);
    void GETCONTRAST(Stack& stack);
    void GSTATUS(Stack& stack);
    void GSETPORT(Stack& stack);
    void GGETPORT(Stack& stack);
    void GSHOWPORT(Stack& stack);
    void GRAPH(Stack& stack);
    void GETGRAPH(Stack& stack);
    void GHEIGHT(Stack& stack);
    void GWIDTH(Stack& stack);
    void GWINDOW(Stack& stack);
    void GWIGET(Stack& stack);
    void GINIT(Stack& stack);
    void GMODE(Stack& stack);
    void GMDGET(Stack& stack);
    void GSCALE(Stack& stack);
    void GSCGET(Stack& stack);
    void GRMOVE(Stack& stack);
    void GMOVE(Stack& stack);
    void GWHERE(Stack& stack);
    void GRDRAW(Stack& stack);
    void GDRAW(Stack& stack);
    void GPLOT(Stack& stack);
    void GICON(Stack& stack);
    void GCLEAR(Stack& stack);
    void GBOX(Stack& stack);
    void GSHIFT(Stack& stack);
    void GISIZE(Stack& stack);
    void GIGET(Stack& stack);
    void GIPUT(Stack& stack);
    void GPGET(Stack& stack);
    void GPPUT(Stack& stack);
    void GSCROLL(Stack& stack);
    void GLABEL(Stack& stack);
    void GLSIZE(Stack& stack);
    void GLORG(Stack& stack);
    void GLDIR(Stack& stack);

private:
    TGraph& Port() { return *ports[static_cast<size_t>(current)]; }

    OSServices& os_;
    int current = 0;
    std::vector<std::unique_ptr<TGraph>> ports;
};

// The OS's port of that number; null without an OS or outside 0 to 9.
TGraph* GraphPort(OSServices* os, int port);

// The smaller of two shorts.
inline short imin(short a, short b)
{
    return a < b ? a : b;
}
