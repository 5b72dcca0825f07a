/*
 * Maps user coordinates through the port's scale onto its pixel window and hands the result to the
 * screen layer. Lines start at the pen and leave it at their end; with a scroll step set, an end
 * beyond the window first moves picture, scale and pen together. Boxes and images take their own
 * rectangle and leave the pen alone. Window and scale are set separately, and setting the window
 * moves the pen, so a caller sets them up before placing it. Drawing marks the port changed until
 * its whole image is collected.
 */
#include "graphics/TGraph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/screen/GrphFunctions.h"

namespace {

// A screen row counted upward as the screen layer counts it (downward), and
// back: the same mirror both ways.
int FlipRow(int row)
{
    return (GrphHeight() - 1) - row;
}

}  // namespace

TGraph::TGraph(int port) : port(port)
{
    // Called from a constructor, this runs TGraph's own GINIT even when a derived class overrides
    // it.
    GINIT();
}

TGraph::~TGraph() = default;

short TGraph::Saturate(long v)
{
    // Callers add in long and narrow here, so a pen pushed past 32767 sticks at the limit and does
    // not wrap to the other side.
    return static_cast<short>(std::clamp(v, -32768L, 32767L));
}

// ---- coordinates -------------------------------------------------------------

void TGraph::ToAbsPixel(double x, double y, MPoint& p) const
{
    // The result is not limited to the window: a point left of it gets a negative column, which
    // ScrollTest relies on.
    p.h = ToAbsColumn(x);
    p.v = ToAbsRow(y);
}

bool TGraph::OverdrawsAlike() const
{
    // The ranges are tested besides the edges because x2 - x1 can overflow to infinity between
    // finite edges.
    return GrphGetDrawMode(port) != glXor && scrollX == 0 && scrollY == 0 && std::isfinite(x1) && std::isfinite(xr)
        && std::isfinite(y1) && std::isfinite(yr);
}

void TGraph::ToRelPixel(double dx, double dy, MPoint& d) const
{
    // A distance uses only the range, not the edge. The sign turns for rows: with yr 100 and gh
    // 50, dy 10 gives -5, five rows up.
    d.h = ShortRangeCheck(dx / xr * static_cast<double>(gw));
    d.v = ShortRangeCheck(-dy / yr * static_cast<double>(gh));
}

void TGraph::ToPixelRect(const DRect& r, MRect& m) const
{
    // The corners are converted separately and not sorted, so a mirrored scale yields a rectangle
    // with its edges swapped.
    MPoint a, b;
    ToAbsPixel(r.left, r.top, a);
    ToAbsPixel(r.right, r.bottom, b);
    m = MRect{a.v, a.h, b.v, b.h};
}

void TGraph::ToPixelRect(const MRect& r, MRect& m) const
{
    ToPixelRect(DRect(r.left, r.top, r.right, r.bottom), m);
}

void TGraph::SetRelPenPos(const MPoint& d)
{
    pen.h = Saturate(long(pen.h) + d.h);
    pen.v = Saturate(long(pen.v) + d.v);
}

// ---- reset, window, modes and scale ------------------------------------------

void TGraph::GINIT()
{
    // Extents are last indexes, not counts: a 240-pixel screen gives gw 239, which makes user
    // units equal to pixels in the scale below.
    gw = static_cast<short>(GrphWidth() - 1);
    gh = static_cast<short>(GrphHeight() - 1);
    const MRect whole{0, 0, gh, gw};
    GrphSetWindow(port, &whole);
    y1 = 0;
    y2 = gh;
    x1 = 0;
    x2 = gw;
    xr = gw;
    yr = gh;
    scrollX = scrollY = 0;
    lorg = 1;
    ldir = 0;
    // Needs the scale and extents set above; user (0, 0) then falls on column 0, row gh.
    ToAbsPixel(0, 0, pen);
    GrphSetDrawMode(port, glOr);
}

