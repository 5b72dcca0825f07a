/*
 * Holds an ordered list of owned trackers and moves it between a handle, a braced text and a
 * tagged definition file. The constructors and the destructor keep LiveSets in step with the sets
 * that exist, and FromHandle looks there before it casts a handle's pointer. SetValue and SValue
 * deal with the text, while the Read and Write overloads all end in the IOPath versions, fed by a
 * memory buffer or the file dialog. The name list is only borrowed, so NameList checks that it is
 * still alive.
 */
#include "fit/StatTrackerPackage.h"

#include <unordered_set>

#include "device/fs/HostFileSystem.h"
#include "fit/TrackerText.h"
#include "io/BufferPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "io/IOServices.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "osapi/OSServices.h"
#include "osapi/StopPoll.h"
#include "program/QelApp.h"
#include "values/TextUtils.h"

namespace {

// Read and Write share these names. Changing one stops stored definitions from matching, and a
// file whose root does not match reads as a set without trackers.
const char* const kRoot = "STAT TRACKER";
const char* const kTitle = "TITLE";
const char* const kItem = "ITEM";

// The live sets, by the address of their ComplexObject part (language
// thread only).
std::unordered_set<const void*>& LiveSets()
{
    static std::unordered_set<const void*> live;
    return live;
}

// The file-name part of a device file name.
std::string FileNamePart(const std::string& fileName)
{
    std::string folder;
    std::string name;
    filespec_split(fileName.c_str(), folder, name);
    return name;
}

// Runs the file dialog of the OS; the opened file, or null when it was left
// without one.
std::unique_ptr<IOPath> AskFile(OSServices* os, unsigned char mode, const char* title, std::string& name)
{
    const auto& dialog = IOServices::Installed().fileDialog;
    if (!dialog)
        return nullptr;
    FileDialogRequest request;
    request.os = os;
    request.mode = mode;
    // The system's own files convert line ends both ways.
    request.dfcIn = "e";
    request.dfcOut = "e";
    request.title = title;
    request.name = name;
    std::unique_ptr<IOPath> file(dialog(request));
    // The caller's name changes only when a file was opened, so a cancelled dialog keeps the
    // earlier preset.
    if (file)
        name = request.name;
    return file;
}

}  // namespace

StatTrackerPackage::StatTrackerPackage(QelNameList* nameList, OSServices* os) : nameList_(nameList), os_(os)
{
    LiveSets().insert(static_cast<const ComplexObject*>(this));
}

StatTrackerPackage::StatTrackerPackage(const StatTrackerPackage& other) : ComplexObject(other), os_(other.os_)
{
    LiveSets().insert(static_cast<const ComplexObject*>(this));
    // _Copy leaves owner_ alone, so it keeps its null default and the copy belongs to no program.
    _Copy(other);
}

StatTrackerPackage::~StatTrackerPackage()
{
    LiveSets().erase(static_cast<const ComplexObject*>(this));
}

QelApp* StatTrackerPackage::RunningProgram() const
{
    return os_ ? os_->ActiveSys() : nullptr;
}

QelPtr StatTrackerPackage::Handle() const
{
    return const_cast<StatTrackerPackage*>(this)->HandleAs(qtStatTracker);
}

StatTrackerPackage* StatTrackerPackage::FromHandle(const QelPtr& handle)
{
    // The address is looked up before anything is read through it, since the set may be gone. The
    // casts below go by way of ComplexObject because that is the address registered; casting
    // straight from void* would be wrong if that base did not sit at the start of the object.
    if (handle.type != qtStatTracker || !handle.ptr || !LiveSets().count(handle.ptr))
        return nullptr;
    return static_cast<StatTrackerPackage*>(static_cast<ComplexObject*>(handle.ptr));
}

QelNameList* StatTrackerPackage::NameList() const
{
    return QelNameList::IsLive(static_cast<const ComplexObject*>(nameList_)) ? nameList_ : nullptr;
}

