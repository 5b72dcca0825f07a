#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "device/fs/DirInfo.h"
#include "values/JObject.h"
#include "values/JStrings.h"

class IOPath;
class OSServices;

// What the directory tree knows of one folder, carried by its line.
struct DirAuxInfo : public JObject {
    DirAuxInfo(int32_t parent, int32_t childCount, int32_t descendants, bool open)
        : parent(parent), childCount(childCount), descendants(descendants), open(open)
    {
    }

    int32_t parent;       // line of the parent folder; -1 for the root
    int32_t childCount;   // what the folder's listing counted (the root's counts "..")
    int32_t descendants;  // the lines after this one that belong to its subtree
    bool open;            // shown expanded by the directory dialog
};

// The context of one step of a tree scan: the tree's lines, the line of the
// folder being listed, the true places of the folders entered so far, and
// the path the scan's progress shows on (null: nowhere).
struct CatDest {
    JStrings* list;
    int32_t parent;
    std::set<std::string>* entered;
    IOPath* progress;
};

// Every folder of the device file system as a full device path ("/",
// "/User", "/User/Data" ...), depth first, children in listing order. Line 0
// is the root. The OS keeps one (FilerDirList); it is scanned when first
// read and kept until something marks it stale (InvalidateFilerDirList).
//
// A folder reached a second time under another name (a symbolic link to a
// folder already in the tree) is left out, as a folder that cannot be
// entered is, so links that lead round in a circle end the scan.
class DirectoryList {
public:
    // The scan's progress shows on the display of the OS.
    explicit DirectoryList(OSServices& os);
    ~DirectoryList();
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    // Scans the file system when the tree is stale.
    void Scan();
    // The next Scan rebuilds the tree.
    void MarkNotReady() { ready_ = false; }
    bool Ready() const { return ready_; }

    // The path of line i; empty out of range. Neither scans.
    std::string Entry(int i) const;
    int Count() const { return static_cast<int>(list_->Count()); }
    // The record of line i; null out of range.
    DirAuxInfo* Info(int i) const;
    // The lines themselves, each carrying its record (the directory dialog
    // builds its view from them).
    JStrings& Lines() { return *list_; }

    // Scans when stale, then writes every path and LF, between double
    // quotes when quoted.
    void WriteToPath(IOPath* path, bool quoted);

    // True only for "/Flash" while a flash card is mounted.
    static bool IsFlash(const std::string& path);
    // "Do you wish to eject the flash ..." with Y, N or Escape; true when Y
    // was pressed and the card was unmounted.
    static bool AskUnmountFlash();

    // Whether a scan shows its progress on the display ("\fScanning file
    // system " and a dot per folder). On at first; send_filers_dir_list
    // sets it, and it keeps that value for every later scan.
    static bool _Feedback;

private:
    void _Clear();
    void _Scan();

    // The lines own their records (deleted by _Clear).
    OSServices& os_;
    std::unique_ptr<JStrings> list_;
    bool ready_ = false;
    bool scanning_ = false;
};

// The listing callback of a scan step (context: a CatDest): records the
// folder and its subtree, and asks for more.
short _dirmap(void* context, const char* text, dirinfo* entry);

// The OS's directory tree; null without an OS.
DirectoryList* FilerDirList(OSServices* os);
// Marks the OS's directory tree stale (nothing without an OS, or while it
// has none yet).
void InvalidateFilerDirList(OSServices* os);
// Sets the progress flag, then writes the OS's tree to the path quoted.
void send_filers_dir_list(OSServices* os, IOPath* path, bool feedback);
