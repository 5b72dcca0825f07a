#pragma once

#include <QIODevice>
#include <QString>

#include <string>
#include <vector>

#include "device/fs/DirInfo.h"

class QFile;

// A device path resolved against the device's root: its components below the
// root ("." and ".." already resolved) and the host path they name.
struct MappedPath {
    QString host;
    std::vector<std::string> parts;

    bool isRoot() const { return parts.empty(); }
    // A folder directly below the root: "/User", "/Sys", "/Flash", "/dev".
    bool isVolumeRoot() const { return parts.size() == 1; }
    // The absolute device path: "/" for the root, else "/a/b".
    std::string device() const;
};

// The device file system kept in one host folder, seen from one current
// directory. This is where device paths become host paths and where every
// file and folder operation of the device happens; it holds no state beyond
// the two texts it is made with, so the OS layer makes one per call.
//
// Confinement: "." and ".." are resolved as text and ".." stops at the root,
// so no device path names a host path outside the folder. Symbolic links
// inside the folder are followed only while they lead to a place inside it:
// an operation that would pass through a link pointing elsewhere (or nowhere)
// fails as the host would refuse it, and a link itself is removed, renamed or
// moved as an entry without touching its target. The root and the volumes
// (see isVolume) are the device's own: removing, moving or renaming one is
// always refused.
class HostFolder {
public:
    // folder: the host folder (one trailing '/' is dropped); an empty folder
    // makes every operation fail. currentDirectory: the device's current
    // directory, "/" or "/a/b".
    HostFolder(const QString& folder, const std::string& currentDirectory);

    const QString& folder() const { return folder_; }
    const std::string& currentDirectory() const { return cwd_; }
    bool valid() const { return !folder_.isEmpty(); }

    // Resolves a device path: absolute when it starts with '/' or a backslash,
    // otherwise relative to the current directory. A backslash after the
    // first character is an ordinary character of a name; the text ends at
    // its first NUL.
    MappedPath map(const std::string& devicePath) const;
    // The host path of a device path.
    QString absoluteFilename(const std::string& devicePath) const { return map(devicePath).host; }

    // True when nothing on the way to the entry, the entry included, is a
    // symbolic link leading outside the folder.
    bool reachable(const MappedPath& path) const;
    // The same for the way to the entry's folder; the entry itself may be a
    // link of any kind.
    bool parentReachable(const MappedPath& path) const;

    // Current directory: 0 with newDirectory set to the folder's device path,
    // or 0 with newDirectory unchanged for an empty path; -1 when the folder
    // does not exist.
    short chdir(const std::string& path, std::string& newDirectory) const;

    // Opens a device file: mode bits 1 read, 2 write, 4 truncate; without
    // bits 1 and 4 the file opens for appending. Returns a new open file
    // owned by the caller, or null (nothing allocated).
    QFile* open(const std::string& path, unsigned char mode) const;

    // Work files: a file beside the device file, for data that takes the
    // file's place only once it is whole. Its host name is the file's, the
    // work-file mark (kWorkFileMark) and tag, so no device path names it
    // and listings do not show it; tag tells the work files of one file
    // apart. Opened as open() opens a file; null when refused.
    QFile* openWork(const std::string& path, const std::string& tag, unsigned char mode) const;
    // The work file takes the file's place in one step: made, or replaced
    // where it truly is (a link inside the folder followed; the old
    // permissions kept). 0 done; -1 failed (the work file stays), also for
    // a link leading out of the folder or an entry that is no file.
    short commitWork(const std::string& path, const std::string& tag) const;
    // 0 removed; 1 none there, or it could not be removed.
    short removeWork(const std::string& path, const std::string& tag) const;

    short exists(const std::string& path) const;  // 1 file, 2 folder, 0 missing
    int64_t size(const std::string& path) const;  // -1 missing
    // Seconds since 1970 of the last modification; false when missing.
    bool lastModified(const std::string& path, int64_t& seconds) const;
    // The device path of the place the entry truly is, links on the way
    // resolved ("/" for the root); empty when it is missing or not reachable.
    std::string realPath(const std::string& path) const;
    short update(const std::string& path, const void* data, int64_t count) const;
    short remove(const std::string& path) const;
    short move(const std::string& from, const std::string& to) const;
    short rename(const std::string& oldPath, const std::string& newName) const;
    short copy(const std::string& from, const std::string& to, bool overwrite) const;
    short makedir(const std::string& path) const;
    short killdir(const std::string& path, bool force) const;
    short list(int types, const std::string& fileSpec, FileListCallback callback,
               const char* text, void* context) const;

    // A volume: a folder directly in the root, where the path puts it (a
    // link there that names a folder included) or where it truly is (a way
    // through a link that names the root included). The root's own trash
    // is no volume. Every operation that removes, moves or renames an entry
    // refuses a volume.
    bool isVolume(const MappedPath& path) const;

    // File patterns (text only; nothing is looked up).
    short split(const std::string& fileSpec, std::string& folderPart, std::string& namePart) const;
    void merge(std::string& out, const std::string& folderPart, const std::string& namePart) const;

private:
    // Opens the host file below the folder without following links (see
    // open()).
    QFile* openHost(const QString& host, QIODevice::OpenMode flags) const;
    QString workHostPath(const MappedPath& target, const std::string& tag) const;
    bool reachableUpTo(const MappedPath& path, size_t count) const;
    bool insideFolder(const QString& canonicalPath) const;
    // 0 for the folder itself, 1 for a volume root and so on; -1 outside.
    int depthBelowFolder(const QString& canonicalPath) const;
    QString hostPathOf(const std::vector<std::string>& parts, size_t count) const;

    QString folder_;
    std::string cwd_;
    mutable QString canonicalFolder_;
};
