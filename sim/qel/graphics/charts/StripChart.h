#pragma once

#include <deque>

#include "graphics/charts/RTChart.h"

// The real-time chart of one variable over time. Each sample is (t, y),
// t in seconds. The chart keeps the samples of the last DataSize() seconds,
// shows the last `span` seconds of them as a line that scrolls to the left
// as samples arrive, labels its time axis in seconds or minutes relative to
// the newest sample, writes the newest value in the plot area's top-left
// corner, marks the times the program logged data with small arrows, and
// rescales its Y axis to the samples in view.
//
// The view can be frozen (Pause) and scrolled back and forward through the
// kept samples; it returns to the live view by itself once the samples
// reach the time the freeze ends. In the live view `end` is the newest
// sample's time; the X axis shows the window end - span .. end as
// axisStart .. axisEnd seconds relative to the newest sample.
class StripChart : public RTChart {
public:
    StripChart();
    ~StripChart() override;

    // Clears the chart and draws the frame, the labels, the samples in view,
    // the log marks and the newest value, in one update batch.
    void Paint() override;
    // The time labels: minutes when the axis starts before -119 or at 120
    // and later, else seconds.
    void _MakeXAxis() override;
    // Empties the chart (samples and marks) and redraws the frame with its
    // labels as they stood.
    void FlushData() override;
    // The X axis is time: nothing to set.
    void AutoScaleX(double inc, bool autoMin, bool autoMax, bool fixedDelta) override;
    // Stores the samples and, while live and drawn, shows them.
    void ShowData(double t, double y) override;
    void ShowData(const std::vector<double>& ts, const std::vector<double>& ys) override;
    // A log mark at t (the newest 50 are kept); y is not used. Repaints.
    void LogData(double t, double y) override;
    // Freezes the view until the samples reach the newest one's time plus
    // seconds; nothing is redrawn.
    void Pause(double seconds) override;
    // Back to the live view, repainted.
    void Resume() override;
    // Half a span back or forward (renewing a 15-second freeze), or live
    // for 0.
    void ScrollHoriz(int n) override;
    void ScrollVert(int n) override;

    // The seconds of samples kept; older ones go at once.
    void DataSize(double seconds);
    double DataSize() const;
    // The seconds shown (truncated to whole seconds); repaints when changed.
    void TimeRange(double seconds);

    // Rescales the Y axis to the samples in view; true when a limit moved.
    bool _ScaleY();
    // The newest value, replacing what was under its text.
    void ShowLatest();

    const TimeSeries& Series() const { return series; }
    const std::deque<double>& Marks() const { return marks; }
    int Span() const { return span; }
    double End() const { return end; }
    int AxisStart() const { return axisStart; }
    int AxisEnd() const { return axisEnd; }
    bool Paused() const { return paused; }
    double PauseUntil() const { return pauseUntil; }

private:
    // After samples were added: draws the window ending at the newest sample
    // unless frozen or not shown.
    void _PlotData();
    void _LinesAndMarks();
    void _ShowMarks();
    // The newest sample, or (0, 0) for an empty series.
    DPoint Newest() const;

    TimeSeries series;
    std::deque<double> marks;
    unsigned int markLimit = 50;
    int span = 60;
    double end = 0;
    int axisStart = -60;
    int axisEnd = 0;
    bool paused = false;
    double pauseUntil = 0;
};
