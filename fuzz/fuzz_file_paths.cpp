// The file manager's path handling on arbitrary paths from programs: the
// trash (where it is, moving into it, emptying it), the folder maker, the
// catalog, the entry list, the directory tree and the device's file
// operations they rest on. After every input the device file system must
// still be inside its folder: the folder's parent holds only the folder and
// an untouched file beside it.
//
// Input: up to 24 lines, each one operation: its letter, then its operands
// separated by '|' (a missing operand is empty):
//   T where            QelTrashSpecifier
//   M file            MoveToTrash
//   E where            EmptyTrash
//   D path            makeTheseDirs
//   C kinds|pattern|format   stdcat into a buffer (kinds: first byte & 7)
//   L kinds|pattern   FileDirInfoList scan, then each sort
//   S                 the directory tree, scanned afresh and written
//   P path            file_chdir
//   K path            file_killdir, forced
//   F path            file_update with a short text
//   N path            file_makedir
//   R old|new         file_rename
//   V from|to         file_move
//   Y from|to         file_copy with overwrite
// Each input starts from the same small file system, "/" current.
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "device/fs/HostFileSystem.h"
#include "device/QelThread.h"
#include "editor/Catalog.h"
#include "filer/DirectoryList.h"
#include "filer/FileDirInfoList.h"
#include "filer/FolderPaths.h"
#include "filer/Trash.h"
#include "io/BufferPath.h"
#include "os/QelOS.h"

namespace {

constexpr int kMaxOperations = 24;
constexpr size_t kMaxOperand = 300;

// The folder's parent, the device folder in it and the file beside it.
struct Sandbox {
    std::unique_ptr<QTemporaryDir> parent;
    QString device;
    QString beside;
};

Sandbox& Box()
{
    static Sandbox box;
    return box;
}

void Write(const std::string& path, const char* text)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    const auto length = static_cast<ssize_t>(std::strlen(text));
    if (file < 0 || ::write(file, text, static_cast<size_t>(length)) != length)
        std::abort();
    ::close(file);
}

// The small file system each input starts from: three volumes, a few files,
// a trash. Folders first, each after its parent.
constexpr const char* kFolders[] = {"User", "User/Data", "User/_Trash", "Sys", "Sys/Lib", "Flash"};
struct StartFile {
    const char* path;
    const char* text;
};
constexpr StartFile kFiles[] = {
    {"User/a.txt", "a"}, {"User/Data/x.txt", "x"}, {"User/_Trash/x.txt", "old"}, {"root.txt", "r"}};

bool IsStartEntry(const vell::fuzz::FolderEntry& entry)
{
    for (const char* folder : kFolders)
        if (entry.isFolder && entry.path == folder)
            return true;
    for (const StartFile& file : kFiles)
        if (!entry.isFolder && entry.path == file.path)
            return true;
    return false;
}

// Puts the device file system back as it was at the start: what an input
// added goes (the deepest first), the start's folders are made where they
// went and its files written again.
void Reset()
{
    const std::string device = Box().device.toStdString();
    const std::vector<vell::fuzz::FolderEntry> entries = vell::fuzz::Entries(device, true);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (IsStartEntry(*entry))
            continue;
        const std::string host = device + "/" + entry->path;
        if (entry->isFolder)
            ::rmdir(host.c_str());
        else
            ::unlink(host.c_str());
    }
    ::mkdir(device.c_str(), 0755);
    for (const char* folder : kFolders)
        ::mkdir((device + "/" + folder).c_str(), 0755);
    for (const StartFile& file : kFiles)
        Write(device + "/" + file.path, file.text);
    file_chdir("/");
}

void CheckConfined()
{
    const Sandbox& box = Box();
    std::vector<std::string> names;
    for (const vell::fuzz::FolderEntry& entry : vell::fuzz::Entries(box.parent->path().toStdString(), false))
        names.push_back(entry.path);
    std::sort(names.begin(), names.end());
    char kept[8] = {};
    const int beside = ::open(box.beside.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const ssize_t got = beside < 0 ? -1 : ::read(beside, kept, sizeof kept);
    if (beside >= 0)
        ::close(beside);
    if (names != std::vector<std::string>{"beside", "fs"} || got != 4 || std::memcmp(kept, "keep", 4) != 0) {
        std::fprintf(stderr, "fuzz: the file system left its folder\n");
        std::abort();
    }
}

std::vector<std::string> Operands(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        out.push_back(text.substr(start, std::min(bar, text.size()) - start).substr(0, kMaxOperand));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    while (out.size() < 3)
        out.emplace_back();
    return out;
}

int Kinds(const std::string& operand)
{
    return operand.empty() ? 1 : (static_cast<unsigned char>(operand[0]) & 7);
}

void RunOperation(char letter, const std::vector<std::string>& a)
{
    switch (letter) {
    case 'T': QelTrashSpecifier(a[0]); break;
    case 'M': MoveToTrash(&vell::fuzz::OS(), a[0]); break;
    case 'E': EmptyTrash(a[0]); break;
    case 'D': makeTheseDirs(&vell::fuzz::OS(), a[0]); break;
    case 'C': {
        BufferPath out(0u);
        stdcat(Kinds(a[0]), a[1].c_str(), a[2].c_str(), &out);
        break;
    }
    case 'L': {
        FileDirInfoList list;
        list.Scan(Kinds(a[0]), a[1], 3);
        for (char key : {'N', 'D', 'S', 'T'}) {
            list.Sort(key, true);
            list.Sort(key, false);
        }
        for (FileDirectoryInfo* e = list.First(); e; e = list.Next()) {
        }
        break;
    }
    case 'S': {
        // A tree of its own (as the filer's, scanned afresh), so that
        // nothing of it outlives the input.
        DirectoryList tree(*vell::fuzz::Services());
        BufferPath out(0u);
        tree.WriteToPath(&out, true);
        break;
    }
    case 'P': file_chdir(a[0].c_str()); break;
    case 'K': file_killdir(a[0].c_str(), 1); break;
    case 'F': file_update(a[0].c_str(), "f", 1); break;
    case 'N': file_makedir(a[0].c_str()); break;
    case 'R': file_rename(a[0].c_str(), a[1].c_str()); break;
    case 'V': file_move(a[0].c_str(), a[1].c_str(), 0); break;
    case 'Y': file_copy(a[0].c_str(), a[1].c_str(), 1); break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    Sandbox& box = Box();
    box.parent = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vellsim-fuzz-paths-XXXXXX");
    if (!box.parent->isValid())
        std::abort();
    box.device = box.parent->path() + "/fs";
    box.beside = box.parent->path() + "/beside";
    Write(box.beside.toStdString(), "keep");
    TheQELThread->setFileSystemBase(box.device);
    DirectoryList::_Feedback = false;
    // The filer's tree exists, so that every change of a folder marks it
    // for a new scan, as in the product; it is never scanned here.
    FilerDirList(&vell::fuzz::OS());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reset();
    std::string rest(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < kMaxOperations && !rest.empty(); ++n) {
        const size_t end = rest.find('\n');
        const std::string line = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        if (!line.empty())
            RunOperation(line[0], Operands(line.substr(1)));
    }
    CheckConfined();
    return 0;
}