void TGraph::GWINDOW(MRect r)
{
    const int w = GrphWidth();
    const int h = GrphHeight();
    // The first edge stops one short of the last pixel to leave room for the second. On a
    // 240-pixel screen, left and right both 300 become 238 and 239.
    const int left = std::clamp(int(r.left), 0, w - 2);
    const int right = std::clamp(int(r.right), left + 1, w - 1);
    // The flip comes before the clamp: on 64 rows, a strip with top 6 and bottom 0 becomes screen
    // rows 57 to 63, and gh is 6.
    const int top = std::clamp(FlipRow(r.top), 0, h - 2);
    const int bottom = std::clamp(FlipRow(r.bottom), top + 1, h - 1);
    gw = static_cast<short>(right - left);
    gh = static_cast<short>(bottom - top);
    pen = MPoint{gh, 0};
    const MRect window{static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom),
                       static_cast<short>(right)};
    GrphSetWindow(port, &window);
}

short TGraph::GHEIGHT()
{
    return gh;
}

short TGraph::GWIDTH()
{
    return gw;
}

void TGraph::GWIGET(MRect& r)
{
    // Returns the window as clamped, not as requested; passing it to GWINDOW gives the same window
    // again, which GraphState depends on.
    GrphGetWindow(port, &r);
    r.top = static_cast<short>(FlipRow(r.top));
    r.bottom = static_cast<short>(FlipRow(r.bottom));
}

void TGraph::GMODE(GraphLogic mode)
{
    GrphSetDrawMode(port, mode);
}

GraphLogic TGraph::GMDGET()
{
    return GrphGetDrawMode(port);
}

void TGraph::GTMODE(GraphLogic mode)
{
    GrphSetGTMode(port, mode);
}

GraphLogic TGraph::GTMDGET()
{
    return GrphGetGTMode(port);
}

void TGraph::GSCALE(double left, double top, double right, double bottom)
{
    x1 = left;
    x2 = right;
    // y1 belongs to the bottom row, so top and bottom are stored crosswise.
    y1 = bottom;
    y2 = top;
    _Scale();
}

void TGraph::GSCALE(const MRect& r)
{
    GSCALE(r.left, r.top, r.right, r.bottom);
}

void TGraph::GSCALE(const DRect& r)
{
    GSCALE(r.left, r.top, r.right, r.bottom);
}

void TGraph::_Scale()
{
    xr = x2 - x1;
    yr = y2 - y1;
    // A zero range would divide by zero in every conversion. The right edge is kept and the left
    // one moved: both edges at 5 become 4 to 5.
    if (xr == 0) {
        xr = 1;
        x1 = x2 - 1;
    }
    if (yr == 0) {
        yr = 1;
        y1 = y2 - 1;
    }
}

void TGraph::GSCGET(DRect& r)
{
    // These are the edges after _Scale, so a range widened to 1 is reported that way.
    r.left = x1;
    r.top = y2;
    r.right = x2;
    r.bottom = y1;
}

void TGraph::GSCROLL(int x, int y)
{
    // Negative steps become 0, which turns scrolling off for that axis; steps beyond the window
    // are cut to its extent.
    scrollY = static_cast<short>(std::clamp(y, 0, int(gh)));
    scrollX = static_cast<short>(std::clamp(x, 0, int(gw)));
}

// ---- pen and scrolling -------------------------------------------------------

void TGraph::GMOVE(double x, double y)
{
    ToAbsPixel(x, y, pen);
}

void TGraph::GRMOVE(double dx, double dy)
{
    MPoint d;
    // The distance is rounded to whole pixels before it is added to the pen, so many small moves
    // can differ from one large one.
    ToRelPixel(dx, dy, d);
    SetRelPenPos(d);
}

void TGraph::GWHERE(double& x, double& y)
{
    // Gives the position of the pen's pixel, not the value last passed in: with x from 0 to 1 and
    // gw 239, moving to 0.5 lands on column 120 and reads back as about 0.502.
    x = x1 + pen.h / static_cast<double>(gw) * xr;
    y = y2 - pen.v / static_cast<double>(gh) * yr;
}

