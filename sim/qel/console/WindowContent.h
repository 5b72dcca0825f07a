#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/AlphaManager.h"
#include "values/ScreenGeometry.h"

class IOPath;

// A saved rectangle of the text display: its characters and attributes, row
// by row from the top, each row from the left, so that the display can be put
// back later. Every dialog, menu, message box and list box saves what lies
// under it with one and restores it when it closes. Rectangles are absolute
// display cells; a right or bottom below 1 means the display's edge, a left or
// top below 1 the first column or row.
class WindowContent {
public:
    WindowContent();  // the whole display
    explicit WindowContent(const MRect* r);
    WindowContent(short left, short top, short right, short bottom);
    virtual ~WindowContent() = default;

    virtual void GetContent();
    virtual void GetContent(short left, short top, short right, short bottom);
    virtual void GetContent(const MRect* r);
    // Draws the saved bytes back into the rectangle as one screen update,
    // never more bytes than were saved.
    virtual void PutContent();

    void FillText(char c);
    void FillAttr(DispEnhance a);
    // The text bytes, all of them, written to / read from a path as binary;
    // reading replaces the text from its start, as far as the path gives.
    void WriteToPath(IOPath* p) const;
    void ReadFromPath(IOPath* p);
    void _Clear();

    const std::vector<uint8_t>& Text() const { return text_; }
    const std::vector<uint8_t>& Attributes() const { return attrs_; }
    const MRect& Rect() const { return rect_; }

protected:
    void Capture(const MRect& r);
    void Draw();

    std::vector<uint8_t> text_;
    std::vector<uint8_t> attrs_;
    MRect rect_;
};

// A saved region together with the console state (window, cursor, attribute,
// cursor type) taken at the same moment, put back after the bytes.
class WindowCS : public WindowContent {
public:
    WindowCS();
    explicit WindowCS(const MRect* r);
    WindowCS(short left, short top, short right, short bottom);

    void GetContent() override;
    void GetContent(short left, short top, short right, short bottom) override;
    void GetContent(const MRect* r) override;
    void PutContent() override;

    const WindowState& State() const { return state_; }

    // The text form of a saved display:
    // { { chars } { attrs } { rect } { window } { cursor } attribute cursortype }
    // with each byte as "%d ", rectangles top, left, bottom, right and the
    // cursor row, column.
    std::string TextForm() const;
    // Reads that form back. Each part replaces its field as it is read; a
    // missing part or a list shorter than its field needs ends the reading
    // with false, keeping what was read before.
    bool ReadTextForm(const std::string& form);

private:
    void TakeState();

    WindowState state_;
};
