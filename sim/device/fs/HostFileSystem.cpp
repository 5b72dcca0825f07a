// The path half of the file-system group: each call takes the file-system
// folder (under the thread object's mutex) and the current directory from the
// thread object and hands the work to a HostFolder made for that call.
#include "device/fs/HostFileSystem.h"

#include <QFile>

#include "device/fs/DevicePathText.h"
#include "device/fs/HostFolder.h"
#include "device/LanguageThreadSide.h"

namespace {

// With no thread object there is no folder, and every operation fails.
HostFolder deviceFolder()
{
    // The "/" still serves filespec_split and filespec_merge, which work on text alone: without a
    // thread object, "a*" splits into "/" and "a*".
    if (!TheLanguageSide)
        return HostFolder(QString(), "/");
    // The directory is converted to device text here and back with hostNameOf in file_chdir; the
    // two conversions must stay a pair.
    return HostFolder(TheLanguageSide->_qelFileSystemBase(), deviceNameOf(TheLanguageSide->_qelRelCWD()));
}

std::string text(const char* s)
{
    // Building a std::string from null is undefined, so null becomes an empty path, which map
    // resolves to the current directory.
    return s ? std::string(s) : std::string();
}

}  // namespace

const char* file_getcwd()
{
    // Static, because the HostFolder is gone before the caller reads the returned pointer.
    static std::string buffer;
    buffer = deviceFolder().currentDirectory();
    return buffer.c_str();
}

short file_chdir(const char* path)
{
    std::string directory;
    const HostFolder folder = deviceFolder();
    const short result = folder.chdir(text(path), directory);
    // An empty path succeeds but leaves directory empty, and storing that would lose the current
    // directory. What is stored is already resolved: from "/User", "../Sys/." becomes "/Sys".
    if (result == 0 && !directory.empty() && TheLanguageSide)
        TheLanguageSide->_qelSetRelCWD(hostNameOf(directory));
    return result;
}

QString disk_DevName(const char* path)
{
    // Callers open the host path themselves, so a path that would pass
    // through a link leading out of the folder gives no host path at all.
    const HostFolder folder = deviceFolder();
    const MappedPath mapped = folder.map(text(path));
    // A missing entry still counts as reachable, so a caller gets a host path for a file it is
    // about to create.
    return folder.reachable(mapped) ? mapped.host : QString();
}

QFile* file_open(const char* path, unsigned char mode)
{
    // Modes 0 and 2 both append, 6 empties the file and writes, and 4 alone gives null.
    return deviceFolder().open(text(path), mode);
}

QFile* file_openwork(const char* path, const std::string& tag, unsigned char mode)
{
    // Path and tag together name the work file, so commit and removal need the same pair and, for
    // a relative path, the same current directory.
    return deviceFolder().openWork(text(path), tag, mode);
}

short file_commitwork(const char* path, const std::string& tag)
{
    // Close the work file first: bytes still in its buffer are not yet in the file that is
    // renamed.
    return deviceFolder().commitWork(text(path), tag);
}

short file_removework(const char* path, const std::string& tag)
{
    return deviceFolder().removeWork(text(path), tag);
}

short file_exists(const char* path)
{
    return deviceFolder().exists(text(path));
}

std::string file_realpath(const char* path)
{
    return deviceFolder().realPath(text(path));
}

long file_size(const char* path)
{
    return static_cast<long>(deviceFolder().size(text(path)));
}

short file_getftime(const char* path, unsigned long* seconds)
{
    int64_t when = 0;
    if (deviceFolder().lastModified(text(path), when) && seconds)
        *seconds = static_cast<unsigned long>(when);
    return 1;
}

short file_setftime(const char*, unsigned long)
{
    return 1;
}

short file_update(const char* path, const void* data, long count)
{
    // A count of 0 is accepted even with null data and leaves an empty file.
    return deviceFolder().update(text(path), data, count);
}

short file_remove(const char* path)
{
    return deviceFolder().remove(text(path));
}

short file_move(const char* from, const char* to, short)
{
    return deviceFolder().move(text(from), text(to));
}

short file_rename(const char* oldPath, const char* newName)
{
    // Only the last component counts: "/User/a" renamed to "/Sys/b" becomes "/User/b".
    return deviceFolder().rename(text(oldPath), text(newName));
}

short file_copy(const char* from, const char* to, short overwrite)
{
    return deviceFolder().copy(text(from), text(to), overwrite != 0);
}

short file_makedir(const char* path)
{
    // Missing parent folders are created too, and a folder that already exists gives 0.
    return deviceFolder().makedir(text(path));
}

short file_killdir(const char* path, short force)
{
    // A forced removal that fails midway returns -1 with part of the contents already gone.
    return deviceFolder().killdir(text(path), force != 0);
}

short file_list(int types, const char* pattern, FileListCallback callback, const char* listText, void* context)
{
    // A callback returning 0 ends the listing, and that entry is counted: stopping at the third
    // gives 3. The entry's name lives only during the callback.
    return deviceFolder().list(types, text(pattern), callback, listText, context);
}

short filespec_split(const char* pattern, std::string& folder, std::string& name)
{
    // From "/User", "logs/a*" gives "/User/logs" and "a*", and returns 1.
    return deviceFolder().split(text(pattern), folder, name);
}

void filespec_merge(std::string& out, const char* folder, const char* name)
{
    deviceFolder().merge(out, text(folder), text(name));
}

void file_workflush() {}

short file_WriteProtect(const char*, short)
{
    return -1;
}

short file_IsProtected(const char*)
{
    return 0;
}

short disk_space(const char*, double* used, double* available)
{
    if (used)
        *used = 100000.0;
    if (available)
        *available = 10000000.0;
    return 0;
}

short disk_format(const char*) { return 0; }
short disk_defrag(const char*) { return 0; }
short disk_BringOnLine(const char*) { return 0; }
short disk_TakeOffLine(const char*) { return 0; }
short disk_SwapAvail() { return 1; }
short flash_state() { return -1; }
short flash_unmount() { return -1; }