QelPtr StatTrackerPackage::Clone() const
{
    return (new StatTrackerPackage(*this))->Handle();
}

// ---- text form ------------------------------------------------------------------

bool StatTrackerPackage::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool StatTrackerPackage::SetValue(const std::string& text)
{
    const std::vector<std::string> items = TrackerTextItems(text);
    // Tested before the title or trackers are touched, so a text without items changes nothing.
    // Three items give a title and two trackers.
    if (items.empty())
        return false;
    title_ = Unquoted(items[0]);
    _Clear();
    QelApp* running = RunningProgram();
    for (size_t i = 1; i < items.size(); ++i)
        trackers_.push_back(std::make_unique<QelStatTracker>(nameList_, items[i], running));
    return true;
}

bool StatTrackerPackage::SetValue(const QelPtr& source)
{
    if (source.type == qtStatTracker) {
        const StatTrackerPackage* other = FromHandle(source);
        if (!other)
            return false;
        _Copy(*other);
        return true;
    }
    return SetValue(source.SValue(true));
}

std::string StatTrackerPackage::SValue(bool) const
{
    // The text opens with a blank, which TrackerTextItems trims before parsing. Nothing is put
    // between the trackers' texts here.
    std::string text = " {\"" + title_ + "\"";
    for (const auto& tracker : trackers_)
        text += tracker->SValue(true, RunningProgram());
    return text + " }";
}

// ---- the set ----------------------------------------------------------------------

QelStatTracker* StatTrackerPackage::Get(unsigned i) const
{
    // A -1 from Find turns into the largest unsigned value here and so yields null.
    return i < trackers_.size() ? trackers_[i].get() : nullptr;
}

int StatTrackerPackage::Find(int id) const
{
    for (size_t i = 0; i < trackers_.size(); ++i)
        if (trackers_[i]->Id() == id)
            return int(i);
    return -1;
}

int StatTrackerPackage::NumStable()
{
    int stable = 0;
    for (const auto& tracker : trackers_)
        if (tracker->IsStable())
            ++stable;
    return stable;
}

void StatTrackerPackage::Update(double t)
{
    for (const auto& tracker : trackers_)
        tracker->Add(t);
}

void StatTrackerPackage::Reset(double interval)
{
    QelNameList* list = NameList();
    for (const auto& tracker : trackers_) {
        if (list) {
            // Starts from the current binding and replaces it only when the list knows the id;
            // otherwise the tracker keeps its variable. The new interval is applied in either
            // case, even without a live list.
            QelObj entry = tracker->Variable();
            if (list->ObjectFromID(tracker->Id(), entry))
                tracker->SetVariable(entry);
        }
        tracker->UpdateFreq(interval);
    }
}

void StatTrackerPackage::Flush(QelNameList* list)
{
    nameList_ = list;
    _Clear();
}

void StatTrackerPackage::RemoveItem(int i)
{
    // Positions outside the set are ignored. Trackers after the removed one move down by one, so
    // positions found earlier no longer fit, though pointers to the remaining trackers stay good.
    if (i >= 0 && size_t(i) < trackers_.size())
        trackers_.erase(trackers_.begin() + i);
}

void StatTrackerPackage::Append(std::unique_ptr<QelStatTracker> tracker)
{
    // The tracker must not be null: the loops over the set dereference each entry without a test.
    trackers_.push_back(std::move(tracker));
}

void StatTrackerPackage::_Clear()
{
    trackers_.clear();
}

void StatTrackerPackage::_Copy(const StatTrackerPackage& other)
{
    // Without this test, copying a set onto itself would clear the very trackers it is about to
    // copy.
    if (&other == this)
        return;
    _Clear();
    nameList_ = other.nameList_;
    sampleInterval_ = other.sampleInterval_;
    title_ = other.title_;
    fileName_ = other.fileName_;
    for (const auto& tracker : other.trackers_)
        trackers_.push_back(std::make_unique<QelStatTracker>(*tracker));
}