void TGraph::ScrollTest(MPoint& other)
{
    const MRect whole{0, 0, gh, gw};
    // The last column already counts as outside on the right, while column 0 is still inside.
    if (scrollX != 0 && (pen.h < 0 || pen.h >= gw)) {
        const bool leftOf = pen.h < 0;
        int d = leftOf ? pen.h : pen.h - gw;
        // A scroll is at least one full step: with gw 239, step 20 and the pen at 250, d is 11 and
        // grows to 20. Columns 20 to 239 move left by 20 and the pen ends at 230.
        if (std::abs(d) < scrollX)
            d = leftOf ? -scrollX : scrollX;
        // When the pen is more than the window's width away, no part of the picture would stay, so
        // it is cleared instead of moved.
        if (std::abs(d) > gw) {
            ClearBox(whole);
        } else {
            MRect kept = whole;
            if (d <= 0)
                kept.right = static_cast<short>(gw + d);
            else
                kept.left = static_cast<short>(d);
            GrphMoveRect(port, &kept, static_cast<short>(-d), 0);
        }
        // Both edges shift by the same amount, so xr stays valid and user points keep matching the
        // moved picture.
        const double s = xr * d / gw;
        x1 += s;
        x2 += s;
        pen.h = Saturate(long(pen.h) - d);
        // The line's other end moves too, so that the new segment joins what was drawn before.
        other.h = Saturate(long(other.h) - d);
    }
    if (scrollY != 0 && (pen.v < 0 || pen.v >= gh)) {
        const bool above = pen.v < 0;
        // Here d is positive when the picture moves down: a pen at row -3 with step 8 gives d 8,
        // the pen lands on row 5 and the y range rises, showing higher values at the top.
        int d = above ? -pen.v : gh - pen.v;
        if (std::abs(d) < scrollY)
            d = above ? scrollY : -scrollY;
        if (std::abs(d) > gh) {
            ClearBox(whole);
        } else {
            MRect kept = whole;
            if (d <= 0)
                kept.top = static_cast<short>(-d);
            else
                kept.bottom = static_cast<short>(gh - d);
            GrphMoveRect(port, &kept, 0, static_cast<short>(d));
        }
        const double s = yr * d / gh;
        y1 += s;
        y2 += s;
        pen.v = Saturate(long(pen.v) + d);
        other.v = Saturate(long(other.v) + d);
    }
}

// ---- lines, boxes, pixels and images -----------------------------------------

void TGraph::DoDraw(const MPoint& p)
{
    MPoint start = pen;
    // The pen takes the new end before ScrollTest, which examines the pen; the old position goes
    // along as the point to shift.
    pen = p;
    ScrollTest(start);
    GrphDrawLine(port, &start, &pen);
    changed = true;
}

void TGraph::GDRAW(double x, double y)
{
    MPoint p;
    ToAbsPixel(x, y, p);
    DoDraw(p);
}

void TGraph::Path(std::span<const PathStep> steps)
{
    // A line that leaves the window may scroll the picture, which moves
    // the pen and the scale for the steps after it.
    if (scrollX != 0 || scrollY != 0) {
        for (const PathStep& s : steps) {
            MPoint p;
            ToAbsPixel(s.x, s.y, p);
            if (s.line)
                DoDraw(p);
            else
                pen = p;
        }
        return;
    }
    // Two ends per step is the most the loop can write, so the plain pointer below cannot run past
    // the buffer. It grows but never shrinks here.
    if (pathEnds.size() < steps.size() * 2)
        pathEnds.resize(steps.size() * 2);
    MPoint* const ends = pathEnds.data();
    size_t n = 0;
    // Not a number equals nothing, so the first step always computes its column.
    double lastX = NAN;   // steps often share a column
    short column = 0;
    for (const PathStep& s : steps) {
        if (s.x != lastX) {
            column = ToAbsColumn(s.x);
            lastX = s.x;
        }
        const MPoint p{ToAbsRow(s.y), column};
        if (s.line) {
            // Each line stores its own start, so pen moves between lines leave gaps without
            // special handling.
            ends[n++] = pen;
            ends[n++] = p;
        }
        pen = p;
    }
    // A path of moves alone shifts the pen but does not mark the port changed.
    if (n == 0)
        return;
    GrphDrawLines(port, ends, n / 2);
    changed = true;
}

