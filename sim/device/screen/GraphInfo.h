#pragma once

#include <QObject>

#include <array>
#include <mutex>
#include <optional>
#include <vector>

#include "values/ScreenGeometry.h"
#include "device/screen/GraphLCD.h"
#include "device/screen/GraphLogic.h"
#include "lcd/image/GraphImageVell.h"

// The model of the graphics LCD: ten independent ports of 240 x 64 one-bit
// pixels, of which one is shown, and whether the graphics layer is shown at
// all. It is created with the thread object but drawn on only by the language
// thread, so its pixels take no lock: what reaches the desktop side are copies
// of the port images, handed over as below.
//
// Changes are published at once unless an update batch is open; the batch's
// outer end publishes every port drawn on since the last completed batch.
// Per-port operations ignore a port number outside 0 to 9, except where noted.
//
// Published from the thread the model lives on, the images go out at once.
// From any other thread (the language thread, the model living on the
// desktop's), each port's newest image waits for the desktop side, which
// takes what waits with one queued call: a new image replaces one not yet
// taken, and a call is queued only when none is, so that a program drawing
// faster than the desktop shows never piles up images it will not see.
class GraphInfo : public QObject {
    Q_OBJECT

public:
    explicit GraphInfo(QObject* parent = nullptr);
    ~GraphInfo() override;

    static constexpr short theWidth() { return GraphImageVell::lcdWidth; }
    static constexpr short theHeight() { return GraphImageVell::lcdHeight; }
    static constexpr int numPorts() { return 10; }

    int activePort() const { return active; }
    // Makes a port the shown one; publishes it when the graphics layer is shown.
    void setActivePort(int port);
    bool graphicsMode() const { return shown; }
    // Shows or hides the graphics layer; publishes the active port when shown.
    void setGraphicsMode(bool on);

    void beginUpdate();
    // Closes one batch, or every open batch when force is set.
    void endUpdate(bool force);

    short getPixel(int port, MPoint* p);   // 0 for a bad port
    void putPixel(int port, MPoint* p);
    void drawLine(int port, const MPoint* from, const MPoint* to);
    void drawLines(int port, const MPoint* ends, size_t count);
    void drawIcon(int port, const MPoint* topLeft, long glyph);
    void fillRect(int port, const MRect* r);
    void frameRect(int port, const MRect* r);
    void moveRect(int port, const MRect* r, short dx, short dy);
    void putImage(int port, const MRect* r, const void* bytes);
    void putImage(int port, const void* bytes);
    void getImage(int port, const MRect* r, void* out);
    void getImage(int port, void* out);
    // Packed sizes; a bad port number is answered for port 0.
    short imageSize(int port, const MRect* r);
    short imageSize(int port);
    void setDrawMode(int port, GraphLogic mode);
    GraphLogic drawMode(int port) const;   // glOr for a bad port
    void setWindow(int port, const MRect* r);
    void getWindow(int port, MRect* r) const;

    // A copy of a port's pixels (an empty image for a bad port).
    GraphImageVell portImage(int port) const;

    // The publishing step of a port that changed.
    void IHaveChanged(int port, const GraphImageVell& image);

signals:
    // The shown image changed.
    void update(const GraphImageVell& image);
    // A port's image changed.
    void update(int port, const GraphImageVell& image);
    // The graphics layer was shown or hidden.
    void graphState(bool shown);

private:
    GraphLCD* portAt(int port);
    const GraphLCD* portAt(int port) const;
    // Sends one port's image (port -1: the shown image alone), at once or
    // through the images waiting for the desktop side.
    void publish(int port, const GraphImageVell& image, bool shown);
    // On the model's thread: emits what waits.
    void handOver();

    // The images waiting for the desktop side, newest of each port, and the
    // newest shown image; whether a hand-over call is queued.
    struct Waiting {
        std::array<std::optional<GraphImageVell>, 10> ports;
        std::optional<GraphImageVell> shown;
        bool called = false;
    };
    std::mutex waitingLock;
    Waiting waiting;

    bool shown = false;
    std::vector<GraphLCD> ports;
    int active = 0;
    int nesting = 0;
};
