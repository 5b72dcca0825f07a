#pragma once

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "values/ScreenGeometry.h"
#include "device/screen/GraphLogic.h"
#include "graphics/DRect.h"
#include "graphics/IconChar.h"

// One of the ten graphics ports: what a program sees of one 240 x 64 screen
// of the screen layer (GrphFunctions). The port keeps a pixel window on its
// screen, a user scale that maps program coordinates onto the window, a pen,
// scroll steps, a label origin and direction, and whether it was drawn on
// since its image was last collected. Every drawing operation turns user
// coordinates into window pixels and calls the screen layer with the port's
// number. Language thread only.
//
// Three coordinate systems meet here:
// - user coordinates (doubles): x to the right, y upward, in the scale's
//   units;
// - window pixels (MPoint {v, h}): 0-based from the window's top-left pixel,
//   v downward; the window's last column is gw, its last row gh;
// - screen rectangles of programs (MRect, as GWINDOW takes and GWIGET gives
//   them): columns from the left, rows counted upward from the screen's
//   bottom row, so top > bottom. They are turned into the screen layer's
//   downward rows only inside the port.
//
// The keyword-level operations are virtual, named as their keywords; the
// members below them are the port's building blocks, also used by charts,
// dialogs and soft-key bars.
class TGraph {
public:
    // One step of a path in user coordinates: a pen move, or a line.
    struct PathStep {
        double x = 0;
        double y = 0;
        bool line = false;
    };

    // Whether a PC client watches the graphics ports: ports that are not
    // shown still batch their drawing then. The PC exchange installs it;
    // empty means no watcher.
    static inline std::function<bool()> graphWatcher;

    explicit TGraph(int port);
    virtual ~TGraph();
    TGraph(const TGraph&) = delete;
    TGraph& operator=(const TGraph&) = delete;

    // ---- keyword-level operations ------------------------------------------
    // Back to the start state: the whole screen as window, user units equal
    // to pixels (y upward), no scrolling, label origin 1 and direction 0, the
    // pen at the bottom-left pixel, drawing mode 1. The picture is kept.
    virtual void GINIT();
    // The window, in screen rows counted upward; clamped to at least 2 x 2
    // pixels on the screen. The pen goes to the window's bottom-left pixel;
    // the user scale stays, so the same units span the new window.
    virtual void GWINDOW(MRect r);
    virtual short GHEIGHT();   // gh
    virtual short GWIDTH();    // gw
    virtual void GWIGET(MRect& r);
    virtual void GMODE(GraphLogic mode);
    virtual GraphLogic GMDGET();
    // The text-over-graphics mode, one value for all ports.
    virtual void GTMODE(GraphLogic mode);
    virtual GraphLogic GTMDGET();
    // The user scale: left and right x, top and bottom y. Equal edges get a
    // range of 1; reversed edges mirror the picture.
    virtual void GSCALE(double left, double top, double right, double bottom);
    virtual void GSCALE(const MRect& r);
    virtual void GSCALE(const DRect& r);
    virtual void GSCGET(DRect& r);
    virtual void GMOVE(double x, double y);
    virtual void GRMOVE(double dx, double dy);
    virtual void GWHERE(double& x, double& y);
    virtual void GDRAW(double x, double y);
    virtual void GRDRAW(double dx, double dy);
    // A polyline through the points (sym 0) or the glyph of character code
    // sym at each; the first min(nx, ny) points. The plot never scrolls: the
    // picture is scrolled once, beforehand, so that the last point shows.
    virtual void GPLOT(short sym, const double* xs, int nx, const double* ys, int ny);
    // The same for n points read through a function of their index, so that
    // large arrays need no copy.
    using PointSource = std::function<void(int i, double& x, double& y)>;
    void GPLOT(short sym, int n, const PointSource& point);
    virtual void GICON(GlyphMask mask);   // centred on the pen
    virtual void GCLEAR();
    // Kind 0 clears the rectangle, 1 draws its outline, 2 fills it in the
    // drawing mode; other kinds draw nothing.
    virtual void GBOX(short kind, const MRect& r);
    virtual void GBOX(short kind, const DRect& r);
    virtual void GSHIFT(double dx, double dy, const DRect& r);
    // The byte size of the rectangle's packed image block.
    virtual short GISIZE(const DRect& r);
    // The whole screen (GrphImageSize(port) bytes) when the port was drawn on
    // since the last call; clears the mark. False leaves the buffer alone.
    virtual bool GIGET_IF_CHANGED(char* buffer);
    // The rectangle's image block into a buffer of GISIZE(r) bytes.
    virtual void GIGET(char* buffer, const DRect& r);
    // An image block of GISIZE(r) bytes into the rectangle, clipped to the
    // window.
    virtual void GIPUT(const char* buffer, const DRect& r);
    virtual short GPGET(double x, double y);   // non-zero for a set pixel
    virtual void GPPUT(double x, double y);
    // The text in the icon font at the pen, placed by the label origin and
    // written in the label direction, offset by (dx, dy) pixels; the pen
    // stays where it was.
    virtual void GLABEL(const char* text, int dx, int dy);
    virtual void GLSIZE(const char* text, short& h, short& w);
    virtual void GLDIR(short d);   // -1 upward, 0 to the right, 1 downward
    // The label origin, 1 to 9: 1 to 3 put the label's left edge on the pen,
    // 4 to 6 its middle, 7 to 9 its right edge; within each, the bottom, the
    // middle and the top (for upright text).
    virtual void GLORG(short n);
    virtual void GSCROLL(int x, int y);

