// The port's glyph drawing: icons, labels in the icon font, and plots.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "device/screen/GrphFunctions.h"
#include "graphics/TGraph.h"

// Moves the pen by 2 in both directions around the draw, which centres a 5 by 5 glyph: a centre at
// 10 gives pixels 8 to 12.
void TGraph::IconWithShift(GlyphMask mask)
{
    // The pen is the glyph's centre; the screen layer wants its top-left pixel.
    pen.v = Saturate(long(pen.v) - 2);
    pen.h = Saturate(long(pen.h) - 2);
    MPoint unused;
    ScrollTest(unused);
    GrphDrawIcon(port, &pen, static_cast<long>(mask));
    // The shift is undone by adding, not from a saved copy, so a change made to the pen since the
    // shift is kept.
    pen.v = Saturate(long(pen.v) + 2);
    pen.h = Saturate(long(pen.h) + 2);
    changed = true;
}

void TGraph::GICON(GlyphMask mask)
{
    IconWithShift(mask);
}

void TGraph::DoDrawChar(char c, short dir)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    IconWithShift(OSIconFont().Icon5x5(upper, dir));
}

void TGraph::GLORG(short n)
{
    // 0 becomes 1 and 12 becomes 9, so column and row in AdjustForLorg stay within 0 to 2.
    lorg = std::clamp<short>(n, 1, 9);
}

void TGraph::GLDIR(short d)
{
    ldir = d < 0 ? -1 : (d > 0 ? 1 : 0);
}

void TGraph::GLSIZE(const char* text, short& h, short& w)
{
    h = 5;
    w = static_cast<short>(5 * (text ? std::strlen(text) : 0));
}

// Yields factors of -1, 0 or 1 that GLABEL multiplies by the text's size and halves. With lorg 6
// and ldir 0, column is 1 and row is 2, so hf is -1 (centred) and vf is 1 (below the pen).
void TGraph::AdjustForLorg(short* hf, short* vf) const
{
    // The origin's column (left, middle, right) and its row (bottom,
    // middle, top) within the column.
    const short column = static_cast<short>((lorg - 1) / 3);
    const short row = static_cast<short>((lorg - 1) % 3);
    switch (ldir) {
    case 1:
        *hf = static_cast<short>(1 - row);
        *vf = static_cast<short>(-column);
        break;
    case -1:
        *hf = static_cast<short>(row - 1);
        *vf = column;
        break;
    default:
        *hf = static_cast<short>(-column);
        *vf = static_cast<short>(row - 1);
        break;
    }
}

void TGraph::GLABEL(const char* text, int dx, int dy)
{
    if (!text)
        text = "";
    const MPoint start = pen;
    const bool batch = Activated();
    if (batch)
        GrphBeginUpdate();

    // The centre of the first glyph; divisions by 2 truncate toward zero.
    const long length = 5 * static_cast<long>(std::strlen(text));
    short hf = 0, vf = 0;
    AdjustForLorg(&hf, &vf);
    long h = pen.h, v = pen.v;
    // For "AB" with lorg 5 and ldir 0, h moves by (-10 + 5) / 2 = -2, so the two glyph centres lie
    // 2 left and 3 right of the pen.
    switch (ldir) {
    case 0:
        h += (length * hf + 5) / 2 + dx;
        v += (5 * vf) / 2 - dy;
        break;
    case 1:
        h += (5 * hf) / 2 + dx;
        v += (length * vf + 5) / 2 - dy;
        break;
    default:
        h += (5 * hf) / 2 + dx;
        v += (length * vf - 5) / 2 - dy;
        break;
    }
    pen = MPoint{Saturate(v), Saturate(h)};

    for (const char* c = text; *c; ++c) {
        DoDrawChar(*c, ldir);
        if (ldir == 0)
            pen.h = Saturate(long(pen.h) + 5);
        else if (ldir == 1)
            pen.v = Saturate(long(pen.v) + 5);
        else
            pen.v = Saturate(long(pen.v) - 5);
        // A negative column does not stop the text, since a label running right can still enter
        // the window.
        if (pen.h > gw || pen.v < 0 || pen.v > gh)
            break;
    }

    pen = start;
    if (batch)
        GrphEndUpdate(false);
    changed = true;
}

void TGraph::GPLOT(short sym, const double* xs, int nx, const double* ys, int ny)
{
    const int n = (xs && ys) ? std::max(0, std::min(nx, ny)) : 0;
    GPLOT(sym, n, [xs, ys](int i, double& x, double& y) {
        x = xs[i];
        y = ys[i];
    });
}

void TGraph::GPLOT(short sym, int n, const PointSource& point)
{
    if (!point)
        n = 0;
    const short keptX = scrollX, keptY = scrollY;
    MPoint start = pen;
    const bool batch = Activated();
    if (batch)
        GrphBeginUpdate();

    // Scroll once so that the last point shows, then plot without scrolling.
    double x = 0, y = 0;
    // With scrolling on, the last index is asked for here and again in the loop, so a point source
    // must allow repeated calls.
    if (n > 0 && (scrollX != 0 || scrollY != 0)) {
        point(n - 1, x, y);
        GMOVE(x, y);
        ScrollTest(start);
        pen = start;
    }
    scrollX = scrollY = 0;

    for (int i = 0; i < n; ++i) {
        point(i, x, y);
        MPoint p;
        ToAbsPixel(x, y, p);
        // Symbol 0 joins the points with lines; the first one only places the pen, so a single
        // point draws no line.
        if (sym == 0) {
            if (i == 0)
                pen = p;
            else
                DoDraw(p);
        } else {
            pen = p;
            DoDrawChar(static_cast<char>(sym), 0);
        }
    }

    scrollX = keptX;
    scrollY = keptY;
    if (batch)
        GrphEndUpdate(false);
    changed = true;
}
