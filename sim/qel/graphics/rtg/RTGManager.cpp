/*
 * Ties up to three plots to one graphics port, lays their charts out side by side, and passes
 * readings, scrolling and selection on to them. Binding stores the port and registers the graph
 * under it; Start then scales the plots, shares out the width and paints. Readings reach a chart
 * only when its plot reports itself ready, and each batch is drawn inside the port's update
 * bracket. The selection is a number shared by the view calls: 0 means every plot, 1 to 3 a single
 * one. Much of the drawing code returns early when the graph has no port.
 */
#include "graphics/rtg/RTGManager.h"

#include "console/QelNameList.h"
#include "device/screen/GrphFunctions.h"
#include "graphics/DispManager.h"
#include "graphics/GraphState.h"
#include "graphics/TGraph.h"
#include "graphics/charts/RTChart.h"
#include "graphics/rtg/RTGRegistry.h"
#include "osapi/OSServices.h"

namespace {

constexpr const char* kEmptyMessage = "NO GRAPHS DEFINED";
// The label column's width and the height of one label cell, in pixels.
constexpr int kLabelColumn = 7;
constexpr int kCell = 7;

int Width()
{
    return GrphWidth();
}

// The screen's top row: rectangles count rows upward, so the top edge of
// anything that reaches the top of the screen is its last row, not its
// height.
int TopRow()
{
    return GrphHeight() - 1;
}

}  // namespace

RTGManager::RTGManager(OSServices* os, QelNameList* names, const std::string& folder, const std::string& text,
                       char letter, int number, int nkeys)
    : GSoftKeys(GraphPort(os, number), nkeys, false, false, true)
{
    // The members already have their defaults here, so ReDo finds the port still at kNoPort and
    // runs as it would for a later rebinding.
    ReDo(os, names, folder, text, letter, number, nkeys);
}

RTGManager::RTGManager() : GSoftKeys(nullptr, 5, false, false, true) {}

RTGManager::~RTGManager()
{
    // The exchange must not reach the graph once it is gone.
    RTGRegistry::Unregister(port, this);
}

QelNameList* RTGManager::Names() const
{
    // The first plot with a live list answers for the graph. The live test keeps a pointer to a
    // freed list from being handed out.
    for (const RTChartInfo& plot : plots)
        if (plot.names && QelNameList::IsLive(static_cast<const ComplexObject*>(plot.names)))
            return plot.names;
    return nullptr;
}

bool RTGManager::TitleAllowed(const std::string& text)
{
    return text.find_first_of("\"<") == std::string::npos;
}

bool RTGManager::SetTitle(const std::string& text)
{
    if (!TitleAllowed(text))
        return false;
    title = text;
    return true;
}

// ---- binding -----------------------------------------------------------------------------

void RTGManager::ReDo(OSServices* os, QelNameList* names, const std::string& folder, const std::string& text,
                      char letter, int number, int nkeys)
{
    Redirect(GraphPort(os, number));
    NumKeys(nkeys);
    // Kept so that the old entry can be given up once the new number is stored. Moving from port 2
    // to 5 unregisters at 2 and registers at 5; rebinding to 2 only registers again.
    const int before = port;
    key = letter;
    label = text;
    path = folder;
    port = number;
    if (before != port)
        RTGRegistry::Unregister(before, this);
    RTGRegistry::Register(port, this);
    selected = 0;
    // Charts that exist still refer to the former port and have to be moved; a plot without a
    // chart gets its port when Start places it.
    for (RTChartInfo& plot : plots)
        if (plot.chart)
            plot.chart->Locate(Port());
    UpdateSources(names);
    _EmptyMessage();
    _LabelGraph();
}

void RTGManager::UpdateSources(QelNameList* names)
{
    for (RTChartInfo& plot : plots)
        plot.UpdateSources(names);
}

// ---- layout --------------------------------------------------------------------------------

void RTGManager::_ScaleCharts()
{
    for (RTChartInfo& plot : plots)
        plot.ScaleMe();
}

void RTGManager::Start()
{
    TGraph* window = Port();
    if (!window)
        return;
    // Taken before the first drawing call, because setting up the window and painting the charts
    // change the port's state; Restore at the end gives it back.
    GraphState saved(window);
    // Has to come before Count: scaling can make charts, and only plots with a chart are given a
    // share of the area.
    _ScaleCharts();
    const int bottom = Visible() ? Height() : 0;
    const int right = Width() - 8;
    const int top = TopRow();
    window->GINIT();
    window->GWINDOW(MakeMRect(0, short(top), short(right), short(bottom)));
    window->GCLEAR();
    const int n = Count();
    if (n == 0) {
        _EmptyMessage();
    } else {
        // Equal shares of the area, truncated; the last chart takes what
        // is left up to the label column.
        const int share = right / n;
        int left = 0;
        // For three charts and a right edge of 232 the share is 77, so the right edges fall at 77,
        // 154 and 232 and the left ones at 0, 78 and 155.
        for (int i = 0; i < n; ++i) {
            const int edge = i + 1 == n ? right : share * (i + 1);
            // Not tested for null: Count and _Chart apply the same test to a plot, so each index
            // below the count has a chart. Change both together.
            RTChart* chart = _Chart(i);
            chart->Locate(Port(), MakeMRect(short(left), short(top), short(edge), short(bottom)));
            chart->Paint();
            // One column further on, so that neighbouring charts do not share an edge.
            left = edge + 1;
        }
    }
    _LabelGraph();
    saved.Restore();
}

