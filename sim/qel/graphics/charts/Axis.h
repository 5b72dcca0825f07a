#pragma once

#include <memory>
#include <string>
#include <vector>

class TGraph;

// The axes of a chart: one on each side of its plot area. An axis keeps the
// scaling of one chart coordinate (its limits, an increment and which limits
// follow the data) and a list of labels, each a tick mark with a text, that
// it draws along its line.
//
// Axes draw in pixels: when a chart draws them, the port's user units are
// screen pixels with rows counted upward, so every placement value below is
// a pixel column or a pixel row counted upward. Language thread only.

// The limits of an axis and how they follow the data.
struct ScalingInfo {
    double max = 1;
    double min = 0;
    double inc = 1;           // the step by which a following limit moves
    bool autoMin = false;     // the lower limit follows the data
    bool autoMax = false;     // the upper limit follows the data
    bool fixedDelta = false;  // both limits move together, keeping the span
};

// One tick mark and its text (drawn in the icon font; may be empty).
// tickIn reaches into the plot area and tickOut away from it (the right
// axis swaps the two); labelOffset is the distance in pixels from the axis
// line to the text's anchor.
struct AxisLabel {
    AxisLabel(double value, const char* text, int tickIn, int tickOut, int labelOffset);

    int tickIn;
    int tickOut;
    double value;   // position along the axis, in the axis' units
    std::string text;
    int labelOffset;
};

// Placement values of the last Draw:
//   vertical axes:   pos1 the line's column, pos2 the row of min, pos3 the row of max
//   horizontal axes: pos1 the column of min, pos2 the line's row, pos3 the column of max
class Axis {
public:
    Axis() = default;
    virtual ~Axis();
    Axis(const Axis&) = delete;
    Axis& operator=(const Axis&) = delete;

    // Stores the placement values and draws the axis on the port.
    virtual void Draw(TGraph* port, int pos1, int pos2, int pos3);
    // Moves the limits that follow the data so that lo..hi shows, always by
    // whole increments; a following limit also shrinks back toward the data.
    // True when a limit changed.
    virtual bool Rescale(double lo, double hi);
    // Sets the increment and the flags. A zero increment turns the
    // following off for good; a fixed span makes both limits follow.
    virtual void AutoScale(double inc, bool autoMin, bool autoMax, bool fixedDelta);
    // The increment and the flags of a scaling option:
    //   1 lower limit follows, 2 upper limit follows, 3 both follow with a
    //   fixed span, 4 both follow; 0 and every other value: fixed limits.
    virtual void QuickSet(double inc, int option);

    void ClearLabels();
    void AddLabel(double value, const char* text, int tickIn, int tickOut, int labelOffset);
    // The i-th label (from 0), or null past the last.
    const AxisLabel* Label(unsigned i) const;
    size_t LabelCount() const { return labels.size(); }

    int Pos1() const { return pos1; }
    int Pos2() const { return pos2; }
    int Pos3() const { return pos3; }

    ScalingInfo scaling;
    bool drawLine = false;

protected:
    // Where a label lies along the axis, from the start placement s (the
    // row or column of min) to pos3 (that of max).
    double LabelPosition(const AxisLabel& label, int s) const;
    // Where a text centred at c must be centred to lie within start..end
    // (its width from the port, 5 pixels per character); a text longer than
    // the axis ends on end.
    static int KeepWithin(TGraph* port, const char* text, int c, int start, int end);

    std::vector<std::unique_ptr<AxisLabel>> labels;
    int pos1 = 0;
    int pos2 = 0;
    int pos3 = 0;
};

// Left and right axes: the line from (pos1, pos2) to (pos1, pos3).
class VertAxis : public Axis {
public:
    void Draw(TGraph* port, int pos1, int pos2, int pos3) override;
};

// Texts run upward, right edge on the anchor column, kept within the
// axis' rows.
class LeftAxis : public VertAxis {
public:
    void Draw(TGraph* port, int pos1, int pos2, int pos3) override;
    // The centre row at which a text centred at y lies within the axis.
    int _LabelY(TGraph* port, const char* text, int y) const;
};

// Texts start at their anchor, vertically centred; they are not kept
// within the axis.
class RightAxis : public VertAxis {
public:
    void Draw(TGraph* port, int pos1, int pos2, int pos3) override;
};

// Bottom and top axes: the line from (pos1, pos2) to (pos3, pos2).
class HorizAxis : public Axis {
public:
    void Draw(TGraph* port, int pos1, int pos2, int pos3) override;
    // The centre column at which a text centred at x lies within the axis.
    int _LabelX(TGraph* port, const char* text, int x) const;
};

// Texts stand above their anchor, centred on it.
class TopAxis : public HorizAxis {
public:
    void Draw(TGraph* port, int pos1, int pos2, int pos3) override;
};

// Texts hang below their anchor, centred on it.
class BottomAxis : public HorizAxis {
public:
    void Draw(TGraph* port, int pos1, int pos2, int pos3) override;
};
