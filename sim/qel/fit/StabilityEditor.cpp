// The stability editors on the text console: the Stability Definition
// screen of a tracker set, the Edit Stat Tracker screen of one tracker, and
// their rows.
#include <memory>

#include "console/EditOpCodes.h"
#include "console/KeyCodes.h"
#include "console/ListBox.h"
#include "console/MessageBox.h"
#include "console/ValuePrompts.h"
#include "fit/QSTEditObj.h"
#include "fit/StatTrackerPackage.h"
#include "values/JStrings.h"
#include "values/TextUtils.h"

namespace {

// Puts back the screen under a list box however its screen is left: a stop
// while it waits for a key unwinds through it.
class ErasedOnExit {
public:
    explicit ErasedOnExit(ListBox& box) : box_(box) {}
    // A box that was not drawn has nothing to put back. Declare the guard after its box: locals
    // are destroyed in reverse order, so the box still exists when this runs.
    ~ErasedOnExit()
    {
        if (box_.Drawn())
            box_.Erase();
    }
    ErasedOnExit(const ErasedOnExit&) = delete;
    ErasedOnExit& operator=(const ErasedOnExit&) = delete;

private:
    ListBox& box_;
};

// A wait that can never get a key gives no key; such a screen ends as if
// escaped.
short Escaped(short key)
{
    // The editor loops below leave only on certain keys; passed on unchanged, NoKey would send
    // them round again without end.
    return key == KeyCode::NoKey ? KeyCode::Escape : key;
}

QSTEditObj* RowOf(const JStrings& lines, int index)
{
    // The sign is tested before the cast, because -1 would become a huge unsigned value. The
    // downcast below holds only for lists whose line objects are QSTEditObj rows, as
    // QelStatTracker::Edit builds them.
    if (index < 0 || uint32_t(index) >= lines.Count())
        return nullptr;
    return static_cast<QSTEditObj*>(lines.GetJObject(uint32_t(index)));
}

// Key codes for Cancel and Revert on the Stability Definition screen. Cancel cannot use Escape
// there, because that screen binds Escape to OK.
constexpr short kCancelKey = 2;
constexpr short kRevertKey = 1;

}  // namespace

// ---- rows -----------------------------------------------------------------------------

bool QSTVarEdit::Edit()
{
    // The list comes through the tracker, which gives null once the list has been freed. There is
    // then nothing to choose from, and the entry stays as it is.
    QelNameList* list = tracker_->NameList();
    if (!list)
        return false;
    JStrings lines;
    // The index returned for the present id becomes the starting line, so the box opens on the
    // variable already chosen.
    const uint32_t current = list->BuildNumericList(lines, entry_->id);
    ListBox box(&lines, 5, 1);
    const ErasedOnExit erased(box);
    box.Window(15, 1, 40, 7);
    box.Border(FrameInfo(btDouble, ltTopCentre, label_.c_str()));
    box.AddSoftKey(1, "Find", eoFind, 'F');
    box.AddSoftKey(4, "Cancel", eoExitCancel, KeyCode::Escape);
    box.AddSoftKey(5, "Select", eoExitSelect, KeyCode::Enter);
    box.StartingIndex(int(current));
    if (Escaped(box.Execute()) != KeyCode::Enter)
        return false;
    // Enter replaces the whole entry, and without a selected line it becomes an empty QelObj. The
    // cast relies on the objects BuildNumericList attached to the lines being QelObj.
    const int selected = box.SelectedIndex();
    JObject* chosen = selected >= 0 ? lines.GetJObject(uint32_t(selected)) : nullptr;
    *entry_ = chosen ? *static_cast<QelObj*>(chosen) : QelObj();
    return true;
}

std::string QSTVarEdit::State() const
{
    std::string text = label_;
    QelObj named;
    // The label is looked up from the id each time, so the row follows a new choice at once. An id
    // the list does not know leaves just the caption.
    if (QelNameList* list = tracker_->NameList(); list && list->ObjectFromID(entry_->id, named))
        text += named.label;
    return text;
}

bool QSTSizeEdit::Edit()
{
    int period = *period_;
    IntDialog prompt;
    if (!prompt.Execute("Time Period (s)", period))
        return false;
    // Holds the period within 5 to 500 s: 4 becomes 5 and 600 becomes 500. The entry is corrected
    // without a message, and the row then shows the value in use.
    if (period <= 4)
        period = 5;
    else if (period > 500)
        period = 500;
    *period_ = period;
    return true;
}

std::string QSTSizeEdit::State() const
{
    return label_ + Printed(" %d", *period_);
}

bool QSTStabEdit::Edit()
{
    short keys[] = {'Y', 'N', 0};
    const std::string question = "Check " + name_ + " ?";
    // Any answer other than Y or N, Escape included, reaches the last return and leaves the limit
    // untouched.
    const short key = Escaped(ConMess(question.c_str(), nullptr, ltNone, "(Y/N)", ltBottomRight, 1, keys, 0));
    if (key == 'Y') {
        // Y switches the limit on even when its value prompt is left with
        // Escape.
        double value = limit_->value;
        DoubleDialog prompt;
        if (prompt.Execute((name_ + " < ? " + unit_).c_str(), "%1.3g", value))
            limit_->value = value;
        limit_->check = true;
        return true;
    }
    if (key == 'N') {
        // The value is kept, so it is offered as the starting value when the limit is switched on
        // again.
        limit_->check = false;
        return true;
    }
    return false;
}

