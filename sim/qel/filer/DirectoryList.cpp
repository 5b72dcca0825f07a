/*
 * Builds the folder tree by a recursive listing that moves the current folder along with it. Each
 * callback enters one folder, appends its line, lists its children through the same callback and
 * then stores the record with the subtree's size. Lines and records share one list, and a ready
 * flag decides whether the next Scan does the work again.
 */
#include "filer/DirectoryList.h"

#include <cstring>

#include "console/KeyInput.h"
#include "console/MessageBox.h"
#include "device/fs/HostFileSystem.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"

bool DirectoryList::_Feedback = true;

namespace {

void ShowScanProgress(IOPath* display, const char* text)
{
    if (DirectoryList::_Feedback)
        output_string(display, text);
}

}  // namespace

short _dirmap(void* context, const char*, dirinfo* entry)
{
    auto* dest = static_cast<CatDest*>(context);
    if (!dest || !entry || !entry->name || !std::strcmp(entry->name, ".") || !std::strcmp(entry->name, ".."))
        return 1;
    ShowScanProgress(dest->progress, ".");
    // When Escape is seen, this folder is neither entered nor recorded.
    if (IsEscKey())
        return 1;

    // The folder is entered by its full path, so that no name (one starting
    // with a backslash, say) is read as a path of its own.
    const std::string parent = file_getcwd();
    std::string folder;
    filespec_merge(folder, parent.c_str(), entry->name);
    if (file_chdir(folder.c_str()) != 0)
        return 1;
    const std::string real = file_realpath(file_getcwd());
    // The set holds real places, so a link "/User/Loop" to "/User" fails to insert and is dropped
    // before it can recurse. The folder was already entered, so the way back is needed here too.
    if (real.empty() || !dest->entered->insert(real).second) {
        file_chdir(parent.c_str());
        return 1;
    }

    // The line goes in before the children are listed: they need its number as their parent, and
    // must follow it.
    dest->list->Append(file_getcwd());
    const int32_t line = static_cast<int32_t>(dest->list->Count()) - 1;
    CatDest children{dest->list, line, dest->entered, dest->progress};
    const short count = file_list(ListFolders | ListNoParent, "", &_dirmap, "", &children);
    dest->list->SetJObject(static_cast<uint32_t>(line),
                           new DirAuxInfo(dest->parent, count, static_cast<int32_t>(dest->list->Count()) - line - 1,
                                          false));
    // The next sibling's callback takes the current folder as its parent, so it must be restored.
    file_chdir(parent.c_str());
    return 1;
}

DirectoryList::DirectoryList(OSServices& os) : os_(os), list_(std::make_unique<JStrings>()) {}

DirectoryList::~DirectoryList()
{
    _Clear();
}

void DirectoryList::_Clear()
{
    // The records go first, since the lines hold the pointers to them.
    for (uint32_t i = 0; i < list_->Count(); ++i)
        delete static_cast<DirAuxInfo*>(list_->GetJObject(i));
    list_->Clear();
}

void DirectoryList::Scan()
{
    // A scan serves the OS's events while it checks for Escape; a reader
    // reached from there sees the lines scanned so far.
    if (!ready_ && !scanning_)
        _Scan();
}

void DirectoryList::_Scan()
{
    // A stop that unwinds the scan (the stop key during the Escape check)
    // still leaves the current folder as it was and lets the next Scan run.
    struct Guard {
        bool& scanning;
        // Taken as the guard is built, before the scan moves to the root.
        std::string remembered = file_getcwd();
        explicit Guard(bool& flag) : scanning(flag) { scanning = true; }
        ~Guard()
        {
            file_chdir(remembered.c_str());
            scanning = false;
        }
    } guard(scanning_);
    ShowScanProgress(os_.GetDisplayPath(), "\fScanning file system ");
    _Clear();
    // The root has no callback of its own, so its line and record are made by hand.
    list_->Append("/");
    file_chdir("/");
    std::set<std::string> entered{"/"};
    CatDest root{list_.get(), 0, &entered, os_.GetDisplayPath()};
    const short count = file_list(ListFolders, "", &_dirmap, "", &root);
    // All lines but the root's own are its descendants, and it starts open so that the top folders
    // show.
    list_->SetJObject(0, new DirAuxInfo(-1, count, Count() - 1, true));
    // Set only at the end, so a scan that was unwound is done again.
    ready_ = true;
}

std::string DirectoryList::Entry(int i) const
{
    if (i < 0 || i >= Count())
        return {};
    return list_->Strings(static_cast<uint32_t>(i));
}

DirAuxInfo* DirectoryList::Info(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return static_cast<DirAuxInfo*>(list_->GetJObject(static_cast<uint32_t>(i)));
}

void DirectoryList::WriteToPath(IOPath* path, bool quoted)
{
    Scan();
    for (int i = 0; i < Count(); ++i) {
        const std::string line = quoted ? "\"" + Entry(i) + "\"\n" : Entry(i) + "\n";
        output_string(path, line.c_str());
    }
}

bool DirectoryList::IsFlash(const std::string& path)
{
    return flash_state() == 0 && path == "/Flash";
}

bool DirectoryList::AskUnmountFlash()
{
    short keys[] = {'Y', 'N', 0};
    const short key = ConMess("Do you wish to eject the flash\nmemory card (/Flash) ?", nullptr, ltNone, "(Y/N)",
                              ltBottomRight, 1, keys, 0);
    // The card is unmounted only after Y, as the second test is not reached otherwise.
    return key == 'Y' && flash_unmount() == 0;
}

DirectoryList* FilerDirList(OSServices* os)
{
    return os ? &os->Service<DirectoryList>() : nullptr;
}

void InvalidateFilerDirList(OSServices* os)
{
    if (os)
        if (DirectoryList* tree = os->FindService<DirectoryList>())
            tree->MarkNotReady();
}

void send_filers_dir_list(OSServices* os, IOPath* path, bool feedback)
{
    DirectoryList::_Feedback = feedback;
    if (DirectoryList* tree = FilerDirList(os))
        tree->WriteToPath(path, true);
}
