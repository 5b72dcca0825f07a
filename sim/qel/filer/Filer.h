#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filer/FilerList.h"

class DirectoryDialog;
class IOPath;
class OSServices;
class QuickSoft;
class TrashTool;

// The QEL programs the filer runs on its files: each finds the files in the
// OS's argument buffer (the standard path ARGS), one double-quoted full path
// and a line feed per file, and may append one result character per file,
// "0" for a file it handled. The graph program gets one bare name.
constexpr const char* FILER_PRINTPROG = "/Sys/Lib/FPRINT";
constexpr const char* FILER_DUPLICATEPROG = "/Sys/Lib/FDUPLCT";
constexpr const char* FILER_GRAPH = "/Sys/Lib/FGRAPH";

// The interactive file manager: the files of one directory that match a
// filter, beside a status panel, with a 25-key soft-key bar for tagging,
// copying, moving and trashing the tagged files, renaming, viewing, editing
// and running a file, a search over all directories, the volumes' space,
// sorting, the choice of directory, the three programs above, ejecting the
// flash card and the directory that stays current when it ends. Laid out for
// the 40 by 8 console: status in columns 1 to 16, the list from column 18,
// a line on row 7 and the soft keys on row 8.
//
// Tags: 0 not tagged, 1 tagged, 2 done (copied, moved, trashed or reported
// handled by a program); actions on the tagged files take tag 1 only.
// Between actions the device's current directory is the one shown, since
// entries are named relative to it. Language thread only; every key wait
// serves the OS in the background.
class Filer {
public:
    // os: the OS the filer runs under (its display, argument buffer and
    // programs); null when there is none.
    explicit Filer(OSServices* os);
    ~Filer();
    Filer(const Filer&) = delete;
    Filer& operator=(const Filer&) = delete;

    // Runs until Escape from the start directory (an empty or unusable one
    // keeps the current directory).
    void Execute(const char* startDir);

    // The file search: asks for a pattern (kept in pattern), scans every
    // directory of the OS's tree and lists the matches by directory, where
    // the user can view a file, see its details or jump to its directory.
    // 1 when a directory was chosen, then in directory; 0 otherwise, the
    // current directory then as it was.
    int FindFiles(std::string& pattern, std::string& directory);
    // Lists the size, use and free space of every volume.
    void ShowSpace();

    // What the status panel shows.
    const std::string& CurrentDirectory() const { return currentDir_; }
    FilerList& List() { return list_; }

private:
    void DoKey(short key);

    // Drawing.
    void reset_window();
    void make_file_window();
    void make_status();
    void update_tagged();
    void label_aux();
    void cleanup();

    // Reading the directory.
    void recount();
    void scan_for_files();
    void rescan();

    // Tagging.
    void tag_one_toggle();
    void tag_files();
    void tag_options(short c);
    bool no_tagged();

    // Copy, move and trash.
    void copy_files();
    void move_files();
    // Copies or moves the tagged files to a picked directory, printing a
    // line per file; the number handled.
    int transfer_files(bool move);
    short ask_overwrite(const char* verb, const std::string& destination);
    void DeleteTaggedFiles();
    void delete_tagged();

    // Rename, filter, sort, exit directory, flash card.
    void rename_file();
    void ChangeFilter();
    void SortFiles();
    void SetWorking();
    void Unmount();

    // External programs and the argument buffer.
    // Writes one line per tagged file whose path can be passed as a line
    // (none holding a double quote or a line end); the entries written.
    std::vector<FileDirectoryInfo*> BuildArgList();
    void DisposeArgs();
    void RunFromFiler(const std::string& program);
    void RunExternalOnThis(const char* program);
    void RunExternalOnTagged(const char* program, bool rescanAfter);
    void UpdateTags(const std::vector<FileDirectoryInfo*>& passed);

    std::string currentDir_;
    OSServices* os_;
    std::string exitDir_;
    int16_t totalCount_ = 0;
    int16_t taggedCount_ = 0;
    uint64_t taggedBytes_ = 0;
    uint64_t totalBytes_ = 0;
    std::string filter_;
    std::string searchPattern_;
    int16_t listHeight_;
    FilerList list_;

    // Made by Execute for its run.
    std::unique_ptr<TrashTool> trash_;
    std::unique_ptr<DirectoryDialog> dirDialog_;
    std::unique_ptr<QuickSoft> keys_;
};

// Copies or moves (operation: file_copy or file_move) one file under the
// overwrite policy: Y overwrites, A asks at a clash, N skips clashes. Prints
// what went wrong on the display path; true when the file was handled.
using FilerOperation = short (*)(const char* source, const char* target, short overwrite);
bool _copyfile(IOPath* display, const std::string& source, const std::string& target, short policy,
               FilerOperation operation);

// Whether a file name may be passed to a program as one line of the
// argument buffer: it holds no double quote and no line end.
bool FilerArgumentSafe(const std::string& text);
