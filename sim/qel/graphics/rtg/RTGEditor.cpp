/*
 * Runs the text-console dialogs in which a user changes a real-time graph. The graph editor lists
 * the three plots and opens a plot editor on the one under the cursor, which asks for the chart
 * type and then offers the Y and X variables and ranges as rows. Rows are edit objects that write
 * straight into the live plot and its axes, so backing out relies on copies taken beforehand. A
 * true result travels back up, and the graph editor then marks the plot for rescaling or makes its
 * chart anew. The layout on screen is redone when the graph editor closes.
 */
#include "graphics/rtg/RTGEditor.h"

#include <algorithm>
#include <array>

#include "console/KeyCodes.h"
#include "console/ListBox.h"
#include "console/QelNameList.h"
#include "console/ValuePrompts.h"
#include "graphics/charts/RTChartInfo.h"
#include "graphics/rtg/RTGManager.h"
#include "values/JStrings.h"
#include "values/NumberConversion.h"
#include "values/TextUtils.h"

namespace {

constexpr short kEnter = KeyCode::Enter;
constexpr short kEscape = KeyCode::Escape;

// A list box of the editor: five soft keys on one row, a double frame with
// the title centred on its top edge, in the given text cells.
void Frame(ListBox& box, short left, short top, short right, short bottom, const std::string& title)
{
    box.Window(left, top, right, bottom);
    box.Border(FrameInfo(btDouble, ltTopCentre, title.c_str()));
}

// Puts back the screen under a list box however its caller is left: a stop
// while it waits for a key unwinds through it.
class Erased {
public:
    explicit Erased(ListBox& box) : box_(box) {}
    ~Erased()
    {
        // The guard is set up before the box is first executed, so the scope can be left without
        // the box ever having been drawn.
        if (box_.Drawn())
            box_.Erase();
    }
    // A copy would erase the same box a second time.
    Erased(const Erased&) = delete;
    Erased& operator=(const Erased&) = delete;

private:
    // Not owned. The guard is declared after its box, so it is destroyed first and the reference
    // still holds in the destructor.
    ListBox& box_;
};

// The plot's name list while it lives; a list freed since the plot took it
// gives an empty variable list.
QelNameList* LiveList(QelNameList* names)
{
    return names && QelNameList::IsLive(static_cast<const ComplexObject*>(names)) ? names : nullptr;
}

std::string Single(const char* format, double v)
{
    return FormatValue(format, ToFloat(v));
}

std::string Increment(const RTAxisDef& axis)
{
    return ", \x7F=" + Single("%g", axis.inc);
}

// A number prompt in its default window; Escape leaves the value as it was.
void Prompt(const char* text, double& value)
{
    DoubleDialog dialog;
    dialog.Execute(text, "%g", value);
}

}  // namespace

// ---- the graph editor ---------------------------------------------------------------------------

