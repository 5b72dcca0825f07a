#include "io/XML_Reader.h"

#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/TextUtils.h"

XML_Reader::XML_Reader(IOPath* target) : XML_base(target)
{
    _InitLimits();
}

void XML_Reader::_InitLimits()
{
    ranges_.assign(1, ::GetPP(path));
}

void XML_Reader::_ResetToLimits()
{
    if (!path || ranges_.empty())
        return;
    const PathPos& range = ranges_.back();
    // The fill first, so that a read position past the old fill is not
    // clamped to it.
    path->SetFill(static_cast<long>(range.fill), srStart);
    path->SetEmpty(static_cast<long>(range.empty), srStart, true);
}

bool XML_Reader::Clip(const std::string& name)
{
    if (!path)
        return false;
    _ResetToLimits();
    if (PathReadThru(path, _Start(name).c_str()) != 1)
        return false;
    const unsigned long start = path->GetEmpty();
    const std::string endTag = _End(name);
    if (PathReadThru(path, endTag.c_str()) != 1)
        return false;
    const unsigned long end = path->GetEmpty() - endTag.size();
    ranges_.push_back(PathPos{start, end});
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
    const uint64_t contentEnd = ranges_.back().fill;
    Unclip(false);
    ranges_.back().empty = contentEnd + _End(name).size();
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
