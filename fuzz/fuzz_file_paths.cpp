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
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

void Write(const QString& path, const char* text)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(text);
}

// A fresh device file system: three volumes, a few files, a trash.
void Reset()
{
    Sandbox& box = Box();
    QDir(box.device).removeRecursively();
    for (const char* folder : {"User/Data", "Sys/Lib", "Flash"})
        QDir().mkpath(box.device + "/" + folder);
    Write(box.device + "/User/a.txt", "a");
    Write(box.device + "/User/Data/x.txt", "x");
    Write(box.device + "/User/_Trash/x.txt", "old");
    Write(box.device + "/root.txt", "r");
    file_chdir("/");
}

void CheckConfined()
{
    const Sandbox& box = Box();
    const QStringList entries =
        QDir(box.parent->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QFile beside(box.beside);
    if (entries != QStringList{QStringLiteral("beside"), QStringLiteral("fs")} || !beside.open(QIODevice::ReadOnly)
        || beside.readAll() != "keep") {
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
    case 'M': MoveToTrash(a[0]); break;
    case 'E': EmptyTrash(a[0]); break;
    case 'D': makeTheseDirs(a[0]); break;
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
        DirectoryList* tree = FilerDirList();
        tree->MarkNotReady();
        BufferPath out(0u);
        tree->WriteToPath(&out, true);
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
    Write(box.beside, "keep");
    TheQELThread->setFileSystemBase(box.device);
    DirectoryList::_Feedback = false;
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
