// The graphics keywords: each pops its arguments, acts on the current port
// or on the screen layer, and pushes its results.
#include <algorithm>
#include <string>
#include <cstdint>
#include <vector>

#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "graphics/DispManager.h"
#include "graphics/TGraph.h"
#include "osapi/OSServices.h"
#include "io/CArrayPath.h"
#include "io/PathAccess.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// GSETPORT and GSHOWPORT ignore a number outside this range, which keeps current within the
// device's port count; Port() indexes with it unchecked.
bool IsPortNumber(int n)
{
    return n >= 0 && n < GrphNumPorts();
}

// The x or y values of GPLOT: a numeric array (fatal 10 otherwise).
QelArray* PopPlotValues(Stack& stack)
{
    QelPtr handle;
    QelArray* array = stack.PopIFNumericArray(handle);
    if (!array)
        QELfatal_error(qeNumericArrayRequired);
    return array;
}

// The rectangle and then the path or char array of GIGET and GIPUT; fatal
// 3 when neither is given. A char array is reached through temp.
IOPath* PopImageTarget(Stack& stack, DRect& r, CArrayPath& temp)
{
    // The rectangle lies above the path on the stack, so it must come off first.
    DispManager::PopDRect(stack, r);
    IOPath* path = stack.PopPathOrChar(temp);
    if (!path)
        QELfatal_error(qePathOrCharArrayRequired);
    return path;
}

// A zero-filled buffer for an image block of the size the port gives; a
// size that is not positive gives an empty one.
std::vector<char> ImageBuffer(short size)
{
    // Without the clamp a negative short would convert to an enormous size_t; -1 gives an empty
    // buffer here, which GIGET and GIPUT take as nothing to do.
    return std::vector<char>(static_cast<size_t>(std::max<short>(size, 0)), 0);
}

}  // namespace

// ---- the display as a whole ----------------------------------------------------

void DispManager::ALPHA(Stack& stack)
{
    GrphSetTextMode(stack.PopShortInt());
}

void DispManager::GETALPHA(Stack& stack)
{
    stack.Push(long(GrphGetTextMode()));
}

void DispManager::DISPUPDATE(Stack& stack)
{
    // 0 opens an update and 1 closes it; any other number, 2 or -1 alike, closes it with true and
    // then calls ProcessRemote.
    switch (stack.PopShortInt()) {
    case 0: GrphBeginUpdate(); break;
    case 1: GrphEndUpdate(false); break;
    default:
        GrphEndUpdate(true);
        os_.ProcessRemote();
        break;
    }
}

void DispManager::GTMODE(Stack& stack)
{
    Port().GTMODE(static_cast<GraphLogic>(stack.PopShortInt()));
}

void DispManager::GTMDGET(Stack& stack)
{
    stack.Push(long(Port().GTMDGET()));
}

void DispManager::BACKLIGHT(Stack& stack)
{
    lcd_backlight(stack.PopShortInt());
}

void DispManager::ISBACKLIGHT(Stack& stack)
{
    stack.Push(long(lcd_backlight_state()));
}

void DispManager::CONTRAST(Stack& stack)
{
    lcd_contrast(stack.PopShortInt());
}

void DispManager::GETCONTRAST(Stack& stack)
{
    stack.Push(long(lcd_getcontrast()));
}

void DispManager::GSTATUS(Stack& stack)
{
    // The active port goes first, leaving the port count on top.
    stack.Push(long(GrphActivePort()));
    stack.Push(long(GrphNumPorts()));
}

void DispManager::GSETPORT(Stack& stack)
{
    const int n = stack.PopShortInt();
    // An unknown number is consumed and the former port stays current.
    if (IsPortNumber(n))
        current = n;
}

void DispManager::GGETPORT(Stack& stack)
{
    stack.Push(long(current));
}

// Hands the number to GrphActivePort and leaves current alone, so drawing keywords keep acting on
// the port GSETPORT chose.
void DispManager::GSHOWPORT(Stack& stack)
{
    const int n = stack.PopShortInt();
    if (IsPortNumber(n))
        GrphActivePort(n);
}

void DispManager::GRAPH(Stack& stack)
{
    GrphSetGraphicsMode(stack.PopShortInt());
}

void DispManager::GETGRAPH(Stack& stack)
{
    stack.Push(long(GrphGetGraphicsMode()));
}

// ---- window, modes and scale -------------------------------------------------------

void DispManager::GHEIGHT(Stack& stack)
{
    stack.Push(long(Port().GHEIGHT()));
}

void DispManager::GWIDTH(Stack& stack)
{
    stack.Push(long(Port().GWIDTH()));
}

void DispManager::GWINDOW(Stack& stack)
{
    MRect r;
    // Fractions are cut off on the way: edges 1.9 2.9 50.5 60.5 reach the port as 1 2 50 60.
    PopMRect(stack, r);
    Port().GWINDOW(r);
}

void DispManager::GWIGET(Stack& stack)
{
    MRect r;
    Port().GWIGET(r);
    PutMRect(stack, r);
}

void DispManager::GINIT(Stack&)
{
    Port().GINIT();
}

void DispManager::GMODE(Stack& stack)
{
    Port().GMODE(static_cast<GraphLogic>(stack.PopShortInt()));
}

void DispManager::GMDGET(Stack& stack)
{
    stack.Push(long(Port().GMDGET()));
}

void DispManager::GSCALE(Stack& stack)
{
    DRect r;
    PopDRect(stack, r);
    // Equal edges leave no extent to divide by, so they end here before the port's scale is
    // touched. An inverted rectangle passes: left 10 with right 0 is accepted.
    if (r.left == r.right || r.top == r.bottom)
        QELfatal_error(qeDivideByZero);
    Port().GSCALE(r);
}

