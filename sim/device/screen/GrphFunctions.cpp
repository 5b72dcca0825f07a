/*
 * Forwards plain function calls to the graphics and text screens of the current thread object. A
 * call that needs a screen looks it up afresh through graphics() or text() and, when there is
 * none, does nothing or returns a fixed start value. Port numbers, points and buffers pass through
 * unchecked, so their rules are kept further down. The one piece of state held here is gtMode,
 * shared by all ports.
 */
#include "device/screen/GrphFunctions.h"

#include "device/screen/GraphInfo.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"

namespace {

// The pointer is not cached, so a thread object created or removed between two calls is noticed at
// the next one. Callers must test for null.
GraphInfo* graphics()
{
    return TheQELThread ? TheQELThread->graphInfo() : nullptr;
}

TextInfo* text()
{
    return TheQELThread ? TheQELThread->textInfo() : nullptr;
}

// The stored text-over-graphics mode; nothing else reads it.
GraphLogic gtMode = glOr;

}  // namespace

// Size and port count come from static members of GraphInfo, so they can be asked for before a
// thread object exists.
short GrphHeight()
{
    return GraphInfo::theHeight();
}

short GrphWidth()
{
    return GraphInfo::theWidth();
}

int GrphNumPorts()
{
    return GraphInfo::numPorts();
}

int GrphActivePort()
{
    const GraphInfo* g = graphics();
    // Without a screen the answer is port 0, a valid port number.
    return g ? g->activePort() : 0;
}

void GrphActivePort(int port)
{
    if (GraphInfo* g = graphics())
        g->setActivePort(port);
}

// The port is left unnamed because it is not used: a mode set through port 3 is read back through
// port 5.
GraphLogic GrphGetGTMode(int)
{
    return gtMode;
}

void GrphSetGTMode(int, GraphLogic mode)
{
    gtMode = mode;
}

short GrphGetPixel(int port, MPoint* point)
{
    GraphInfo* g = graphics();
    return g ? g->getPixel(port, point) : 0;
}

void GrphPutPixel(int port, MPoint* point)
{
    if (GraphInfo* g = graphics())
        g->putPixel(port, point);
}

void GrphDrawLine(int port, const MPoint* from, const MPoint* to)
{
    if (GraphInfo* g = graphics())
        g->drawLine(port, from, to);
}

void GrphDrawLines(int port, const MPoint* ends, size_t count)
{
    if (GraphInfo* g = graphics())
        g->drawLines(port, ends, count);
}

void GrphDrawIcon(int port, const MPoint* topLeft, long glyph)
{
    if (GraphInfo* g = graphics())
        g->drawIcon(port, topLeft, glyph);
}

void GrphFillRect(int port, const MRect* rect)
{
    if (GraphInfo* g = graphics())
        g->fillRect(port, rect);
}

void GrphFrameRect(int port, const MRect* rect)
{
    if (GraphInfo* g = graphics())
        g->frameRect(port, rect);
}

void GrphMoveRect(int port, const MRect* rect, short dx, short dy)
{
    if (GraphInfo* g = graphics())
        g->moveRect(port, rect, dx, dy);
}

short GrphImageSize(int port, const MRect* rect)
{
    GraphInfo* g = graphics();
    return g ? g->imageSize(port, rect) : 0;
}

short GrphImageSize(int port)
{
    GraphInfo* g = graphics();
    // Without a screen the size is computed from the fixed screen dimensions, 240 * 64 / 8 = 1920
    // bytes, while the rectangle form above gives 0.
    return g ? g->imageSize(port)
             : static_cast<short>(GraphImageVell::mySize(QRect(0, 0, GraphInfo::theWidth(), GraphInfo::theHeight())));
}

void GrphGetImage(int port, const MRect* rect, void* out)
{
    if (GraphInfo* g = graphics())
        g->getImage(port, rect, out);
}

void GrphGetImage(int port, void* out)
{
    if (GraphInfo* g = graphics())
        g->getImage(port, out);
}

void GrphPutImage(int port, const MRect* rect, const void* bytes)
{
    if (GraphInfo* g = graphics())
        g->putImage(port, rect, bytes);
}

void GrphPutImage(int port, const void* bytes)
{
    if (GraphInfo* g = graphics())
        g->putImage(port, bytes);
}

void GrphSetDrawMode(int port, GraphLogic mode)
{
    if (GraphInfo* g = graphics())
        g->setDrawMode(port, mode);
}

GraphLogic GrphGetDrawMode(int port)
{
    const GraphInfo* g = graphics();
    // glOr is also the mode in which a GraphLCD starts.
    return g ? g->drawMode(port) : glOr;
}

void GrphSetWindow(int port, const MRect* rect)
{
    if (GraphInfo* g = graphics())
        g->setWindow(port, rect);
}

void GrphGetWindow(int port, MRect* rect)
{
    if (const GraphInfo* g = graphics())
        g->getWindow(port, rect);
}

void GrphSetGraphicsMode(short flag)
{
    if (GraphInfo* g = graphics())
        g->setGraphicsMode(flag != 0);
}

short GrphGetGraphicsMode()
{
    const GraphInfo* g = graphics();
    return g && g->graphicsMode() ? 1 : 0;
}

void GrphSetTextMode(short flag)
{
    if (TextInfo* t = text())
        t->setTextMode(flag != 0);
}

short GrphGetTextMode()
{
    const TextInfo* t = text();
    // The text layer counts as shown when there is no text screen, whereas the graphics layer
    // counts as hidden.
    return !t || t->textMode() ? 1 : 0;
}

// Opens a batch on both screens, so it needs a matching GrphEndUpdate; batches may nest.
void GrphBeginUpdate()
{
    if (TextInfo* t = text())
        t->beginUpdate();
    if (GraphInfo* g = graphics())
        g->beginUpdate();
}

void GrphEndUpdate(bool force)
{
    // force goes to both screens, which keeps their batch depths in step. The text screen is ended
    // first and may publish before the graphics screen does.
    if (TextInfo* t = text())
        t->endUpdate(force);
    if (GraphInfo* g = graphics())
        g->endUpdate(force);
}
