#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fit/QelStatTracker.h"
#include "values/ComplexObject.h"
#include "values/MakeInfo.h"

class IOPath;
class OSServices;
class QelApp;

// The tracker set (type 24, printed "StatTracker"): an ordered set of
// trackers whose variables come from a name list (not owned), with a title
// and the file name the file dialogs last used. The set owns its trackers.
// It is stored as a stability definition:
//   <STAT TRACKER> <TITLE>"title"</TITLE> <ITEM> eight keys </ITEM> ...
//   </STAT TRACKER>
// and its text form is ' {"title"' followed by each tracker's text and " }".
//
// Every live set is known by the address of its ComplexObject part, so a
// handle kept after its set was freed is recognised (FromHandle).
class StatTrackerPackage : public ComplexObject {
public:
    // The trackers' texts name variables of the running program of the OS
    // (null: none), which also asks for the definition files.
    StatTrackerPackage(QelNameList* nameList, OSServices* os);
    // A copy of the other's trackers, samples included, under its OS; not
    // program-owned.
    StatTrackerPackage(const StatTrackerPackage& other);
    StatTrackerPackage& operator=(const StatTrackerPackage&) = delete;
    ~StatTrackerPackage() override;

    QelType Code() const override { return qtStatTracker; }
    QelPtr Clone() const override;
    bool SetValue(const char* text) override;
    // Reads a set's text: the title, then one tracker per further item;
    // false, with the set unchanged, for a text without items.
    bool SetValue(const std::string& text) override;
    // Another set is copied; any other value is read through its text form.
    bool SetValue(const QelPtr& source) override;
    std::string SValue(bool braces) const override;

    int Count() const { return int(trackers_.size()); }
    // Tracker i, null out of range.
    QelStatTracker* Get(unsigned i) const;
    // The position of the first tracker with the id, -1 when none.
    int Find(int id) const;
    int NumStable();
    // One sample of every tracker's variable at time t.
    void Update(double t);
    // Every tracker rebound by id to the name list and given the interval
    // (windows emptied). The set's own interval stays.
    void Reset(double interval);
    // The set is bound to the list (null: none) and loses every tracker.
    void Flush(QelNameList* list);
    void RemoveItem(int i);
    // Appends a tracker the set then owns.
    void Append(std::unique_ptr<QelStatTracker> tracker);

    // For each tracker prefix(label), joined by "sep" in double quotes.
    std::string BuildLabels(const char* prefix, char sep) const;
    // The statistic of each tracker in "%1.4g", joined by sep.
    std::string BuildValues(double (*statistic)(StatTracker*), char sep) const;

    // Reads a definition from the path's read position: the trackers read
    // take the place of the set's (none without a STAT TRACKER element). A
    // power off during the read ends it with the set as it was.
    void Read(IOPath* path);
    void Read(const char* text);
    void Write(IOPath* path, bool indented) const;
    std::string WriteString(bool indented) const;
    // The file dialogs "Read StatTracker Configs" and "Store StatTracker
    // Config", preset to fileName; true when a file was read or written.
    // The title becomes the file's name.
    bool Read();
    bool Write();

    // The Stability Definition editor; true when it changed the set.
    bool Edit();
    bool _Add();
    void _EditLabel();

    void _Clear();
    void _Copy(const StatTrackerPackage& other);

    // The name list while it is alive; null otherwise.
    QelNameList* NameList() const;
    double SampleInterval() const { return sampleInterval_; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }

    // Made by STNEW for that program, which frees it at its end unless
    // STFREE comes first.
    bool ProgramOwned() const { return owner_ != nullptr; }
    QelApp* Owner() const { return owner_; }
    void SetOwner(QelApp* program) { owner_ = program; }

    QelPtr Handle() const;
    // The set a handle holds, or null when it is of another type or gone.
    static StatTrackerPackage* FromHandle(const QelPtr& handle);

private:
    // The OS's running program; null without an OS.
    QelApp* RunningProgram() const;

    std::vector<std::unique_ptr<QelStatTracker>> trackers_;
    QelNameList* nameList_ = nullptr;
    double sampleInterval_ = 1.0;
    std::string title_;
    std::string fileName_;
    QelApp* owner_ = nullptr;
    OSServices* os_ = nullptr;
};

// New storage for a declared or MAKEd tracker set (the value table's make
// for type 24): an empty set without a name list, under the OS of the
// request's program (none without one).
void* MakeStatTrackerSet(const MakeInfo& request);
