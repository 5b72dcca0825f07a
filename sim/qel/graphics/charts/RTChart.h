#pragma once

#include <string>
#include <vector>

#include "graphics/charts/JChart.h"

// The real-time chart: a chart that labels its axes from their limits and
// from the names of the plotted variables, marks itself when selected, and
// takes data through the operations below, which the real-time graph feeds
// it with. The strip chart and the XY chart implement them.
//
// The labelled frame shows the X limits at the two ends of the bottom line
// with the X name in its middle, the Y limits along the left line, and the
// Y name above the top line at the left; a selected chart has the band
// above its plot area (which holds the Y name) inverted.
class RTChart : public JChart {
public:
    // Increment 1 and fixed limits on both scale axes.
    RTChart();
    ~RTChart() override;

    // Stores the mark, then repaints.
    void Select(bool on) override;
    // The frame, then the selection band when selected.
    void DrawAxes() override;

    // The labels of the bottom axis (X limits and name), of the left axis
    // (Y limits) and of the top axis (Y name); all four lines are drawn.
    virtual void _MakeXAxis();
    virtual void _MakeYAxis();
    virtual void _MakeTopRight();

    // ---- data operations ------------------------------------------------
    // Discards all data, leaving an empty chart on the screen.
    virtual void FlushData() = 0;
    // The X (bottom axis) and Y (left axis) limits; no check, no redraw.
    virtual void XLimits(double min, double max);
    virtual void YLimits(double min, double max);
    // How the X and Y limits follow the data (Axis::AutoScale).
    virtual void AutoScaleX(double inc, bool autoMin, bool autoMax, bool fixedDelta);
    virtual void AutoScaleY(double inc, bool autoMin, bool autoMax, bool fixedDelta);
    // A new sample, a batch of samples, and a sample the program logs.
    virtual void ShowData(double x, double y) = 0;
    virtual void ShowData(const std::vector<double>& xs, const std::vector<double>& ys) = 0;
    virtual void LogData(double x, double y) = 0;
    // Freezing and releasing the view; scrolling it back (n < 0), forward
    // (n > 0) or to the live view (0).
    virtual void Pause(double seconds) = 0;
    virtual void Resume() = 0;
    virtual void ScrollHoriz(int n) = 0;
    virtual void ScrollVert(int n) = 0;

    const std::string& XName() const { return xName; }
    const std::string& YName() const { return yName; }
    void SetXName(const std::string& name) { xName = name; }
    void SetYName(const std::string& name) { yName = name; }

protected:
    // A limit or value printed with one of the chart's formats (checked as
    // a program's format would be; a refused one prints as "%g").
    static std::string Formatted(const std::string& format, double value);

    std::string xFormat = "%g";
    std::string yFormat = "%g";
    std::string valueFormat = "%8.4g";
    std::string xName;
    std::string yName;
};