bool RTGManager::Edit(OSServices* os)
{
    // Each pass of the loop rebuilds the rows, fits the soft keys to the plot under the cursor,
    // waits for one key and acts on it.
    bool changed = false;
    // Row, item and plot share one index, so the cursor position picks from both arrays.
    std::array<RTGChartEdit, kPlots> items{RTGChartEdit("Plot #1", plots[0]), RTGChartEdit("Plot #2", plots[1]),
                                           RTGChartEdit("Plot #3", plots[2])};
    JStrings lines;
    ListBox box(&lines, 5, 1);
    Frame(box, 5, 1, 40, 5, std::string("Graph ") + (key ? std::string(1, key) : std::string()));
    box.AddSoftKey(1, "Edit", eoExitSelect, kEnter);
    box.AddSoftKey(2, "TurnOff", eoExitSelect, 'T');
    box.AddSoftKey(3, "Import1", eoExitSelect, 'I');
    box.AddSoftKey(4, "eXport1", eoExitSelect, 'X');
    box.AddSoftKey(5, "Done", eoExitCancel, kEscape);
    const Erased erased(box);

    int c = 0;
    for (bool done = false; !done;) {
        // The rows are text made from the plots' present state, so they are built again after each
        // key, which may have changed a label or a type.
        lines.Clear();
        for (RTGChartEdit& item : items)
            lines.AddObject(item.State(), &item, 0);
        // A plot that is off has nothing to edit or export, so those two keys go blank and the
        // second one offers to turn it on.
        const bool on = plots[size_t(c)].active;
        box.RelabelSoftKey(1, on ? "Edit" : "");
        box.RelabelSoftKey(2, on ? "TurnOff" : "TurnON");
        box.RelabelSoftKey(4, on ? "eXport1" : "");
        box.StartingIndex(c);
        // Every key comes back, cursor moves included, so that the keys
        // follow the plot under the cursor.
        const short pressed = box.Execute(true);
        // Kept within 0 to 2 because it indexes the plots and items below and again at the top of
        // the next pass.
        c = std::clamp(box.CursorIndex(), 0, kPlots - 1);
        RTChartInfo& plot = plots[size_t(c)];
        RTGChartEdit& item = items[size_t(c)];
        switch (pressed) {
        case kEnter:
            if (plot.active) {
                // Read before the edit, which changes the type in place; afterwards the old type
                // could not be told.
                const bool wasStrip = plot.strip;
                if (item.Edit()) {
                    // With the type unchanged the chart is kept and only marked for rescaling,
                    // which Start carries out on leaving. A new type needs a new chart.
                    if (plot.strip == wasStrip) {
                        plot.rescale = true;
                        changed = true;
                        if (plot.edited)
                            SetTitle(FName());
                    } else {
                        plot.MakeChart();
                    }
                }
            }
            break;
        case 'T':
            if (plot.active) {
                plot.Deactivate();
            } else {
                plot.active = true;
                // A plot turned on without a Y variable has nothing to draw, so its editor opens
                // at once, and cancelling that turns the plot off again.
                if (plot.yAxis.var.object.IsEmpty()) {
                    if (item.Edit())
                        plot.MakeChart();
                    else
                        plot.Deactivate();
                } else {
                    // Turned on with its variables: its chart is made now,
                    // so that the layout at the end shows it.
                    plot.MakeChart();
                }
            }
            // The title follows the set of active plots. SetTitle refuses names holding a double
            // quote or a '<', and the previous title then stays.
            SetTitle(FName());
            changed = true;
            break;
        case 'I':
            Read(os);
            changed = true;
            break;
        case 'X':
            Write(os);
            break;
        case kEscape:
        // No key can come any more, so this leaves as Escape does; staying in the loop would ask
        // again without end.
        case KeyCode::NoKey:
            done = true;
            Start();
            break;
        default:
            break;
        }
    }
    return changed;
}

// ---- the plot editor ----------------------------------------------------------------------------

RTGChartEdit::RTGChartEdit(const char* itemName, RTChartInfo& p) : RTGEditObj(itemName), plot(&p) {}

std::string RTGChartEdit::State() const
{
    // Tested first because a plot that is off may still hold the labels of its earlier variables.
    if (!plot->active)
        return name + " < none >";
    if (plot->strip)
        return name + " (StripChart) " + plot->yAxis.var.label;
    return name + " (XY) " + plot->yAxis.var.label + " vs. " + plot->xAxis.var.label;
}

// Writes the choice straight into the plot. Escape keeps the type; undoing a choice already made
// is left to Edit, which holds the copies.
void RTGChartEdit::EditChartType()
{
    JStrings lines;
    lines.Append("S: StripChart");
    lines.Append("X: XY Chart");
    ListBox box(&lines, 5, 1);
    Frame(box, 15, 2, 35, 5, "Chart Type");
    box.AddSoftKey(1, "Strip", eoExitSelect, 'S');
    box.AddSoftKey(2, "XY", eoExitSelect, 'X');
    box.AddSoftKey(4, "Cancel", eoExitCancel, kEscape);
    box.AddSoftKey(5, "Select", eoExitSelect, kEnter);
    const Erased erased(box);
    // Row 0 is the strip chart and row 1 the XY chart; the Enter case below reads the row by the
    // same order.
    box.StartingIndex(plot->strip ? 0 : 1);
    switch (box.Execute()) {
    case kEnter: plot->strip = box.CursorIndex() == 0; break;
    case 'S': plot->strip = true; break;
    case 'X': plot->strip = false; break;
    default: break;
    }
    // Also reached after Escape, so a plot that was a strip chart already has its X axis bound
    // again from entry 0.
    if (plot->strip)
        if (QelNameList* names = LiveList(plot->names))
            names->ObjectFromID(0, plot->xAxis.var);
}

