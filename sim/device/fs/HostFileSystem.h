#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "device/fs/DirInfo.h"
#include "values/PathTypes.h"

class QFile;

// The file-system group of the OS layer: every subsystem reaches the device
// file system ("/User", "/Sys", "/Flash", "/dev/...") through these. Device
// paths are mapped into the host folder that the thread object holds, from
// the device's current directory (see HostFolder). All of them run on the
// language thread.
//
// Results: 0 success, -1 failure, plus the small positive codes noted.

// Current directory.
// The current directory; the text lives in one buffer that the next call
// overwrites.
const char* file_getcwd();
// 0 done (an empty path changes nothing), -1 no such folder.
short file_chdir(const char* path);
// The host path of a device path; empty when the way there passes through a
// link leading out of the folder.
QString disk_DevName(const char* path);

// Open files. The file object belongs to the caller, who closes it with
// file_close and then deletes it.
// Mode bits 1 read, 2 write, 4 truncate; without bits 1 and 4 the file opens
// for appending. Null when the host refuses.
QFile* file_open(const char* path, unsigned char mode);
// The next byte as 0 to 255; -1 at the end or on an error.
short file_getc(QFile* file);
// Writes the low byte of c; returns it as 0 to 255, or -1.
short file_putc(QFile* file, short c);
// Up to count bytes; the number moved, -1 on an error.
long file_read(QFile* file, void* buffer, long count);
long file_write(QFile* file, const void* buffer, long count);
// ref 0: to offset; 1: current position + offset; 2: size - offset.
// 0 done, -1 refused.
short file_seek(QFile* file, long offset, SeekRef ref);
long file_tell(QFile* file);
// Closes the file, writing out what it still buffers: false when that
// failed (a full disk, say), so that what was written is not all there.
// Callers that wrote to the file must check it.
bool file_close(QFile* file);

// Work files: a file beside a device file for data that takes the file's
// place only once it is whole. No device path names one and listings do not
// show it, so it is never a user's file; tag tells the work files of one
// file apart (one writer, one tag). See HostFolder::openWork.
// Opened as file_open opens; null when refused.
QFile* file_openwork(const char* path, const std::string& tag, unsigned char mode);
// The work file takes the file's place whole, in one step: 0 done, -1 failed
// (the work file stays).
short file_commitwork(const char* path, const std::string& tag);
// 0 removed, 1 none was there or it could not be removed.
short file_removework(const char* path, const std::string& tag);

// Whole files and folders.
short file_exists(const char* path);  // 1 file, 2 folder, 0 missing
// The device path of the place where the entry truly is (links inside the
// folder resolved); empty when it is missing. Tells two names of one folder
// apart from two folders.
std::string file_realpath(const char* path);
long file_size(const char* path);     // -1 missing
// Stores the last modification (seconds since 1970, UTC) when the entry
// exists, else leaves it; returns 1.
short file_getftime(const char* path, unsigned long* seconds);
short file_setftime(const char* path, unsigned long seconds);  // no effect; 1
// Replaces the whole content (creating the file); 1 written, -1 failed (the
// old content is kept).
short file_update(const char* path, const void* data, long count);
// The root and the volumes (the folders directly in the root, but for the
// root's own trash folder) stay where they are: removing, moving or renaming
// one is refused with the operation's failure result.
short file_remove(const char* path);  // 0 done, 1 failed
// Moves a file to another device path; -1 also when the target exists.
short file_move(const char* from, const char* to, short flag);
// Renames inside the old path's folder to the last component of newName:
// 1 old missing, 2 target exists, 0 done, -1 failed or refused.
short file_rename(const char* oldPath, const char* newName);
// 1 source missing, 2 target exists and overwrite is 0, 0 done, -1 failed
// (an existing target stays as it was).
short file_copy(const char* from, const char* to, short overwrite);
short file_makedir(const char* path);
// 1 missing, 2 not empty and force is 0, 0 removed (with its contents when
// forced), -1 failed or refused: the root's own trash folder goes only when
// it is empty.
short file_killdir(const char* path, short force);
// The name of every trash folder (Trash.h), the root's own among them: the
// one folder directly in the root that is not a volume.
inline constexpr char kTrashFolderName[] = "_Trash";
// Lists a folder's entries that match the name part of pattern (types: QelFileType
// bits); returns the number of entries passed to the callback.
short file_list(int types, const char* pattern, FileListCallback callback, const char* text, void* context);
// Splits a file pattern into folder and name; 1 when it holds a '*'.
short filespec_split(const char* pattern, std::string& folder, std::string& name);
void filespec_merge(std::string& out, const char* folder, const char* name);
void file_workflush();
short file_WriteProtect(const char* path, short on);  // not supported: -1
short file_IsProtected(const char* path);             // never: 0

// Volumes and the flash card, with the device's fixed answers.
short disk_space(const char* volume, double* used, double* available);
short disk_format(const char* volume);
short disk_defrag(const char* volume);
short disk_BringOnLine(const char* volume);
short disk_TakeOffLine(const char* volume);
short disk_SwapAvail();
short flash_state();
short flash_unmount();
