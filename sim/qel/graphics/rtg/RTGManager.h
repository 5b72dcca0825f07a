#pragma once

#include <array>
#include <string>
#include <vector>

#include "graphics/GSoftKeys.h"
#include "graphics/charts/RTChartInfo.h"
#include "values/QelPtr.h"

class IOPath;
class OSServices;
class StopPoll;
class QelNameList;
class RTChart;
class XML_Reader;
class XML_Writer;

// One real-time graph: up to three plots laid side by side on a graphics
// port, with a label written down the right-hand edge (the graph's key
// letter picked out) and a soft-key bar along the bottom. The graph is its
// own soft-key bar, drawn on its port, so a program can label and wait on
// its keys like any bar.
//
// A graph is unbound (no port, no key letter: it draws nothing and is not
// registered) or bound to a port 0..9 by the binding constructor or ReDo,
// which register it with the PC exchange (RTGRegistry) under that port.
// Bounds given to the port and the charts count rows upward from the bottom
// of the screen; the plot area runs from the top row (63) down to the bar
// (or the bottom row when the bar is hidden), and from column 0 to 232; the
// label column is 233 to 239.
//
// The graph owns its plots and their charts; the name list it binds its
// variables from is not owned. Language thread only.
class RTGManager : public GSoftKeys {
public:
    static constexpr int kNoPort = -1;
    static constexpr int kPlots = 3;

    // Made on the bar of the OS's port with nkeys keys, then bound (ReDo).
    RTGManager(OSServices* os, QelNameList* names, const std::string& path, const std::string& label, char key,
               int port, int nkeys);
    // Unbound, with five keys and default plots.
    RTGManager();
    ~RTGManager() override;

    // Binds or rebinds: the bar moves to the OS's port (none without an OS,
    // or outside 0 to 9) with nkeys keys; key,
    // label, folder and port are stored; the graph registers under the port
    // (leaving its old port's entry); the selection is cleared; the charts
    // move to the port; the plots take the list, are marked for rescaling
    // and bind their variables; the empty message and the label are drawn.
    void ReDo(OSServices* os, QelNameList* names, const std::string& path, const std::string& label, char key,
              int port, int nkeys);

    // ---- showing ----------------------------------------------------------
    // Lays the whole graph out afresh: rescales the marked plots (making
    // their charts), clears the plot area, places and paints the charts
    // (or the empty message), then the label. The port's drawing mode,
    // scale and window are given back.
    void Start();
    // Repaints the charts in one batch, serves the OS for 2 ms (none when
    // null) and shows the graph's port.
    virtual void Activate(OSServices* os);
    // Activate when the graph draws on that port.
    virtual bool ActivateIf(int port, OSServices* os);
    // Show or hide the bar, then lay the plots out again over the rows
    // gained or lost.
    void Paint() override;
    void Blank() override;

    // ---- data -------------------------------------------------------------
    // Every plot ready for data gets the current values of its variables.
    void ShowData();
    void LogData();
    // One reading for plot i (0..2; others do nothing) when it is ready.
    void ShowData(int plot, double x, double y);
    void LogData(int plot, double x, double y);
    // Vectors for the plots bound to these two variables (same storage);
    // clears the selection.
    void ShowData(const QelPtr& xvar, const QelPtr& yvar, const std::vector<double>& xs,
                  const std::vector<double>& ys);
    // Every chart discards its data.
    void Clear();

    // ---- view -------------------------------------------------------------
    virtual void Time(int n);
    virtual void ScrollHoriz(int n);
    virtual void ScrollVert(int n);
    virtual void SelectRight();
    virtual void SelectLeft();
    virtual void SelectOff();

    // ---- definition -------------------------------------------------------
    // Replaces plot i's definition (0..2; others do nothing) and lays the
    // graph out; no range check.
    void Define(int plot, bool active, bool strip, int show, int save, const RTAxisDef& x, const RTAxisDef& y);
    void UpdateSources(QelNameList* names);

    // ---- queries ----------------------------------------------------------
    // Plots active with a chart; active plots; the chart of the n-th of the
    // former (null past the last).
    int Count() const;
    int _ActiveCount() const;
    RTChart* _Chart(int n) const;
    // The names of the active plots, ", " between them: the Y label of a
    // strip plot, "Y-X" of an XY plot.
    std::string FName() const;
    // "K: names", or "K: no plots".
    std::string State() const;

    // ---- text form and files (RTGDefinition.cpp) --------------------------
    // "{ "title"{plot 1}{plot 2}{plot 3} }"; the flag is not used.
    std::string SValue(bool braces) const;
    // Reads the text form and lays the graph out; false (with the partial
    // changes made up to there) for a text the graph does not take.
    bool SetValue(const std::string& text);
    // One GRAPH element.
    void Write(XML_Writer& writer) const;
    std::string WriteString(bool indent) const;
    // Takes the first GRAPH element of the reader's range; false when there
    // is none. Nothing is laid out.
    bool Read(XML_Reader& reader);
    // The same from a path's read position, read once (XML_Reader), the
    // poll stepped as it goes.
    bool Read(IOPath* path, StopPoll& poll);
    bool Read(const char* text);
    // The store and read dialogs of the OS: true when a file was written or
    // read.
    bool Write(OSServices* os);
    bool Read(OSServices* os);

    // ---- editor (RTGEditor.cpp) ---------------------------------------------
    // The interactive graph editor, whose Read and Write ask through the
    // OS's file dialog; true when the definition changed.
    bool Edit(OSServices* os);

    // ---- fields -----------------------------------------------------------
    int PortNumber() const { return port; }
    bool Bound() const { return Port() != nullptr; }
    char Key() const { return key; }
    const std::string& Title() const { return title; }
    // A title is refused (false, title kept) when it holds a double quote or
    // a '<': the definition file and the text form could not carry it.
    bool SetTitle(const std::string& text);
    static bool TitleAllowed(const std::string& text);
    const std::string& Label() const { return label; }
    const std::string& Path() const { return path; }
    void SetPath(const std::string& folder) { path = folder; }
    int Selected() const { return selected; }
    RTChartInfo& Plot(int i) { return plots[static_cast<size_t>(i)]; }
    const RTChartInfo& Plot(int i) const { return plots[static_cast<size_t>(i)]; }
    // The name list the plots bind from, or null when they hold none or it
    // is gone.
    QelNameList* Names() const;

private:
    void _ScaleCharts();
    void _EmptyMessage();
    void _LabelGraph();
    void _SelectChange(int step);
    // Opens and closes the port's update bracket (nothing when unbound).
    void _Begin();
    void _End();

    int port = kNoPort;
    std::array<RTChartInfo, kPlots> plots;
    char key = 0;
    std::string title;
    int selected = 0;
    std::string label;
    std::string path;
};
