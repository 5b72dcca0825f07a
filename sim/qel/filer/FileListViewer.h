#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/ListBox.h"
#include "filer/FileDirInfoList.h"
#include "values/JStrings.h"

// The entries the file list shows: a directory entry list that leaves out
// the names it is told to, as they are listed.
class ShownFileEntries : public FileDirInfoList {
public:
    void AddFile(const dirinfo* entry) override;

    // Names left out, compared exactly (case counts).
    std::set<std::string> leftOut;
};

// The file dialog's list of the current directory's plain files: those that
// match the current filter (every file without filters), less those that
// match one of the exclude patterns, sorted by the remembered key and shown
// one line per entry in the current format: 0 the name, 1 the date and time
// of the last change and the name, 2 the size and the name. Every line
// carries its entry. A list box with ten soft keys in one row, which the
// dialog labels. Language thread only.
class FileListViewer : public ListBox {
public:
    FileListViewer();
    ~FileListViewer() override;

    // Paints the list (frame, bar and lines); true.
    bool Start();
    // The current filter's name; empty without filters.
    std::string FilterName() const;
    // Makes the inside of the list's frame, as its last draw left it, the
    // console window.
    void SetFilesWindow();
    // The name of the entry on the cursor line; empty when there is none.
    std::string CurrentLine();
    // Puts the cursor on the first entry whose name equals name ignoring
    // case; nothing when there is none.
    void FindAndSet(const std::string& name);
    // The text of the entry's line in the current format.
    std::string Entry(const FileDirectoryInfo& info) const;
    // Lines anew from the entries, in order; the cursor stays within them.
    void RebuildList();
    // Format 0, 1, 2, then 0 again.
    void NextFormat();
    // Reads the current directory again.
    void GetFiles();
    // The next filter (after the last, the first), and the directory again.
    void NextFilter();
    int Count() const { return entries_.Count(); }
    // Sorts the entries by 'N' name, 'D' date or 'S' size and remembers it.
    void Sort(char key, bool ascending);

    void AddFilter(const std::string& name, const std::string& pattern);
    void AddExcludeFilter(const std::string& pattern);
    bool HasFilters() const { return !filters_.empty(); }
    int Format() const { return format_; }

private:
    JStrings fileLines_;
    ShownFileEntries entries_;
    int format_ = 0;
    std::vector<std::pair<std::string, std::string>> filters_;
    int filterIndex_ = 0;
    std::vector<std::string> excludes_;
};