void RTGManager::_EmptyMessage()
{
    TGraph* window = Port();
    if (!window)
        return;
    window->GMOVE(120, 32);
    window->GLORG(5);
    window->GLABEL(kEmptyMessage, 0, 0);
}

void RTGManager::_LabelGraph()
{
    TGraph* window = Port();
    if (!window || label.empty())
        return;
    const int w = Width();
    const int top = TopRow();
    const int bottom = Visible() ? Height() : 0;
    window->GINIT();
    window->GMODE(glReplace);
    window->GBOX(0, DRect(w - kLabelColumn, top, w - 1, bottom));
    size_t picked = 0;
    // Finds the key letter while drawing. The last match wins, and a label without the letter
    // leaves the first cell picked.
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == key)
            picked = i;
        // Characters below the bottom edge are not seen; drawing stops there.
        const long row = long(top) - long(kCell) * long(i) - 3;
        // With a top row of 63 the first character sits at row 60 and the tenth at -3, which is
        // still drawn; the eleventh, at -10, is not. The loop goes on all the same, so the key
        // letter is looked for in the whole label.
        if (row < -3)
            continue;
        window->GMOVE(w - 3, double(row));
        window->DoDrawChar(label[i], 0);
    }
    // The picked cell is marked in XOR mode, which works on the pixels already there, so the
    // characters must be drawn first. For the third character under a top row of 63 the box runs
    // from row 49 down to 43.
    const double cellTop = double(top) - double(kCell) * double(picked);
    window->GMODE(glXor);
    window->GBOX(2, DRect(w - 6, cellTop, w - 1, cellTop - (kCell - 1)));
    window->GMODE(glReplace);
}

void RTGManager::Paint()
{
    // The bar changes first because Start asks whether it is visible to find the bottom of the
    // plot area. Blank follows the same order.
    SoftKeys::Paint();
    Start();
}

void RTGManager::Blank()
{
    SoftKeys::Blank();
    Start();
}

void RTGManager::Activate(OSServices* os)
{
    // The charts repaint inside one screen update, so they appear together; the port is brought up
    // only after that.
    GrphBeginUpdate();
    for (RTChartInfo& plot : plots)
        if (plot.active && plot.chart)
            plot.chart->Paint();
    GrphEndUpdate(true);
    if (os)
        os->HookOS_SE(2);
    if (Port())
        GrphActivePort(port);
}

bool RTGManager::ActivateIf(int number, OSServices* os)
{
    // The port test also stops an unbound graph, whose number is kNoPort, from answering to that
    // number.
    if (!Port() || number != port)
        return false;
    Activate(os);
    return true;
}

// ---- data ------------------------------------------------------------------------------------

void RTGManager::_Begin()
{
    if (TGraph* window = Port())
        window->BeginUpdate();
}

void RTGManager::_End()
{
    if (TGraph* window = Port())
        window->EndUpdate(false);
}

void RTGManager::ShowData()
{
    for (int i = 0; i < kPlots; ++i) {
        const RTChartInfo& plot = plots[size_t(i)];
        // Readiness is tested here although the overload tests it again, because the variables'
        // values are read before the call.
        if (plot.OKForData())
            ShowData(i, plot.xAxis.var.object.DValue(), plot.yAxis.var.object.DValue());
    }
}

void RTGManager::LogData()
{
    for (int i = 0; i < kPlots; ++i) {
        const RTChartInfo& plot = plots[size_t(i)];
        if (plot.OKForData())
            LogData(i, plot.xAxis.var.object.DValue(), plot.yAxis.var.object.DValue());
    }
}

void RTGManager::ShowData(int i, double x, double y)
{
    // The range test stands first so that a bad index never reaches the array. The chart is then
    // used on the strength of OKForData alone.
    if (i < 0 || i >= kPlots || !plots[size_t(i)].OKForData())
        return;
    _Begin();
    plots[size_t(i)].chart->ShowData(x, y);
    _End();
}

void RTGManager::LogData(int i, double x, double y)
{
    if (i < 0 || i >= kPlots || !plots[size_t(i)].OKForData())
        return;
    _Begin();
    plots[size_t(i)].chart->LogData(x, y);
    _End();
}

void RTGManager::ShowData(const QelPtr& xvar, const QelPtr& yvar, const std::vector<double>& xs,
                          const std::vector<double>& ys)
{
    _Begin();
    selected = 0;
    // Variables are matched by the address of their storage, not by label, so two variables with
    // the same name stay apart. More than one plot can match, and each of them gets the vectors.
    for (RTChartInfo& plot : plots)
        if (plot.active && plot.chart && plot.xAxis.var.object.ptr == xvar.ptr &&
            plot.yAxis.var.object.ptr == yvar.ptr)
            plot.chart->ShowData(xs, ys);
    _End();
}