// Asks for the type first, because the X rows show and edit different things for a strip chart.
// Edits take effect in the plot as they are made; the result only tells the caller whether the
// user finished with Done.
bool RTGChartEdit::Edit()
{
    // Cancel puts back what the whole plot edit changed: the chart type and
    // the axes (the type pick may have given the X axis the time entry).
    const bool wasStrip = plot->strip;
    const RTAxisDef xKept = plot->xAxis;
    const RTAxisDef yKept = plot->yAxis;
    EditChartType();

    // May point at a list that has been freed since; the variable items pass it through LiveList
    // before each use.
    QelNameList* names = plot->names;
    RTGVarEdit yVar("Y Variable", plot->yAxis, "Y Axis = ", names);
    RTGXVarEdit xVar("X Variable", *plot, "X Axis = ", names);
    RTGRangeEdit yRange("Y axis", plot->yAxis);
    RTGXRangeEdit xRange("X axis", *plot);
    // The order here is the order of the rows, and the cursor row indexes this array when Enter is
    // pressed.
    const std::array<RTGEditObj*, 4> items{&yVar, &yRange, &xVar, &xRange};

    JStrings lines;
    ListBox box(&lines, 5, 1);
    Frame(box, 10, 2, 40, 7, name);
    box.AddSoftKey(1, "Edit", eoExitSelect, kEnter);
    box.AddSoftKey(4, "Cancel", eoExitCancel, kEscape);
    box.AddSoftKey(5, "Done", eoExitSelect, 'D');
    const Erased erased(box);

    bool result = false;
    int cursor = 0;
    for (bool done = false; !done;) {
        lines.Clear();
        for (RTGEditObj* item : items)
            lines.AddObject(item->State(), item, 0);
        box.StartingIndex(cursor);
        const short pressed = box.Execute();
        cursor = std::clamp(box.CursorIndex(), 0, int(items.size()) - 1);
        switch (pressed) {
        case 'D':
            result = true;
            done = true;
            break;
        case kEnter:
            // Drawing is switched off before a dialog opens over the chart and stays off until the
            // loop has ended.
            if (plot->chart)
                plot->chart->SetDrawEnabled(false);
            // Only a picked variable sets varChanged; a new range does not. The edited mark
            // decides below whether the chart's data are dropped, and in the graph editor whether
            // the title is renewed.
            if (items[size_t(cursor)]->Edit() && (plot->yAxis.varChanged || plot->xAxis.varChanged))
                plot->edited = true;
            break;
        default:   // Escape, or no key can come
            plot->strip = wasStrip;
            plot->xAxis = xKept;
            plot->yAxis = yKept;
            done = true;
            break;
        }
    }
    // Pairs with the switch-off in the loop and is reached by Done and Escape alike. Data gathered
    // for the earlier variables do not belong with the new ones, so an edited plot starts empty.
    if (plot->chart) {
        plot->chart->SetDrawEnabled(true);
        if (plot->edited)
            plot->chart->FlushData();
    }
    return result;
}

// ---- variables ----------------------------------------------------------------------------------

RTGVarEdit::RTGVarEdit(const char* itemName, RTAxisDef& a, const char* p, QelNameList* list)
    : RTGEditObj(itemName), names(list), prefix(p ? p : ""), axis(&a)
{
}

std::string RTGVarEdit::State() const
{
    return prefix + axis->var.label;
}

