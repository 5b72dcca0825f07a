/*
 * Shows the files of the current directory as text lines that each carry their entry. GetFiles
 * reads and sorts the directory into entries_, and RebuildList turns the entries into lines;
 * NextFilter, NextFormat and Sort each change one setting and then rerun as much of that path as
 * the setting affects. The lines refer to entries held by entries_, so once those are cleared the
 * lines must be rebuilt before they are used again.
 */
#include "filer/FileListViewer.h"

#include <cstdio>

#include "console/AlphaManager.h"
#include "device/fs/DirInfo.h"
#include "values/TextUtils.h"

void ShownFileEntries::AddFile(const dirinfo* entry)
{
    // Dropping the name before it is stored keeps excluded files out of Count and the sort as well
    // as the lines.
    if (entry && entry->name && leftOut.count(entry->name))
        return;
    FileDirInfoList::AddFile(entry);
}

FileListViewer::FileListViewer() : ListBox(&fileLines_, 10, 1) {}

FileListViewer::~FileListViewer() = default;

bool FileListViewer::Start()
{
    Paint();
    return true;
}

std::string FileListViewer::FilterName() const
{
    return filters_.empty() ? std::string() : filters_[size_t(filterIndex_)].first;
}

void FileListViewer::SetFilesWindow()
{
    if (AlphaManager* console = AlphaManager::Current())
        console->Window(&Info().rect);
}

std::string FileListViewer::CurrentLine()
{
    const int i = CursorIndex();
    if (i < 0)
        return {};
    const auto* info = static_cast<const FileDirectoryInfo*>(fileLines_.GetJObject(uint32_t(i)));
    return info ? info->name : std::string();
}

void FileListViewer::FindAndSet(const std::string& name)
{
    for (int i = 0; i < Count(); ++i) {
        if (jstricmp(entries_.Entry(i)->name, name) == 0) {
            StartingIndex(i);
            return;
        }
    }
}

std::string FileListViewer::Entry(const FileDirectoryInfo& info) const
{
    // The longest prefix normally made here is the date form, such as "2024-03-05 14:07:09 " with
    // 20 characters.
    char prefix[64];
    switch (format_) {
    case 1:
        std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d %02d:%02d:%02d ", info.year, info.month, info.day,
                      info.hour, info.minute, info.second);
        return prefix + info.name;
    case 2:
        std::snprintf(prefix, sizeof prefix, "%7lld ", static_cast<long long>(info.size));
        return prefix + info.name;
    default:
        return info.name;
    }
}

void FileListViewer::RebuildList()
{
    fileLines_.Clear();
    for (int i = 0; i < Count(); ++i) {
        FileDirectoryInfo* info = entries_.Entry(i);
        fileLines_.AddObject(Entry(*info), info, 0);
    }
    StartingIndex(CursorIndex());
}

void FileListViewer::NextFormat()
{
    format_ = (format_ + 1) % 3;
    RebuildList();
}

void FileListViewer::GetFiles()
{
    const std::string pattern = filters_.empty() ? std::string() : filters_[size_t(filterIndex_)].second;
    // The exclude scans below also pass through AddFile, so leftOut must be empty until they are
    // done.
    entries_.leftOut.clear();
    std::set<std::string> excluded;
    for (const std::string& exclude : excludes_) {
        // Scan appends, and entries_ serves here as scratch space: without this, each pass would
        // collect the earlier names again.
        entries_.Clear();
        entries_.Scan(ListFiles, exclude, 0);
        for (int i = 0; i < Count(); ++i)
            excluded.insert(entries_.Entry(i)->name);
    }
    entries_.Clear();
    entries_.leftOut = std::move(excluded);
    entries_.Scan(ListFiles, pattern, 0);
    entries_.leftOut.clear();
    entries_.Sort();
    RebuildList();
}

void FileListViewer::NextFilter()
{
    if (filters_.empty())
        return;
    // With three filters, index 2 goes to (2 + 1) % 3 = 0.
    filterIndex_ = (filterIndex_ + 1) % int(filters_.size());
    GetFiles();
}

void FileListViewer::Sort(char key, bool ascending)
{
    entries_.Sort(key, ascending);
    RebuildList();
}

void FileListViewer::AddFilter(const std::string& name, const std::string& pattern)
{
    filters_.emplace_back(name, pattern);
}

void FileListViewer::AddExcludeFilter(const std::string& pattern)
{
    excludes_.push_back(pattern);
}
