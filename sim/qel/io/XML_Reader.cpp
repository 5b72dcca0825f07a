#include "io/XML_Reader.h"

#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "io/PathTextCopy.h"
#include "osapi/StopPoll.h"
#include "values/TextUtils.h"

namespace {

// The name a search looks for: its tags are searched as C texts, so a name
// ends at its first NUL, and the clipped range is measured with the tag so
// searched.
std::string SearchedName(const std::string& name)
{
    return name.substr(0, name.find('\0'));
}

}  // namespace

XML_Reader::XML_Reader(IOPath* target) : XML_base(target), source_(target)
{
    _InitLimits();
}

XML_Reader::XML_Reader(IOPath* target, StopPoll& poll) : XML_base(target), source_(target), poll_(&poll)
{
    if (target) {
        const PathPos start = target->GetPP();
        auto copy = std::make_unique<PathTextCopy>();
        if (copy->Take(*target, poll)) {
            copy_ = std::move(copy);
            path = &copy_->Text();
            ranges_.assign(1, Range{PathPos{0, copy_->Length()}, start});
            _ResetToLimits();
            return;
        }
        // Read directly, from where the path stood.
        target->SetPP(start);
    }
    _InitLimits();
}

XML_Reader::~XML_Reader()
{
    // The path is left as the last operation would have left it, had it
    // read the path itself.
    if (copy_ && source_) {
        const PathPos& range = ranges_.back().inPath;
        source_->SetFill(static_cast<long>(range.fill), srStart);
        source_->SetEmpty(static_cast<long>(readToEnd_ ? range.fill : range.empty), srStart, true);
    }
}

uint64_t XML_Reader::InPath(uint64_t read) const
{
    return copy_ ? copy_->PathPositionAfter(read) : read;
}

void XML_Reader::_InitLimits()
{
    const PathPos here = ::GetPP(path);
    ranges_.assign(1, Range{here, here});
}

void XML_Reader::_ResetToLimits()
{
    if (!path || ranges_.empty())
        return;
    readToEnd_ = false;
    const PathPos& range = ranges_.back().read;
    // The fill first, so that a read position past the old fill is not
    // clamped to it.
    path->SetFill(static_cast<long>(range.fill), srStart);
    path->SetEmpty(static_cast<long>(range.empty), srStart, true);
}

bool XML_Reader::Clip(const std::string& given)
{
    const std::string name = SearchedName(given);
    if (!path)
        return false;
    if (poll_)
        poll_->Step();
    _ResetToLimits();
    readToEnd_ = true;
    if (path->ReadThru(_Start(name).c_str(), poll_) != 1)
        return false;
    const uint64_t start = path->GetEmpty();
    const std::string endTag = _End(name);
    if (path->ReadThru(endTag.c_str(), poll_) != 1)
        return false;
    const uint64_t afterEnd = path->GetEmpty();
    ranges_.push_back(Range{PathPos{start, afterEnd - endTag.size()},
                            PathPos{InPath(start), InPath(afterEnd) - endTag.size()}});
    _ResetToLimits();
    return true;
}

void XML_Reader::Unclip(bool all)
{
    if (all)
        ranges_.resize(1);
    else if (ranges_.size() > 1)
        ranges_.pop_back();
    _ResetToLimits();
}

bool XML_Reader::Skip(const std::string& name)
{
    if (!Clip(name))
        return false;
    const Range content = ranges_.back();
    const uint64_t endTag = _End(SearchedName(name)).size();
    Unclip(false);
    ranges_.back().read.empty = content.read.fill + endTag;
    ranges_.back().inPath.empty = content.inPath.fill + endTag;
    _ResetToLimits();
    return true;
}

bool XML_Reader::Value(const std::string& name, int32_t& value)
{
    if (!Clip(name))
        return false;
    long scanned = 0;
    PathScan(path, &scanned);
    value = static_cast<int32_t>(scanned);
    Unclip(false);
    return true;
}

bool XML_Reader::Value(const std::string& name, double& value)
{
    if (!Clip(name))
        return false;
    PathScanDouble(path, 0, skipAny, &value);
    Unclip(false);
    return true;
}

bool XML_Reader::Value(const std::string& name, std::string& value)
{
    if (!Clip(name))
        return false;
    std::string scanned;
    PathScanString(path, scanned);
    value = scanned;
    Unclip(false);
    return true;
}

bool XML_Reader::Value(const std::string& name, bool& value)
{
    std::string word;
    if (!Value(name, word))
        return false;
    value = jstricmp(word, "true") == 0;
    return true;
}