bool RTGVarEdit::Edit()
{
    const RTAxisDef kept = *axis;
    JStrings lines;
    uint32_t start = 0;
    // The result is the row the cursor starts on, found from the id of the present variable.
    // Without a live list the box is empty and starts at row 0.
    if (QelNameList* list = LiveList(names))
        start = list->BuildNumericList(lines, axis->var.id);
    ListBox box(&lines, 5, 1);
    Frame(box, 15, 1, 40, 7, name);
    box.AddSoftKey(1, "Find", eoFind, 'F');
    box.AddSoftKey(4, "Cancel", eoExitCancel, kEscape);
    box.AddSoftKey(5, "Select", eoExitSelect, kEnter);
    const Erased erased(box);
    box.StartingIndex(int(start));
    // Only Enter selects; any other way out, no key included, leaves the axis as it was.
    if (box.Execute() != kEnter) {
        *axis = kept;
        return false;
    }
    // The list is read again: the program's event hooks may have changed or
    // freed it while the list box waited.
    const int chosen = box.SelectedIndex();
    // Rows of the first list may point at entries that are gone, so only the row number is carried
    // over and looked up in the fresh list.
    JStrings now;
    if (QelNameList* list = LiveList(names))
        list->BuildNumericList(now, 0);
    // The row is checked against the new list: with row 4 chosen and only 3 entries left, the
    // variable is reset instead of read past the end. An empty row resets it too.
    if (chosen >= 0 && uint32_t(chosen) < now.Count() && now.GetJObject(uint32_t(chosen)))
        axis->var = *static_cast<QelObj*>(now.GetJObject(uint32_t(chosen)));
    else
        axis->var.Reset();
    axis->varChanged = true;
    return true;
}

RTGXVarEdit::RTGXVarEdit(const char* itemName, RTChartInfo& p, const char* pre, QelNameList* list)
    : RTGVarEdit(itemName, p.xAxis, pre, list), plot(&p)
{
}

std::string RTGXVarEdit::State() const
{
    if (plot->strip)
        return prefix + "(Strip Chart Time)";
    return RTGVarEdit::State();
}

bool RTGXVarEdit::Edit()
{
    // False tells the plot editor that nothing changed, so the plot is not marked as edited.
    if (plot->strip)
        return false;
    return RTGVarEdit::Edit();
}

// ---- ranges -------------------------------------------------------------------------------------

RTGRangeEdit::RTGRangeEdit(const char* itemName, RTAxisDef& a) : RTGEditObj(itemName), axis(&a) {}

// Parentheses mark a limit that the option adjusts by itself. With option 3, a minimum of 100 and
// a maximum of 150 the line reads " D:Fixed Delta=50".
std::string RTGRangeEdit::State() const
{
    switch (axis->scale) {
    case 1: return " N:Min=(" + Single("%g", axis->min) + ") , Max=" + Single("%g", axis->max) + Increment(*axis);
    case 2: return " X:Min=" + Single("%g", axis->min) + ", Max=(" + Single("%g", axis->max) + ")" + Increment(*axis);
    case 3:
        return " D:Fixed Delta=" + FormatValue("%g", ToFloat(axis->max) - ToFloat(axis->min));
    case 4:
        return " A:Min=(" + Single("%g", axis->min) + "), Max=(" + Single("%g", axis->max) + ")" + Increment(*axis);
    default: return " F:Min=" + Single("%g", axis->min) + ", Max=" + Single("%g", axis->max);
    }
}

