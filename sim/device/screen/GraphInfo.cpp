#include "device/screen/GraphInfo.h"

GraphInfo::GraphInfo(QObject* parent) : QObject(parent)
{
    GraphImageVell::registerMetaType();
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
    if (!p)
        return;
    active = port;
    if (shown)
        emit update(p->Image());
}

void GraphInfo::setGraphicsMode(bool on)
{
    shown = on;
    emit graphState(on);
    if (shown)
        emit update(ports[static_cast<size_t>(active)].Image());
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
    if (force)
        nesting = 0;
    if (nesting != 0)
        return;
    for (GraphLCD& p : ports) {
        if (!p.IsChanged())
            continue;
        const int number = static_cast<int>(&p - ports.data());
        emit update(number, p.Image());
        if (number == active)
            emit update(p.Image());
        p.ClearChanged();
    }
}

void GraphInfo::IHaveChanged(int port, const GraphImageVell& image)
{
    if (nesting != 0)
        return;
    if (port == active && shown)
        emit update(image);
    emit update(port, image);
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
    if (const GraphLCD* lcd = portAt(port))
        lcd->GetWindow(r);
}

GraphImageVell GraphInfo::portImage(int port) const
{
    const GraphLCD* lcd = portAt(port);
    return lcd ? lcd->Image() : GraphImageVell(0, 0);
}
