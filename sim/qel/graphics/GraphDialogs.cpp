/*
 * Places framed boxes on a port and runs a list chooser inside one. Locating a box derives its
 * text area from its bounds; painting draws the frame in the bounds, then the list narrows the
 * port to the text area for its lines and mark. The chooser's loop wipes the mark, applies a key
 * and draws the mark again, so the position may only change while the mark is off. The program's
 * port set-up is held for the whole run and returned at the end.
 */
#include "graphics/GraphDialogs.h"

#include <utility>

#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "graphics/GraphState.h"
#include "graphics/TGraph.h"
#include "values/JStrings.h"

namespace {

constexpr int kLineHeight = 6;

}  // namespace

// ---- GObject -----------------------------------------------------------------------

GObject::~GObject() = default;

void GObject::Locate(TGraph* graph)
{
    port = graph;
}

void GObject::Locate(TGraph* graph, int left, int top, int right, int bottom)
{
    // This call is virtual: for a _GDialog it reaches the override that also renews the text area.
    Locate(left, top, right, bottom);
    port = graph;
}

void GObject::Locate(TGraph* graph, const MRect& r)
{
    Locate(r);
    port = graph;
}

void GObject::Locate(const MRect& r)
{
    bounds = r;
}

void GObject::Locate(int left, int top, int right, int bottom)
{
    SetMRect(&bounds, static_cast<short>(left), static_cast<short>(top), static_cast<short>(right),
             static_cast<short>(bottom));
}

void GObject::Clear()
{
    if (!port)
        return;
    port->GWINDOW(bounds);
    port->GSCALE(bounds);
    port->GCLEAR();
}

void GObject::_Inset(MRect& r, int n)
{
    // With top > bottom, inward means lowering top and raising bottom: left 10, top 50, right 100,
    // bottom 10 inset by 6 gives 16, 44, 94, 16.
    r.left = static_cast<short>(r.left + n);
    r.top = static_cast<short>(r.top - n);
    r.right = static_cast<short>(r.right - n);
    r.bottom = static_cast<short>(r.bottom + n);
}

// ---- _GDialog ----------------------------------------------------------------------

_GDialog::_GDialog(std::string title) : title(std::move(title)) {}

_GDialog::~_GDialog() = default;

void _GDialog::Locate(TGraph* graph)
{
    // The bounds stay as they are, so the text area needs no renewal.
    GObject::Locate(graph);
}

void _GDialog::Locate(TGraph* graph, int left, int top, int right, int bottom)
{
    GObject::Locate(graph, left, top, right, bottom);
    _UpdateTextRect();
}

void _GDialog::Locate(TGraph* graph, const MRect& r)
{
    GObject::Locate(graph, r);
    _UpdateTextRect();
}

void _GDialog::Locate(const MRect& r)
{
    GObject::Locate(r);
    _UpdateTextRect();
}

void _GDialog::Locate(int left, int top, int right, int bottom)
{
    GObject::Locate(left, top, right, bottom);
    _UpdateTextRect();
}

void _GDialog::_UpdateTextRect()
{
    // Starts from the bounds each time, so running it twice for one Locate does not inset twice.
    textRect = bounds;
    _Inset(textRect, 6);
}

void _GDialog::Paint()
{
    if (!port)
        return;
    GraphState saved(port);
    port->GWINDOW(bounds);
    port->GSCALE(bounds);
    port->GCLEAR();
    port->GMODE(glReplace);   // a glyph's blank pixels clear the frame under the title
    MRect frame = bounds;
    _Inset(frame, 2);
    port->GBOX(1, frame);
    _Inset(frame, 2);
    port->GBOX(1, frame);
    port->GLORG(4);
    // With bounds top at 50 the text area's top is 44, so the title stands on row 45 and reaches
    // row 49, across both frame lines at 48 and 46.
    port->GMOVE((textRect.left + textRect.right) / 2, textRect.top + 1);
    port->GLABEL(title.c_str(), 0, 0);
    saved.Restore();
}

// ---- GListBox ----------------------------------------------------------------------

GListBox::GListBox(std::string title, JStrings* list, int first, int current)
    : _GDialog(std::move(title)), list(list), first(first), current(current)
{
}

GListBox::~GListBox() = default;

int GListBox::Count() const
{
    // A null list counts as empty, which keeps the paint loop from reading it.
    return list ? static_cast<int>(list->Count()) : 0;
}

void GListBox::Paint()
{
    // The base paint ends by restoring the port, so the text window must be set after it.
    // _PaintText leaves that window and scale in place, and _Highlight draws in them.
    _GDialog::Paint();
    _PaintText();
}

void GListBox::_Scale()
{
    port->GWINDOW(textRect);
    port->GSCALE(textRect);
}

void GListBox::_PaintText()
{
    if (!port)
        return;
    _Scale();
    int y = textRect.top - 1;
    int i = first;
    visible = 0;
    port->GCLEAR();
    port->GLORG(3);
    port->GMODE(glReplace);
    // With a text area from 44 down to 16, lines start at rows 43, 37, 31, 25 and 19.
    while (i < Count() && textRect.bottom < y) {
        port->GMOVE(textRect.left + 1, y);
        port->GLABEL(list->Strings(static_cast<uint32_t>(i)).c_str(), 0, 0);
        y -= kLineHeight;
        ++i;
        // A line counts as visible only if the next start row is still above the bottom edge. In
        // the example the line at 19 is drawn but not counted, since 13 is below 16, so visible is
        // 4.
        if (textRect.bottom < y)
            ++visible;
    }
}

void GListBox::_Highlight()
{
    // The band reaches one pixel beyond the text on both sides: the third line of a text area
    // topped at 44 has its glyphs in rows 31 to 27 and its band from 32 to 26.
    const int a = textRect.top - (current - first) * kLineHeight;
    const MRect band{static_cast<short>(a), textRect.left, static_cast<short>(a - kLineHeight), textRect.right};
    port->GMODE(glXor);
    port->GBOX(2, band);
    port->GMODE(glReplace);
}

void GListBox::UpArrow()
{
    if (current <= 0)
        return;
    --current;
    if (current < first) {
        first = current;
        _PaintText();
    }
}

void GListBox::DnArrow()
{
    if (current >= Count() - 1)
        return;
    ++current;
    if (current - first >= visible) {
        ++first;
        _PaintText();
    }
}

short GListBox::Execute()
{
    // A missing port gives the same result as Escape, without waiting for a key.
    if (!port)
        return 0;
    GraphState saved(port);
    port->BeginUpdate();
    Paint();
    _Highlight();
    port->EndUpdate(true);

    short result = -1;
    while (result < 0) {
        // No batch is open during the wait, so the drawing of the previous key is already closed
        // off.
        const short key = GetKey(0, false);
        // Every batch opened here is closed, whatever the key.
        port->BeginUpdate();
        // The mark must go before the arrows run, because its band is computed from current and
        // first; inverting after the move would leave the old band behind. Other keys invert twice
        // and change nothing.
        _Highlight();
        if (key == KeyCode::Enter)
            result = 1;
        else if (key == KeyCode::Escape)
            result = 0;
        else if (key == MakeKeyCode(KeyNumber::Up))
            UpArrow();
        else if (key == MakeKeyCode(KeyNumber::Down))
            DnArrow();
        _Highlight();
        port->EndUpdate(false);
    }

    // Takes the mark off while the text window is still set.
    _Highlight();
    saved.Restore();
    return result;
}