void DispManager::GSCGET(Stack& stack)
{
    DRect r;
    Port().GSCGET(r);
    PutDRect(stack, r);
}

void DispManager::GSCROLL(Stack& stack)
{
    // The program writes x y, so y is on top and is popped first; swapping these lines would
    // exchange the axes.
    const int y = stack.PopShortInt();
    const int x = stack.PopShortInt();
    Port().GSCROLL(x, y);
}

// ---- pen and drawing ---------------------------------------------------------------

void DispManager::GRMOVE(Stack& stack)
{
    double x = 0, y = 0;
    PopXY(stack, x, y);
    Port().GRMOVE(x, y);
}

void DispManager::GMOVE(Stack& stack)
{
    double x = 0, y = 0;
    PopXY(stack, x, y);
    Port().GMOVE(x, y);
}

void DispManager::GWHERE(Stack& stack)
{
    double x = 0, y = 0;
    Port().GWHERE(x, y);
    // x below y is the point form PopXY reads, so the pair can go straight to GMOVE.
    stack.Push(x);
    stack.Push(y);
}

void DispManager::GRDRAW(Stack& stack)
{
    double x = 0, y = 0;
    PopXY(stack, x, y);
    Port().GRDRAW(x, y);
}

void DispManager::GDRAW(Stack& stack)
{
    double x = 0, y = 0;
    PopXY(stack, x, y);
    Port().GDRAW(x, y);
}

void DispManager::GPLOT(Stack& stack)
{
    // Arguments come off in reverse of the order symbol, x array, y array.
    const QelArray* ys = PopPlotValues(stack);
    const QelArray* xs = PopPlotValues(stack);
    const short sym = stack.PopShortInt();
    // Counts stay whole beyond 32767 elements; the arrays are read in place.
    const uint32_t n = std::min({ArrGetReady(xs), ArrGetReady(ys), uint32_t(INT32_MAX)});
    // The shorter array decides: 5 x values and 3 y values plot 3 points. The INT32_MAX cap keeps
    // the cast to int from going negative, and the callback supplies each point by its index.
    Port().GPLOT(sym, static_cast<int>(n), [xs, ys](int i, double& x, double& y) {
        x = xs->GetDouble(static_cast<uint32_t>(i));
        y = ys->GetDouble(static_cast<uint32_t>(i));
    });
}

void DispManager::GICON(Stack& stack)
{
    // The glyph is the low 32 bits of the number, whatever the host's long.
    Port().GICON(static_cast<GlyphMask>(static_cast<unsigned long>(stack.PopLongInt()) & 0xFFFFFFFFul));
}

void DispManager::GCLEAR(Stack&)
{
    Port().GCLEAR();
}

void DispManager::GBOX(Stack& stack)
{
    DRect r;
    PopDRect(stack, r);
    const short kind = stack.PopShortInt();
    Port().GBOX(kind, r);
}

void DispManager::GSHIFT(Stack& stack)
{
    DRect r;
    // Rectangle first, then the shift: the program supplies x y left top right bottom, or an array
    // in place of either group.
    PopDRect(stack, r);
    double x = 0, y = 0;
    PopXY(stack, x, y);
    Port().GSHIFT(x, y, r);
}

void DispManager::GPGET(Stack& stack)
{
    double x = 0, y = 0;
    PopXY(stack, x, y);
    stack.Push(long(Port().GPGET(x, y)));
}

void DispManager::GPPUT(Stack& stack)
{
    double x = 0, y = 0;
    PopXY(stack, x, y);
    Port().GPPUT(x, y);
}

// ---- image blocks ----------------------------------------------------------------

void DispManager::GISIZE(Stack& stack)
{
    DRect r;
    PopDRect(stack, r);
    stack.Push(long(Port().GISIZE(r)));
}

void DispManager::GIGET(Stack& stack)
{
    DRect r;
    CArrayPath temp;
    IOPath* path = PopImageTarget(stack, r, temp);
    // Sized from the same rectangle that the port then copies, so buffer and image agree on the
    // length.
    std::vector<char> block = ImageBuffer(Port().GISIZE(r));
    // Nothing is written to the path, though the arguments are already consumed.
    if (block.empty())
        return;
    Port().GIGET(block.data(), r);
    PathBinWrite(path, block.data(), static_cast<long>(block.size()));
}

void DispManager::GIPUT(Stack& stack)
{
    DRect r;
    CArrayPath temp;
    IOPath* path = PopImageTarget(stack, r, temp);
    // What the path cannot supply stays clear.
    std::vector<char> block = ImageBuffer(Port().GISIZE(r));
    // An empty block skips both the read and the drawing, so the path is left unread.
    if (block.empty())
        return;
    // The read must precede GIPUT, which draws what the block holds: a path with 10 bytes for a
    // 40-byte block leaves the other 30 zero.
    PathBinRead(path, block.data(), static_cast<long>(block.size()));
    Port().GIPUT(block.data(), r);
}

// ---- labels ----------------------------------------------------------------------

void DispManager::GLABEL(Stack& stack)
{
    const std::string text = stack.PopStringFatal();
    // text must live until the call returns, since just a pointer into it is passed.
    Port().GLABEL(text.c_str(), 0, 0);
}

void DispManager::GLSIZE(Stack& stack)
{
    const std::string text = stack.PopStringFatal();
    short h = 0, w = 0;
    Port().GLSIZE(text.c_str(), h, w);
    // Height goes below width, the reverse of an x y pair.
    stack.Push(long(h));
    stack.Push(long(w));
}

void DispManager::GLORG(Stack& stack)
{
    Port().GLORG(stack.PopShortInt());
}

void DispManager::GLDIR(Stack& stack)
{
    Port().GLDIR(stack.PopShortInt());
}
