#pragma once

#include <memory>
#include <string>

#include "console/QelNameList.h"
#include "graphics/charts/RTChart.h"

class XML_Reader;
class XML_Writer;

// The definitions of one plot of a real-time graph: its axes (the bound
// variable, the limits, the increment and the scaling option) and the plot
// itself (shown or not, strip chart over time or XY chart, the seconds a
// strip chart shows and keeps, and the chart that draws it).

// One axis of a plot; a plain value, copied whole (the bound variable
// included).
//
// Scaling options (handed with inc to the chart axis's QuickSet):
//   0 fixed limits, 1 lower limit follows the data, 2 upper limit follows,
//   3 both follow with a fixed span, 4 both follow.
class RTAxisDef {
public:
    // Clamps the fields: min below max (a min above max becomes 0 and the
    // limits are not swapped; a max not above min becomes min + 1), inc at
    // most the span (else half of it), scale within 0..4.
    void RangeCheck();
    // The name of the scaling option ("Fixed Min & Max" for 0 and any value
    // outside 1..4).
    std::string ScaleDef() const;
    static std::string ScaleDef(int scale);
    // One line: the label in double quotes, then min, max, inc and scale.
    std::string Def() const;

    // The definition-file elements VAR, MIN, MAX, INC and SCALE; reading
    // leaves a missing element's field as it was and checks no range.
    void Write(XML_Writer& writer) const;
    void Read(XML_Reader& reader);
    // The text form "{ id min max inc scale }" (limits with three
    // significant digits); the flag is not used.
    std::string SValue(bool braces) const;
    // Reads the text form: the id (varChanged tells whether it differs from
    // the one held), the limits and the option. False when a value is
    // missing, the fields read so far keeping their new values; with all
    // five, RangeCheck.
    bool SetValue(const std::string& text);

    double min = 0;
    double max = 1;
    double inc = 1;
    int scale = 4;
    // Set where a different variable was chosen or parsed.
    bool varChanged = false;
    // The bound variable: its id in the name list, and the handle and the
    // label copied from the list each time the plot is bound.
    QelObj var;
};

// One plot. It is waiting for scaling (active, rescale set) after MakeChart
// or a rebinding, ready for data (OKForData) after ScaleMe, and inactive
// with no chart after Deactivate or a failed variable lookup. The plot owns
// its chart; the name list is not owned and must outlive every binding.
class RTChartInfo {
public:
    RTChartInfo();
    ~RTChartInfo();
    RTChartInfo(const RTChartInfo&) = delete;
    RTChartInfo& operator=(const RTChartInfo&) = delete;

    // A chart, active, and no rescaling pending.
    bool OKForData() const;
    // Inactive, and the chart (if any) goes; rescale keeps its value.
    void Deactivate();
    // The shown time at least 15 s, the kept time within 120..10000 s, then
    // both axes' RangeCheck (Y first).
    void RangeCheck();
    // A strip plot's shown time one step longer (n 1), shorter (-1) or n
    // seconds, within 15 and the chart's kept time; only when ready for
    // data.
    void ChangeTime(int n);
    // Rebinds the axes' variables by id from the list (null: the list
    // already held; a new list also marks the plot for rescaling). An id
    // missing from a non-empty list deactivates an active plot.
    void UpdateSources(QelNameList* list);
    // A new chart of the plot's kind, drawing disabled, marked for
    // rescaling; nothing for an inactive plot.
    void MakeChart();
    // Makes the chart ready for data (making it when there is none): times
    // or X limits, margins, Y limits, names and scaling options.
    void ScaleMe();

    // The definition-file elements: ACTIVE, and for an active plot STRIP,
    // SHOWTIME, SAVETIME, YAXIS and XAXIS. Reading leaves missing elements'
    // fields as they were, deletes an inactive plot's chart and binds the
    // variables again from the list held.
    void Write(XML_Writer& writer) const;
    void Read(XML_Reader& reader);
    // The text form "{ active strip shown kept {Y axis}{X axis} }"; the
    // flag is not used.
    std::string SValue(bool braces) const;
    // Reads the text form: an empty form makes the plot inactive; a
    // complete one rebuilds the chart when the kind or a variable changed,
    // binds the variables and rescales. The times are clamped last (the
    // chart keeps them as parsed). False for an active plot with fewer
    // than four values.
    bool SetValue(const std::string& text);

    RTChart* Chart() const { return chart.get(); }

    bool rescale = false;
    bool strip = true;
    bool active = false;
    bool edited = false;
    double showTime = 120;   // seconds a strip chart shows
    double saveTime = 600;   // seconds a strip chart keeps
    std::unique_ptr<RTChart> chart;
    RTAxisDef xAxis;   // a strip chart's X axis is time: only its variable counts
    RTAxisDef yAxis;
    QelNameList* names = nullptr;
};
