/*
 * Collects directory entries from the file system's listing callback into a linked list, which can
 * then be sorted and walked. The cursor of First and Next is part of the list object, so two walks
 * at once would disturb each other. Pointers given out stay good through sorting and further
 * scans, because list nodes do not move, but not beyond a clear.
 */
#include "filer/FileDirInfoList.h"

#include "device/clock/ClockFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "values/TextUtils.h"

// Copies what it needs from the entry and turns the six date fields into one number, so sorting by
// date is a single comparison.
FileDirectoryInfo::FileDirectoryInfo(const dirinfo& entry, int32_t tagValue)
    : name(entry.name ? entry.name : ""),
      kind(static_cast<uint32_t>(entry.type)),
      size(entry.size),
      attribute(entry.attributes),
      year(entry.year),
      month(entry.month),
      day(entry.day),
      hour(entry.hour),
      minute(entry.minute),
      second(entry.second),
      timeStamp(td_to_secs(entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second)),
      tag(tagValue)
{
}

namespace {

bool AscName(const FileDirectoryInfo& a, const FileDirectoryInfo& b)
{
    return jstricmp(a.name, b.name) < 0;
}

bool AscDate(const FileDirectoryInfo& a, const FileDirectoryInfo& b)
{
    return a.timeStamp < b.timeStamp;
}

bool AscSize(const FileDirectoryInfo& a, const FileDirectoryInfo& b)
{
    return a.size < b.size;
}

bool AscTag(const FileDirectoryInfo& a, const FileDirectoryInfo& b)
{
    return a.tag < b.tag;
}

// The list's merge sort is stable; a descending order exchanges the
// operands of the ascending test (never negates it), so equal keys keep
// their order in both directions.
template <bool (*Before)(const FileDirectoryInfo&, const FileDirectoryInfo&)>
void SortList(std::list<FileDirectoryInfo>& entries, bool ascending)
{
    if (ascending)
        entries.sort([](const FileDirectoryInfo& a, const FileDirectoryInfo& b) { return Before(a, b); });
    else
        entries.sort([](const FileDirectoryInfo& a, const FileDirectoryInfo& b) { return Before(b, a); });
}

}  // namespace

short _FilerCat(void* list, const char*, dirinfo* entry)
{
    if (list && entry)
        static_cast<FileDirInfoList*>(list)->AddFile(entry);
    // Asks the listing to go on to the next entry.
    return 1;
}

FileDirInfoList::~FileDirInfoList()
{
    _Clear();
}

// Adds to what is already there, so several scans can fill one list, each with its own tag for
// SortByTag to group by.
short FileDirInfoList::Scan(int kinds, const std::string& pattern, int tagValue)
{
    tagValue_ = tagValue;
    return file_list(kinds, pattern.c_str(), &_FilerCat, "", this);
}

void FileDirInfoList::AddFile(const dirinfo* entry)
{
    if (entry)
        entries_.emplace_back(*entry, tagValue_);
}

void FileDirInfoList::_Clear()
{
    entries_.clear();
    // Clearing ends the validity of an iterator to an entry, so the cursor is moved to the end.
    position_ = entries_.end();
    iterating_ = false;
}

void FileDirInfoList::Clear()
{
    _Clear();
}

void FileDirInfoList::Sort(char key, bool ascending)
{
    // Key and direction are kept so that Sort without arguments can repeat them, for instance
    // after another scan. A key other than the four below leaves the order alone.
    sortKey_ = key;
    ascending_ = ascending;
    switch (key) {
    case 'D': SortByDate(ascending); break;
    case 'N': SortByName(ascending); break;
    case 'S': SortBySize(ascending); break;
    case 'T': SortByTag(ascending); break;
    default: break;
    }
}

void FileDirInfoList::Sort()
{
    Sort(sortKey_, ascending_);
}

void FileDirInfoList::SortByName(bool ascending)
{
    SortList<&AscName>(entries_, ascending);
}

void FileDirInfoList::SortByDate(bool ascending)
{
    SortList<&AscDate>(entries_, ascending);
}

void FileDirInfoList::SortBySize(bool ascending)
{
    SortList<&AscSize>(entries_, ascending);
}

void FileDirInfoList::SortByTag(bool ascending)
{
    SortList<&AscTag>(entries_, ascending);
}

FileDirectoryInfo* FileDirInfoList::First()
{
    iterating_ = true;
    position_ = entries_.begin();
    return position_ == entries_.end() ? nullptr : &*position_;
}

FileDirectoryInfo* FileDirInfoList::Next()
{
    // The first call after construction or a clear starts the walk, so a loop may use Next alone.
    if (!iterating_)
        return First();
    // A finished walk keeps giving null until First or a clear, and the iterator is never moved
    // past the end.
    if (position_ == entries_.end())
        return nullptr;
    ++position_;
    return position_ == entries_.end() ? nullptr : &*position_;
}

// Counts from 0 and walks the nodes, so the cost grows with n; First and Next suit a full pass
// better. The walk's cursor is not touched.
FileDirectoryInfo* FileDirInfoList::Entry(int n)
{
    if (n < 0 || n >= Count())
        return nullptr;
    auto it = entries_.begin();
    std::advance(it, n);
    return &*it;
}