void RTGManager::Clear()
{
    for (RTChartInfo& plot : plots)
        if (plot.chart)
            plot.chart->FlushData();
}

// ---- view ------------------------------------------------------------------------------------

void RTGManager::Time(int n)
{
    // The selection counts from 1 and the array from 0, so selection 2 changes plots[1]. With
    // nothing selected the change goes to every plot.
    if (selected >= 1 && selected <= kPlots) {
        plots[size_t(selected - 1)].ChangeTime(n);
        return;
    }
    for (RTChartInfo& plot : plots)
        plot.ChangeTime(n);
}

void RTGManager::ScrollHoriz(int n)
{
    _Begin();
    for (int i = 0; i < kPlots; ++i) {
        RTChartInfo& plot = plots[size_t(i)];
        // Selection 0 lets every plot through; otherwise only the one whose index is one less.
        if ((selected == 0 || selected == i + 1) && plot.OKForData())
            plot.chart->ScrollHoriz(n);
    }
    _End();
}

void RTGManager::ScrollVert(int n)
{
    _Begin();
    for (int i = 0; i < kPlots; ++i) {
        RTChartInfo& plot = plots[size_t(i)];
        if ((selected == 0 || selected == i + 1) && plot.OKForData())
            plot.chart->ScrollVert(n);
    }
    _End();
}

void RTGManager::_SelectChange(int step)
{
    if (selected >= 1 && selected <= kPlots && plots[size_t(selected - 1)].chart)
        plots[size_t(selected - 1)].chart->Select(false);
    // Steps through the ring 0, 1, 2, 3 and passes over plots without a visible chart. With plots
    // 1 and 3 shown, stepping right goes 1, 3, 0, and stepping left from 0 wraps to 3. The loop
    // ends even with no chart at all, since it returns on coming to 0.
    for (;;) {
        selected += step;
        if (selected == 0)
            return;
        if (selected > kPlots) {
            selected = 0;
            return;
        }
        if (selected < 0)
            selected = kPlots;
        RTChartInfo& plot = plots[size_t(selected - 1)];
        if (plot.active && plot.chart) {
            plot.chart->Select(true);
            return;
        }
    }
}

void RTGManager::SelectRight()
{
    _SelectChange(1);
}

void RTGManager::SelectLeft()
{
    _SelectChange(-1);
}

void RTGManager::SelectOff()
{
    selected = 0;
    for (RTChartInfo& plot : plots)
        if (plot.active && plot.chart)
            plot.chart->Select(false);
}

// ---- definition ------------------------------------------------------------------------------

void RTGManager::Define(int i, bool active, bool strip, int show, int save, const RTAxisDef& x,
                        const RTAxisDef& y)
{
    if (i < 0 || i >= kPlots)
        return;
    RTChartInfo& plot = plots[size_t(i)];
    plot.Deactivate();
    plot.active = active;
    plot.strip = strip;
    // An XY plot has no use for the two times, so the values it held are left alone.
    if (strip) {
        plot.showTime = show;
        plot.saveTime = save;
    }
    plot.xAxis = x;
    plot.yAxis = y;
    // The type, times and axes are all in place before the chart is made from them.
    plot.MakeChart();
    plot.UpdateSources(nullptr);
    plot.ScaleMe();
    Start();
}

// ---- queries ---------------------------------------------------------------------------------

int RTGManager::Count() const
{
    int n = 0;
    for (const RTChartInfo& plot : plots)
        n += plot.active && plot.chart ? 1 : 0;
    return n;
}

int RTGManager::_ActiveCount() const
{
    int n = 0;
    // Counts plots whose chart has not been made yet, unlike Count, so State can name a plot
    // before the first layout.
    for (const RTChartInfo& plot : plots)
        n += plot.active ? 1 : 0;
    return n;
}

RTChart* RTGManager::_Chart(int n) const
{
    for (const RTChartInfo& plot : plots) {
        if (!plot.active || !plot.chart)
            continue;
        // Counts down over charted plots only. With plots 1 and 3 charted and n at 1, plot 1 takes
        // n to 0, plot 2 is skipped and plot 3 is returned.
        if (n-- == 0)
            return plot.chart.get();
    }
    return nullptr;
}

std::string RTGManager::FName() const
{
    // A strip plot of CO2 followed by an XY plot of CO2 against Tleaf gives "CO2, CO2-Tleaf". With
    // no active plot the result is empty, and the editor then sets an empty title from it.
    std::string names;
    for (const RTChartInfo& plot : plots) {
        if (!plot.active)
            continue;
        if (!names.empty())
            names += ", ";
        names += plot.yAxis.var.label;
        if (!plot.strip)
            names += "-" + plot.xAxis.var.label;
    }
    return names;
}

std::string RTGManager::State() const
{
    std::string line;
    // An unbound graph has no key letter; appending the zero would put a null character into the
    // line, so it starts with the colon.
    if (key)
        line += key;
    line += ": ";
    line += _ActiveCount() ? FName() : std::string("no plots");
    return line;
}
