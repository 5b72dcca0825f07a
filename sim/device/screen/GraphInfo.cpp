/*
 * Keeps the port images and decides when, and on which thread, they go out as signals. Drawing
 * calls find their port with portAt and pass to its GraphLCD. A change given to IHaveChanged is
 * published unless a batch is open; endUpdate publishes what the batch held back. On the object's
 * own thread publish emits directly; from another it leaves the image in waiting, which handOver
 * empties. The lock covers waiting alone, not the ports, the nesting or the active port.
 */
#include "device/screen/GraphInfo.h"

#include <QThread>

GraphInfo::GraphInfo(QObject* parent) : QObject(parent)
{
    // Qt can carry an image through a queued connection only once its type is registered.
    GraphImageVell::registerMetaType();
    // With room for all ten reserved, adding a port never reallocates the vector and moves those
    // already made.
    ports.reserve(numPorts());
    for (int i = 0; i < numPorts(); ++i)
        ports.emplace_back(this, i);
}

GraphInfo::~GraphInfo() = default;

GraphLCD* GraphInfo::portAt(int port)
{
    return port >= 0 && port < numPorts() ? &ports[static_cast<size_t>(port)] : nullptr;
}

const GraphLCD* GraphInfo::portAt(int port) const
{
    return port >= 0 && port < numPorts() ? &ports[static_cast<size_t>(port)] : nullptr;
}

void GraphInfo::setActivePort(int port)
{
    const GraphLCD* p = portAt(port);
    // A bad number leaves the active port as it was, so active is always a valid index and
    // setGraphicsMode can use it unchecked.
    if (!p)
        return;
    active = port;
    if (shown)
        publish(-1, p->Image(), true);
}

void GraphInfo::setGraphicsMode(bool on)
{
    shown = on;
    // The state goes out before the image, so directly connected receivers learn that the layer is
    // on before they get its pixels.
    emit graphState(on);
    if (shown)
        publish(-1, ports[static_cast<size_t>(active)].Image(), true);
}

void GraphInfo::publish(int port, const GraphImageVell& image, bool shownToo)
{
    if (QThread::currentThread() == thread()) {
        if (port >= 0)
            emit update(port, image);
        if (shownToo)
            emit update(image);
        return;
    }
    bool call = false;
    {
        // The image and the called flag change under one lock. Five images of port 3 stored before
        // the hand-over leave one image and one queued call; an image stored after the swap finds
        // called false and queues a new call.
        std::lock_guard<std::mutex> hold(waitingLock);
        if (port >= 0)
            waiting.ports[static_cast<size_t>(port)] = image;
        if (shownToo)
            waiting.shown = image;
        call = !waiting.called;
        waiting.called = true;
    }
    if (call)
        QMetaObject::invokeMethod(this, [this] { handOver(); }, Qt::QueuedConnection);
}

void GraphInfo::handOver()
{
    Waiting taken;
    {
        std::lock_guard<std::mutex> hold(waitingLock);
        // Swapping with a fresh Waiting takes the images and resets called in one step. The
        // signals are emitted after the lock is released, so slow slots do not hold up a thread
        // that is publishing.
        std::swap(taken, waiting);
    }
    for (size_t port = 0; port < taken.ports.size(); ++port)
        if (taken.ports[port])
            emit update(static_cast<int>(port), *taken.ports[port]);
    if (taken.shown)
        emit update(*taken.shown);
}

void GraphInfo::beginUpdate()
{
    ++nesting;
}

void GraphInfo::endUpdate(bool force)
{
    // An end without a matching begin does not leave the nesting below 0,
    // which would hold every later change back.
    if (nesting > 0)
        --nesting;
    // Force ends all batches at once: from a nesting of 3, a plain end leaves 2 and publishes
    // nothing, a forced one leaves 0 and goes on to publish.
    if (force)
        nesting = 0;
    if (nesting != 0)
        return;
    // Each port's own changed flag tells what to send, so a port drawn on many times in a batch
    // goes out once, with its final pixels.
    for (GraphLCD& p : ports) {
        if (!p.IsChanged())
            continue;
        const int number = static_cast<int>(&p - ports.data());
        publish(number, p.Image(), number == active);
        p.ClearChanged();
    }
}

void GraphInfo::IHaveChanged(int port, const GraphImageVell& image)
{
    // Nothing is noted here: the batch's end finds the port by its changed flag.
    if (nesting != 0)
        return;
    // With port 0 active, a change to port 3 sends only that port's own update, not the shown
    // image.
    publish(port, image, port == active && shown);
}

short GraphInfo::getPixel(int port, MPoint* p)
{
    GraphLCD* lcd = portAt(port);
    return lcd ? lcd->ReadPixel(p) : 0;
}

void GraphInfo::putPixel(int port, MPoint* p)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->DrawPixel(p);
}

void GraphInfo::drawLine(int port, const MPoint* from, const MPoint* to)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->DrawLine(from, to);
}

void GraphInfo::drawLines(int port, const MPoint* ends, size_t count)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->DrawLines(ends, count);
}

void GraphInfo::drawIcon(int port, const MPoint* topLeft, long glyph)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->DrawIcon(topLeft, glyph);
}

void GraphInfo::fillRect(int port, const MRect* r)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->DrawFillRect(r);
}

void GraphInfo::frameRect(int port, const MRect* r)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->DrawFrameRect(r);
}

void GraphInfo::moveRect(int port, const MRect* r, short dx, short dy)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->MoveRect(r, dx, dy);
}

void GraphInfo::putImage(int port, const MRect* r, const void* bytes)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->PutImage(r, bytes);
}

void GraphInfo::putImage(int port, const void* bytes)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->PutImage(bytes);
}

void GraphInfo::getImage(int port, const MRect* r, void* out)
{
    // For a bad port the output buffer is left untouched, so the caller must not count on it being
    // filled.
    if (GraphLCD* lcd = portAt(port))
        lcd->GetImage(r, out);
}

void GraphInfo::getImage(int port, void* out)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->GetImage(out);
}

short GraphInfo::imageSize(int port, const MRect* r)
{
    const GraphLCD* lcd = portAt(port);
    // The constructor has filled ports, so front() is valid here.
    return (lcd ? lcd : &ports.front())->ImageSize(r);
}

short GraphInfo::imageSize(int port)
{
    const GraphLCD* lcd = portAt(port);
    return (lcd ? lcd : &ports.front())->ImageSize();
}

void GraphInfo::setDrawMode(int port, GraphLogic mode)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->SetMode(mode);
}

GraphLogic GraphInfo::drawMode(int port) const
{
    const GraphLCD* lcd = portAt(port);
    return lcd ? lcd->GetMode() : glOr;
}

void GraphInfo::setWindow(int port, const MRect* r)
{
    if (GraphLCD* lcd = portAt(port))
        lcd->SetWindow(r);
}

void GraphInfo::getWindow(int port, MRect* r) const
{
    // A bad port leaves the caller's rectangle unchanged.
    if (const GraphLCD* lcd = portAt(port))
        lcd->GetWindow(r);
}

GraphImageVell GraphInfo::portImage(int port) const
{
    const GraphLCD* lcd = portAt(port);
    return lcd ? lcd->Image() : GraphImageVell(0, 0);
}
