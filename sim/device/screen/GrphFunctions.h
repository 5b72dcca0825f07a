#pragma once

#include <cstddef>

#include "values/ScreenGeometry.h"
#include "device/screen/GraphLogic.h"

// The graphics functions of the device's OS layer: the instrument software's
// only way to the graphics screen (GraphInfo) and, for the layer switch and
// update batches, the text screen (TextInfo) of the thread object
// (TheQELThread). Language thread only.
//
// Ports are numbered 0 to 9; a per-port function passes its arguments
// unchanged to the graphics screen, which ignores other port numbers (the
// image sizes answer for port 0 instead). Points and rectangles are 0-based
// pixels relative to the port's window; image blocks are in the packed form
// of GraphImageVell. Null pointers are ignored. Without a thread object the
// functions draw nothing and give the start values.

short GrphHeight();
short GrphWidth();
int GrphNumPorts();

int GrphActivePort();
void GrphActivePort(int port);

// The text-over-graphics combine mode: only stored and given back (start
// value glOr); the port argument plays no part.
GraphLogic GrphGetGTMode(int port);
void GrphSetGTMode(int port, GraphLogic mode);

short GrphGetPixel(int port, MPoint* point);   // 255 on, 0 off or a bad port
void GrphPutPixel(int port, MPoint* point);    // on, whatever the mode
void GrphDrawLine(int port, const MPoint* from, const MPoint* to);
// The lines from ends[2i] to ends[2i + 1], i below count, in turn: as many
// GrphDrawLine calls would draw them.
void GrphDrawLines(int port, const MPoint* ends, size_t count);
void GrphDrawIcon(int port, const MPoint* topLeft, long glyph);
void GrphFillRect(int port, const MRect* rect);
void GrphFrameRect(int port, const MRect* rect);
// Moves a block; the rows and columns it leaves are turned off.
void GrphMoveRect(int port, const MRect* rect, short dx, short dy);

short GrphImageSize(int port, const MRect* rect);
short GrphImageSize(int port);   // the whole screen: 1920
void GrphGetImage(int port, const MRect* rect, void* out);
void GrphGetImage(int port, void* out);
void GrphPutImage(int port, const MRect* rect, const void* bytes);
void GrphPutImage(int port, const void* bytes);   // changes only the window

void GrphSetDrawMode(int port, GraphLogic mode);
GraphLogic GrphGetDrawMode(int port);   // glOr for a bad port
// Stored as given: the caller clips the window to the screen.
void GrphSetWindow(int port, const MRect* rect);
void GrphGetWindow(int port, MRect* rect);

// Shows (nonzero) or hides (0) the graphics layer; reads back 1 or 0.
void GrphSetGraphicsMode(short flag);
short GrphGetGraphicsMode();
// Shows (nonzero) or hides (0) the text layer; reads back 1 or 0.
void GrphSetTextMode(short flag);
short GrphGetTextMode();

// Update batches of both screens together: nothing is published until the
// outer end; force closes every open batch.
void GrphBeginUpdate();
void GrphEndUpdate(bool force);
