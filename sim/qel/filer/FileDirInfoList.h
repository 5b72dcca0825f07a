#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "device/fs/DirInfo.h"
#include "values/JObject.h"

// One directory entry: a copy of a listing record, the seconds since 1970 of
// its local modification time (for date sorting), and a tag its list's owner
// uses freely (the filer: 0 not tagged, 1 tagged, 2 done; the file search: a
// directory number). It can ride on a string-list line.
struct FileDirectoryInfo : public JObject {
    FileDirectoryInfo() = default;
    FileDirectoryInfo(const dirinfo& entry, int32_t tagValue);

    std::string name;  // inside its folder, no path
    uint32_t kind = 0;  // 1 file, 2 folder
    int64_t size = 0;
    uint16_t attribute = 0;
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    uint64_t timeStamp = 0;
    int32_t tag = 0;
};

// A list of directory entries in insertion order, filled from folder
// listings and sortable by name, date, size or tag. Sorting is stable in
// both directions: entries whose keys are equal keep their order. The list
// owns its entries; their addresses stay valid until they are cleared, so
// string-list lines can carry them.
//
// The filer's list view derives from it and overrides Scan, Clear and both
// Sort operations; AddFile is shared.
class FileDirInfoList {
public:
    FileDirInfoList() = default;
    FileDirInfoList(const FileDirInfoList&) = delete;
    FileDirInfoList& operator=(const FileDirInfoList&) = delete;
    virtual ~FileDirInfoList();

    // Stores the tag value and appends one entry per entry of the kinds
    // (QelFileType bits) whose names match the pattern (folder part
    // optional, relative to the current folder; empty: the current folder).
    // The list is not emptied first. The number of entries this call added.
    virtual short Scan(int kinds, const std::string& pattern, int tagValue);
    // Appends an entry made from the record and the current tag value.
    virtual void AddFile(const dirinfo* entry);
    // Removes every entry and ends the iteration; the sort key, direction
    // and tag value stay.
    virtual void Clear();
    // Stores the key and direction, then sorts: 'D' date, 'N' name, 'S'
    // size, 'T' tag. Any other key is stored and changes nothing.
    virtual void Sort(char key, bool ascending);
    // Sorts again by the stored key and direction (through the virtual
    // Sort, so a derived list's own sorting runs).
    virtual void Sort();

    // Iteration: First starts it (null on an empty list); Next before any
    // First acts as First, and once it has given null at the end it keeps
    // giving null until First or Clear.
    FileDirectoryInfo* First();
    FileDirectoryInfo* Next();
    // The n-th entry from 0; null out of range. Leaves the iteration alone.
    FileDirectoryInfo* Entry(int n);
    int Count() const { return static_cast<int>(entries_.size()); }

    // Sort by one key without changing the stored one.
    void SortByName(bool ascending);
    void SortByDate(bool ascending);
    void SortBySize(bool ascending);
    void SortByTag(bool ascending);

    char SortKey() const { return sortKey_; }
    bool Ascending() const { return ascending_; }
    int32_t TagValue() const { return tagValue_; }

protected:
    void _Clear();

private:
    std::list<FileDirectoryInfo> entries_;
    std::list<FileDirectoryInfo>::iterator position_ = entries_.end();
    char sortKey_ = 'N';
    bool ascending_ = true;
    bool iterating_ = false;
    int32_t tagValue_ = 0;
};

// The listing callback of Scan: hands the entry to the list's AddFile
// (list is the FileDirInfoList) and asks for more.
short _FilerCat(void* list, const char* text, dirinfo* entry);