bool RTGRangeEdit::Edit()
{
    static const char* const kOptions[] = {"F: Fixed Min, Fixed Max", "N: Auto Min, Fixed Max",
                                           "X: Fixed Min, Auto Max", "D: Fixed Delta", "A: Auto Min, Auto Max"};
    // Position is meaning here: letters, option lines and the scale codes 0 to 4 run in the same
    // order. 'X' stands at index 2 and so gives scale 2, fixed minimum and automatic maximum. A
    // change to one needs the same change in the others and in the switches on scale.
    static constexpr char kLetters[] = {'F', 'N', 'X', 'D', 'A'};
    short pressed = 0;
    int chosen = 0;
    {
        // The box has a block of its own so that it is erased before Edit2 opens its number
        // prompts.
        JStrings lines;
        for (const char* option : kOptions)
            lines.Append(option);
        ListBox box(&lines, 5, 1);
        Frame(box, 15, 1, 40, 7, "Scaling Option");
        box.AddSoftKey(4, "Cancel", eoExitCancel, kEscape);
        box.AddSoftKey(5, "Select", eoExitSelect, kEnter);
        for (char letter : kLetters)
            box.AddKey(letter, eoExitSelect);
        const Erased erased(box);
        // A scale outside 0 to 4 would point at no row; the cursor then starts on the nearest one.
        box.StartingIndex(std::clamp(axis->scale, 0, 4));
        pressed = box.Execute();
        chosen = box.CursorIndex();
    }
    if (pressed == kEnter) {
        axis->scale = chosen;
    } else {
        // The cast keeps only the low byte of the key code. Without the range test below, a code
        // such as 0x146 would pass for 'F', which is 0x46.
        const char* letter = std::find(std::begin(kLetters), std::end(kLetters), char(pressed));
        if (pressed > 0xFF || letter == std::end(kLetters))
            return false;   // Escape: nothing changed
        axis->scale = int(letter - std::begin(kLetters));
    }
    // The option is stored by now, so Edit2 branches on the new one; Escape in a prompt keeps that
    // number but does not bring back the old option.
    return Edit2();
}

bool RTGRangeEdit::Edit2()
{
    switch (axis->scale) {
    case 1:
        Prompt("Min value", axis->min);
        Prompt("Max value", axis->max);
        Prompt("Step value for Min", axis->inc);
        break;
    case 2:
        Prompt("Min value", axis->min);
        Prompt("Max value", axis->max);
        Prompt("Step value for Max", axis->inc);
        break;
    case 3: {
        // The user enters the span and the minimum stays put. With limits 10 and 30 the prompt
        // offers 20; an answer of 50 moves the maximum to 60.
        double delta = axis->max - axis->min;
        Prompt("Keep Max - Min at", delta);
        // Written as a negated comparison so that a NaN, which compares false, is replaced as well
        // as zero and negative spans.
        if (!(delta > 0))
            delta = 1;
        axis->max = axis->min + delta;
        break;
    }
    // Both limits are automatic, so only the step is asked for and the range starts one step wide:
    // a step of 5 gives 5 to 10.
    case 4:
        Prompt("Step value for Max, Min", axis->inc);
        if (!(axis->inc > 0))
            axis->inc = 1;
        axis->min = axis->inc;
        axis->max = 2 * axis->inc;
        break;
    default:
        Prompt("Min value", axis->min);
        Prompt("Max value", axis->max);
        break;
    }
    // Applies to each option. Equal or reversed limits leave no range to draw, so 50 and 20 become
    // 50 and 51; the minimum is the one kept.
    if (!(axis->max > axis->min))
        axis->max = axis->min + 1;
    // Options that do not ask for a step pass here too, so the axis has a usable one if its option
    // is changed later.
    if (!(axis->inc > 0))
        axis->inc = 1;
    return true;
}

RTGXRangeEdit::RTGXRangeEdit(const char* itemName, RTChartInfo& p) : RTGRangeEdit(itemName, p.xAxis), plot(&p) {}

std::string RTGXRangeEdit::State() const
{
    // Times are held in seconds and shown in minutes: 300 kept and 120 shown give "Keep 5.0 mins
    // (Show 2.0)".
    if (plot->strip)
        return Printed("Keep %1.1f mins (Show %1.1f)", double(ToFloat(plot->saveTime / 60)),
                       double(ToFloat(plot->showTime / 60)));
    return RTGRangeEdit::State();
}

bool RTGXRangeEdit::Edit()
{
    if (!plot->strip)
        return RTGRangeEdit::Edit();
    // The prompts work in minutes and the plot in seconds, so an answer of 2.5 is stored as 150.
    // The two times are asked for one after the other and are not compared.
    double minutes = plot->saveTime / 60;
    Prompt("Keep data for (minutes)", minutes);
    plot->saveTime = minutes * 60;
    minutes = plot->showTime / 60;
    Prompt("Show data for (minutes)", minutes);
    plot->showTime = minutes * 60;
    return true;
}
