#pragma once

#include <string>

#include "console/QelNameList.h"
#include "fit/StatTracker.h"

class XML_Reader;
class XML_Writer;

// One stability limit: the largest value that passes, tested when check is
// set. Text form "{ %d %g }" (check as 0 or 1, then the value).
struct StabLimit {
    StabLimit() = default;
    StabLimit(bool check, double value) : check(check), value(value) {}

    std::string Get() const;
    // Item 1 sets check (its leading integer is not 0), item 2 the value;
    // a missing item leaves its field.
    void Set(const std::string& text);

    bool check = false;
    double value = 0;
};

// A window bound to one language variable, with a period T in seconds, a
// sample interval dt in seconds (the window holds int(T / dt) samples) and
// limits on %CV, on the absolute slope and on the standard deviation.
// Its id is the id of its variable's name-list entry.
//
// The name list is not owned: while it is gone (freed by its program) the
// tracker behaves as one without a list.
//
// Text form: "{ id " (or, without a name list, "{ name " as the running
// program names the variable) then the %CV, slope and SD limits and " }".
// The running program is the caller's (null: none, the name is unknown).
class QelStatTracker : public StatTracker {
public:
    // Period 20 s, interval 1 s, no variable; limits %CV {off, 1}, slope
    // {on, 1}, SD {off, 1}.
    explicit QelStatTracker(QelNameList* nameList);
    // An interval of 0 or less (or not a number) is taken as 0.1 s.
    QelStatTracker(QelNameList* nameList, int period, double interval, const QelObj& variable);
    // From a tracker's text: item 1 the id (when it starts with "-" or a
    // digit) or the variable's name, item 2 the period, items 3 to 5 the
    // limits ({off, 0} each when missing). A braced item 2 starts the limits
    // (the text form has no period). The window holds 100 samples; a text
    // without a period gives 20 s, and the interval is 1 s until the next
    // UpdateFreq. A variable named in the text is the running program's.
    QelStatTracker(QelNameList* nameList, const std::string& text, QelApp* running);
    QelStatTracker(const QelStatTracker&) = default;
    QelStatTracker& operator=(const QelStatTracker&) = default;
    ~QelStatTracker() override = default;

    // A sample of the variable's current value at time t (0 for a variable
    // that is not a single number).
    void Add(double t) override;
    void Add(double time, double value) override { StatTracker::Add(time, value); }

    // Every active limit holds: %CV, then |slope|, then SD; a statistic
    // equal to its limit (or not a number) passes.
    bool IsStable();
    // New interval (0 or less becomes 0.1), window resized and emptied.
    void UpdateFreq(double interval);
    // The editor's summary: " %ds " then " SDev<", " %CV<", " Slp<" with
    // each active limit.
    std::string State() const;
    std::string VarName() const { return variable_.label; }
    std::string SValue(bool braces, QelApp* running) const;
    // The eight keys of an ITEM of a stability definition.
    void Write(XML_Writer& writer) const;
    // Reads the keys (a missing one keeps its value), resizes the window and
    // binds the variable by id; true when the name list has the id.
    bool Read(XML_Reader& reader);
    // The Edit Stat Tracker screen; true when a row changed something and
    // the screen was left with OK.
    bool Edit();

    // The name list while it is alive; null otherwise.
    QelNameList* NameList() const;
    void SetNameList(QelNameList* list) { nameList_ = list; }
    const QelObj& Variable() const { return variable_; }
    void SetVariable(const QelObj& variable) { variable_ = variable; }
    int32_t Id() const { return variable_.id; }
    int Period() const { return period_; }
    void SetPeriod(int period) { period_ = period; }
    double SampleInterval() const { return sampleInterval_; }
    StabLimit& CvLimit() { return cvLimit_; }
    StabLimit& SlopeLimit() { return slopeLimit_; }
    StabLimit& SdLimit() { return sdLimit_; }
    const StabLimit& CvLimit() const { return cvLimit_; }
    const StabLimit& SlopeLimit() const { return slopeLimit_; }
    const StabLimit& SdLimit() const { return sdLimit_; }

    // int(period / interval), held within 1 .. the 32-bit range.
    static int WindowCapacity(int period, double interval);

private:
    QelNameList* nameList_ = nullptr;
    int period_ = 20;
    double sampleInterval_ = 1.0;
    QelObj variable_;
    StabLimit cvLimit_{false, 1};
    StabLimit slopeLimit_{true, 1};
    StabLimit sdLimit_{false, 1};
};