    // ---- building blocks --------------------------------------------------
    // The steps in turn, each as GMOVE or GDRAW takes it; while no scroll
    // step is set the lines go to the screen together.
    virtual void Path(std::span<const PathStep> steps);
    int Port() const { return port; }
    bool Changed() const { return changed; }
    MPoint Pen() const { return pen; }
    short ScrollX() const { return scrollX; }
    short ScrollY() const { return scrollY; }
    short LabelOrigin() const { return lorg; }
    short LabelDirection() const { return ldir; }

    // Shown on the display, or watched by a PC client.
    bool Activated() const;
    // Update batches, only while Activated.
    void BeginUpdate();
    void EndUpdate(bool force);

    // One glyph of the OS's icon font centred on the pen (upper-cased first),
    // upright for dir 0, turned right for 1 and left for -1.
    void DoDrawChar(char c, short dir);
    // A line from the pen to p; the pen stays at p (moved by any scroll).
    void DoDraw(const MPoint& p);
    void ToAbsPixel(double x, double y, MPoint& p) const;
    // The window column of user x and the window row of user y, as
    // ToAbsPixel gives them.
    short ToAbsColumn(double x) const { return ShortRangeCheck((x - x1) / xr * static_cast<double>(gw)); }
    short ToAbsRow(double y) const { return ShortRangeCheck((1 - (y - y1) / yr) * static_cast<double>(gh)); }
    // Whether a line drawn again over pixels already drawn leaves them as
    // they were (every drawing mode but exclusive or), no line scrolls the
    // picture, and the user scale is finite, so that the column of user x
    // never decreases as x grows (or never increases, for a mirrored
    // scale). A path may then be drawn with fewer, overlapping lines.
    bool OverdrawsAlike() const;
    void ToRelPixel(double dx, double dy, MPoint& d) const;
    // User rectangles to window pixels: {top, left, bottom, right}.
    void ToPixelRect(const DRect& r, MRect& m) const;
    void ToPixelRect(const MRect& r, MRect& m) const;
    void SetAbsPenPos(const MPoint& p) { pen = p; }
    void SetRelPenPos(const MPoint& d);
    // Scrolls the picture and the scale when the pen has left the window
    // and a scroll step is set; other is moved with the picture.
    void ScrollTest(MPoint& other);
    void ClearBox(const MRect& r);   // window pixels
    void IconWithShift(GlyphMask mask);
    // The placing factors of the label origin in the label direction.
    void AdjustForLorg(short* hf, short* vf) const;
    void _Scale();

    // Rounds half away from zero and clamps to 16 bits; not a number gives 0.
    static short ShortRangeCheck(double a)
    {
        if (std::isnan(a))
            return 0;
        a = a > 0 ? a + 0.5 : a - 0.5;
        if (a > 32767)
            return 32767;
        if (a < -32768)
            return -32768;
        return static_cast<short>(a);
    }

    // Segment clipping against the window {0, 0, gh, gw}: true when the
    // segment meets it; each end outside is moved onto the border where the
    // segment crosses it nearest to that end.
    bool VisibleSegment(MPoint& a, MPoint& b) const;
    // Moves q onto the border of r where the segment from p to q crosses it
    // nearest to q; false when the segment does not cross the border.
    static bool ExitPoint(const MPoint& p, const MRect& r, MPoint& q);
    static bool PtInRect(const MPoint& p, const MRect& r);
    static bool IsBetween(const double& v, const double& a, const double& b);

private:
    // Keeps a computed pixel inside the 16-bit range of a point.
    static short Saturate(long v);

    int port;
    double x1 = 0;   // user x at column 0
    double x2 = 0;   // user x at column gw
    double y1 = 0;   // user y at row gh
    double y2 = 0;   // user y at row 0
    double xr = 1;   // x2 - x1, never 0
    double yr = 1;   // y2 - y1, never 0
    MPoint pen;
    short gh = 0;
    short gw = 0;
    short scrollX = 0;
    short scrollY = 0;
    short lorg = 1;
    short ldir = 0;
    bool changed = false;
    // The line ends of the last path, kept for the next.
    std::vector<MPoint> pathEnds;
};
