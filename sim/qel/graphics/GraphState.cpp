/*
 * Copies a port's window, scale and mode out through its getters and back through its setters, so
 * Restore can be called repeatedly on one capture.
 */
#include "graphics/GraphState.h"

#include "graphics/TGraph.h"

GraphState::GraphState(TGraph* port) : port(port)
{
    Capture();
}

// Puts nothing back: the drawing code has to call Restore itself.
GraphState::~GraphState() = default;

void GraphState::Capture(TGraph* other)
{
    if (other)
        port = other;
    if (!port)
        return;
    mode = port->GMDGET();
    port->GSCGET(scale);
    port->GWIGET(window);
}

void GraphState::Restore()
{
    if (!port)
        return;
    port->GWINDOW(window);
    port->GSCALE(scale);
    port->GMODE(static_cast<GraphLogic>(mode));
}