std::string QSTStabEdit::State() const
{
    return label_ + (limit_->check ? Printed(" <%1.2g", limit_->value) : std::string("(don't care)"));
}

bool QSTLogEdit::Edit()
{
    JStrings lines;
    ListBox box(&lines, 5, 1);
    const ErasedOnExit erased(box);
    box.Window(15, 1, 35, 7);
    box.Border(FrameInfo(btDouble, ltTopCentre, "Log Options"));
    box.AddSoftKey(1, "Toggle", eoExitSelect, KeyCode::Enter);
    box.AddSoftKey(2, " ALL", eoExitSelect, 'A');
    box.AddSoftKey(3, " None", eoExitSelect, 'N');
    box.AddSoftKey(4, "Cancel", eoExitCancel, KeyCode::Escape);
    box.AddSoftKey(5, " OK", eoExitSelect, 'D');
    for (;;) {
        // The lines hold text made from the boxes, not the boxes themselves, so they are rebuilt
        // on every pass to show the last change.
        lines.Clear();
        for (const CheckBoxEntry& entry : *entries_)
            lines.Add(entry.State());
        box.StartingIndex(box.CursorIndex());
        const short key = Escaped(box.Execute());
        const int selected = box.SelectedIndex();
        // Toggle, ALL and None end Execute but not this loop: they change the boxes and go round
        // again. Only OK and Cancel leave the screen.
        switch (key) {
        case KeyCode::Enter:
            if (selected >= 0 && size_t(selected) < entries_->size()) {
                (*entries_)[size_t(selected)].on = !(*entries_)[size_t(selected)].on;
                box.StartingIndex(selected + 1);
            }
            break;
        case 'A':
            for (CheckBoxEntry& entry : *entries_)
                entry.on = true;
            break;
        case 'N':
            for (CheckBoxEntry& entry : *entries_)
                entry.on = false;
            break;
        case 'D':
            return true;
        case KeyCode::Escape:
            return false;
        default:
            break;
        }
    }
}

std::string QSTLogEdit::State() const
{
    std::string text = label_;
    for (const CheckBoxEntry& entry : *entries_)
        if (entry.on)
            text += " " + entry.label;
    // text already starts with the caption and so is no sign of a ticked box; _Any looks at the
    // boxes instead.
    return _Any() ? text : text + " <nothing> ";
}

bool QSTLogEdit::_Any() const
{
    for (const CheckBoxEntry& entry : *entries_)
        if (entry.on)
            return true;
    return false;
}

// ---- Edit Stat Tracker ------------------------------------------------------------------

bool QelStatTracker::Edit()
{
    // The rows edit these copies and the tracker itself changes only on OK, so Cancel has nothing
    // to undo. The copies are declared before the rows because the rows keep pointers to them.
    QelObj entry = variable_;
    int period = period_;
    StabLimit cv = cvLimit_;
    StabLimit slope = slopeLimit_;
    StabLimit sd = sdLimit_;
    bool changed = false;

    QSTVarEdit variableRow(this, "Variable: ", &entry);
    QSTSizeEdit periodRow(this, "   T (s): ", &period);
    QSTStabEdit cvRow(this, "   CV(%): ", &cv, "Pct Coeff. Variation", "%");
    QSTStabEdit slopeRow(this, "    Slp: ", &slope, "Rate of Change", "/min");
    QSTStabEdit sdRow(this, "  StdDev: ", &sd, "Standard Deviation", "");
    // Display order only. Each line carries its row object and RowOf gets it back from the line,
    // so the order can change without touching the key handling.
    QSTEditObj* const rows[] = {&variableRow, &periodRow, &sdRow, &cvRow, &slopeRow};

    JStrings lines;
    ListBox box(&lines, 5, 1);
    const ErasedOnExit erased(box);
    box.Window(2, 2, 38, 8);
    box.Border(FrameInfo(btDouble, ltTopCentre, "Edit Stat Tracker"));
    box.AddSoftKey(1, "Edit", eoExitSelect, KeyCode::Enter);
    box.AddSoftKey(4, "Cancel", eoExitCancel, KeyCode::Escape);
    box.AddSoftKey(5, " OK", eoExitSelect, 'D');
    for (;;) {
        // Row texts are snapshots, so they are made again after every edit.
        lines.Clear();
        for (QSTEditObj* row : rows)
            lines.AddObject(row->State(), row, 0);
        const short key = Escaped(box.Execute());
        if (key == KeyCode::Enter) {
            // A row answers true once its prompt is accepted, even if the same value was entered,
            // so changed does not prove a difference.
            if (QSTEditObj* row = RowOf(lines, box.SelectedIndex()); row && row->Edit())
                changed = true;
        } else if (key == 'D') {
            // Samples of the old variable would distort the statistics of the new one, so the
            // window is flushed with the switch. The comparison is by id: picking the same
            // variable again keeps the samples.
            if (entry.id != variable_.id) {
                Flush();
                variable_ = entry;
            }
            cvLimit_ = cv;
            slopeLimit_ = slope;
            sdLimit_ = sd;
            // Resizing empties the window, so it is done only for a different period. At an
            // interval of 0.5 s, going from 20 s to 60 s raises the capacity from 40 to 120
            // samples.
            if (period != period_) {
                period_ = period;
                Resize(WindowCapacity(period_, sampleInterval_));
            }
            return changed;
        } else if (key == KeyCode::Escape) {
            return false;
        }
    }
}

