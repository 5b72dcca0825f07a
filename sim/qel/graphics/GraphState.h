#pragma once

#include "values/ScreenGeometry.h"
#include "graphics/DRect.h"

class TGraph;

// A port's drawing mode, user scale and window, saved so that code drawing
// on a port (a soft-key bar, a dialog, a chart) can give the program its
// set-up back. The pen, the scroll steps, the label origin and direction and
// the text-over-graphics mode are not saved. Lives on the drawing code's
// stack; a null port saves and restores nothing.
class GraphState {
public:
    explicit GraphState(TGraph* port);
    ~GraphState();
    GraphState(const GraphState&) = delete;
    GraphState& operator=(const GraphState&) = delete;

    // Takes the state again, from the given port when it is not null.
    void Capture(TGraph* port = nullptr);
    // Puts back the window, the scale and the mode, in that order; the pen
    // ends at the window's bottom-left pixel.
    void Restore();

private:
    TGraph* port;
    int mode = 0;
    DRect scale;
    MRect window;   // rows counted upward, as GWIGET gives it
};