void TGraph::GRDRAW(double dx, double dy)
{
    MPoint start = pen;
    MPoint d;
    ToRelPixel(dx, dy, d);
    SetRelPenPos(d);
    ScrollTest(start);
    GrphDrawLine(port, &start, &pen);
    changed = true;
}

void TGraph::ClearBox(const MRect& r)
{
    const GraphLogic mode = GrphGetDrawMode(port);
    // Filling obeys the drawing mode, so the clearing mode is set for this one fill and the
    // caller's put back; clearing therefore works the same under exclusive or.
    GrphSetDrawMode(port, glInverse);
    GrphFillRect(port, &r);
    GrphSetDrawMode(port, mode);
    changed = true;
}

void TGraph::GCLEAR()
{
    // Uses window pixels directly, so the user scale has no influence and the pen stays.
    ClearBox(MRect{0, 0, gh, gw});
}

void TGraph::GBOX(short kind, const MRect& r)
{
    MRect m;
    ToPixelRect(r, m);
    switch (kind) {
    case 0: ClearBox(m); break;
    case 1: GrphFrameRect(port, &m); break;
    case 2: GrphFillRect(port, &m); break;
    default: break;
    }
    changed = true;
}

void TGraph::GBOX(short kind, const DRect& r)
{
    MRect m;
    ToPixelRect(r, m);
    switch (kind) {
    case 0: ClearBox(m); break;
    case 1: GrphFrameRect(port, &m); break;
    case 2: GrphFillRect(port, &m); break;
    default: break;
    }
    changed = true;
}

void TGraph::GPPUT(double x, double y)
{
    MPoint p;
    ToAbsPixel(x, y, p);
    GrphPutPixel(port, &p);
    changed = true;
}

short TGraph::GPGET(double x, double y)
{
    MPoint p;
    ToAbsPixel(x, y, p);
    return GrphGetPixel(port, &p);
}

short TGraph::GISIZE(const DRect& r)
{
    // The size follows from the current scale and window; a buffer sized here fits GIGET and GIPUT
    // only while both stay the same.
    MRect m;
    ToPixelRect(r, m);
    return GrphImageSize(port, &m);
}

void TGraph::GIGET(char* buffer, const DRect& r)
{
    MRect m;
    ToPixelRect(r, m);
    GrphGetImage(port, &m, buffer);
}

void TGraph::GIPUT(const char* buffer, const DRect& r)
{
    MRect m;
    ToPixelRect(r, m);
    GrphPutImage(port, &m, buffer);
    changed = true;
}

void TGraph::GSHIFT(double dx, double dy, const DRect& r)
{
    MPoint d;
    ToRelPixel(dx, dy, d);
    MRect m;
    ToPixelRect(r, m);
    GrphMoveRect(port, &m, d.h, d.v);
    changed = true;
}

bool TGraph::GIGET_IF_CHANGED(char* buffer)
{
    if (!changed)
        return false;
    GrphGetImage(port, buffer);
    // Cleared only after the copy, so the next call returns false until something is drawn again.
    changed = false;
    return true;
}

// ---- batching -------------------------------------------------------------------

bool TGraph::Activated() const
{
    // The watcher is tested for being set first, because calling an empty std::function throws.
    return port == GrphActivePort() || (graphWatcher && graphWatcher());
}

void TGraph::BeginUpdate()
{
    if (Activated())
        GrphBeginUpdate();
}

void TGraph::EndUpdate(bool force)
{
    if (Activated())
        GrphEndUpdate(force);
}