std::string StatTrackerPackage::BuildLabels(const char* prefix, char sep) const
{
    std::string text;
    for (size_t i = 0; i < trackers_.size(); ++i) {
        // Only the inner quotes are written; the caller supplies the outermost pair. Prefix Mean,
        // labels A and B and a comma give Mean(A)","Mean(B).
        if (i > 0)
            text += std::string("\"") + sep + "\"";
        text += std::string(prefix ? prefix : "") + "(" + trackers_[i]->VarName() + ")";
    }
    return text;
}

std::string StatTrackerPackage::BuildValues(double (*statistic)(StatTracker*), char sep) const
{
    std::string text;
    for (size_t i = 0; i < trackers_.size(); ++i) {
        if (i > 0)
            text += sep;
        // Four significant digits: 3.14159 becomes 3.142 and 12345.6 becomes 1.235e+04.
        text += Printed("%1.4g", statistic(trackers_[i].get()));
    }
    return text;
}

// ---- definition files -------------------------------------------------------------

void StatTrackerPackage::Read(IOPath* path)
{
    // The trackers are read aside and taken at the end, so that a read that
    // a power off ends leaves the set as it was.
    std::vector<std::unique_ptr<QelStatTracker>> read;
    std::string title = title_;
    StopPoll poll(os_);
    XML_Reader reader(path, poll);
    if (reader.Clip(kRoot)) {
        reader.Value(kTitle, title);
        while (reader.Clip(kItem)) {
            auto tracker = std::make_unique<QelStatTracker>(NameList());
            tracker->Read(reader);
            // The set's own interval is applied after the item's keys are read, so it has the last
            // word.
            tracker->UpdateFreq(sampleInterval_);
            read.push_back(std::move(tracker));
            reader.Unclip(false);
            // The next search starts after this item.
            reader.Skip(kItem);
        }
    }
    reader.Unclip(true);
    // Without a matching root the title is still the old one and the list is empty, so the set
    // keeps its title but loses its trackers.
    title_ = title;
    trackers_ = std::move(read);
}

void StatTrackerPackage::Read(const char* text)
{
    BufferPath source{std::string(text ? text : "")};
    Read(&source);
}

void StatTrackerPackage::Write(IOPath* path, bool indented) const
{
    XML_Writer writer(path, indented);
    writer.Start(kRoot);
    writer.WriteQuoted(kTitle, title_);
    for (const auto& tracker : trackers_) {
        writer.Start(kItem);
        tracker->Write(writer);
        writer.End();
    }
    writer.End();
}

std::string StatTrackerPackage::WriteString(bool indented) const
{
    BufferPath text(0u);
    Write(&text, indented);
    return text.MakeString();
}

bool StatTrackerPackage::Read()
{
    std::unique_ptr<IOPath> file = AskFile(os_, 1, "Read StatTracker Configs", fileName_);
    if (!file)
        return false;
    Read(file.get());
    // Must follow the read, which sets title_ from the definition; the file's name then takes its
    // place. True is returned even if the file held no trackers.
    title_ = FileNamePart(fileName_);
    file->Close();
    return true;
}

bool StatTrackerPackage::Write()
{
    std::unique_ptr<IOPath> file = AskFile(os_, 2, "Store StatTracker Config", fileName_);
    if (!file)
        return false;
    // Set before writing, so that the stored TITLE already carries the new file's name.
    title_ = FileNamePart(fileName_);
    Write(file.get(), true);
    return file->Finish();
}

void* MakeStatTrackerSet(const MakeInfo& request)
{
    // The void pointer has to be the ComplexObject address, the one LiveSets holds and FromHandle
    // casts back from.
    return static_cast<ComplexObject*>(new StatTrackerPackage(nullptr, request.program ? request.program->OS() : nullptr));
}