// ---- Stability Definition -----------------------------------------------------------------

bool StatTrackerPackage::Edit()
{
    // Taken once, on entry: Revert and Cancel go back to this state even when Open or Save was
    // used in between.
    const StatTrackerPackage start(*this);
    bool changed = false;

    JStrings lines;
    ListBox box(&lines, 10, 1);
    const ErasedOnExit erased(box);
    box.Window(1, 1, 40, 8);
    box.Border(FrameInfo(btDouble, ltTopCentre, ""));
    box.AddSoftKey(1, " Edit", eoExitSelect, KeyCode::Enter);
    box.AddSoftKey(2, "Remove", eoExitSelect, 'R');
    box.AddSoftKey(3, " Add", eoExitSelect, 'A');
    box.AddSoftKey(4, "Cancel", eoExitCancel, kCancelKey);
    box.AddSoftKey(5, " OK", eoExitCancel, KeyCode::Escape);
    box.AddSoftKey(6, "Revert", eoExitSelect, kRevertKey);
    box.AddSoftKey(9, "Open", eoExitSelect, 'O');
    box.AddSoftKey(10, "Save", eoExitSelect, 'S');

    bool relabel = true;
    bool added = false;
    int selected = 0;
    for (;;) {
        lines.Clear();
        lines.Add("File: " + title_);
        for (int k = 1; k <= Count(); ++k)
            lines.Add(Printed("%d ", k) + Get(unsigned(k - 1))->VarName() + ":" + Get(unsigned(k - 1))->State());
        box.RelabelSoftKey(1, " Edit");
        // selected is still the line from the previous pass. A blank label does not by itself stop
        // the key, so case 'R' tests tracker as well.
        box.RelabelSoftKey(2, Count() > 0 && selected != 0 ? "Remove" : "");
        // After an add the bar goes to the last line, where the new tracker stands: the title and
        // two trackers make 3 lines, so index 2.
        box.StartingIndex(added ? int(lines.Count()) - 1 : box.CursorIndex());
        added = false;
        if (relabel) {
            box.Border(FrameInfo(btDouble, ltTopCentre, ("Stability Definition" + Printed(" (%d)", Count())).c_str()));
            relabel = false;
        }
        const short key = Escaped(box.Execute(true));
        selected = box.SelectedIndex();
        QelStatTracker* tracker = selected >= 1 ? Get(unsigned(selected - 1)) : nullptr;
        switch (key) {
        case KeyCode::Enter:
            if (selected == 0)
                _EditLabel();
            else if (tracker && tracker->Edit())
                changed = true;
            break;
        case 'R':
            if (tracker) {
                RemoveItem(selected - 1);
                changed = true;
            }
            break;
        case 'A':
            added = _Add();
            changed = true;
            break;
        case 'O':
            Read();
            relabel = true;
            // From here only later edits count as changes, and the same holds after Save.
            changed = false;
            break;
        case 'S':
            Write();
            relabel = true;
            changed = false;
            break;
        // Escape is this screen's OK, so the edits stay. A wait that gives no key also ends here,
        // through Escaped, and keeps them too.
        case KeyCode::Escape:
            return changed;
        case kRevertKey:
            _Copy(start);
            break;
        case kCancelKey:
            _Copy(start);
            return changed;
        default:
            break;
        }
    }
}

bool StatTrackerPackage::_Add()
{
    // The tracker is made before the choice because the variable row reads the name list through
    // it. If the choice is cancelled, the unique_ptr deletes it and the set stays as it was.
    auto tracker = std::make_unique<QelStatTracker>(NameList());
    QelObj entry;
    QSTVarEdit choice(tracker.get(), "Variable: ", &entry);
    if (!choice.Edit())
        return false;
    tracker->SetVariable(entry);
    // A new tracker starts with an interval of 1 s and has to take the set's: with its 20 s period
    // and an interval of 0.5 s the window gets 40 samples. This must precede Append, because the
    // move leaves tracker null.
    tracker->UpdateFreq(sampleInterval_);
    Append(std::move(tracker));
    return true;
}

void StatTrackerPackage::_EditLabel()
{
    StringDialog prompt;
    // The dialog works on title_ directly; Edit shows the new text when it next builds its "File:"
    // line.
    prompt.Execute("Label:", title_);
}
