/*
 * Gives fuzz targets a simulated device to run in: a temporary folder with baseline files, an OS
 * object and a program, all held in one process-wide Environment. Start builds it and must run
 * before the accessors, which dereference what it creates. The same objects then serve input after
 * input: Program() hands out one program with its operand stack flushed, and RemoveAddedFiles
 * deletes the files an input left. Stop, registered with atexit, takes the objects down.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "device/QelThread.h"
#include "graphics/DispManager.h"
#include "graphics/TGraph.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/PathFilter.h"

namespace vell::fuzz {
namespace {

// Device files that inputs (and the seed corpora) refer to: sources to
// include and insert, one that inserts itself, and texts to read.
struct BaselineFile {
    const char* name;
    const char* content;
};
// Names are relative to the folder used as the file system's base, so "User/self.q" is
// "/User/self.q" to a device program. The file that inserts itself depends on this.
constexpr BaselineFile kBaselineFiles[] = {
    {"User/lib.q", ":INT lib 1 :FCT twice { :INT x $ x = x * 2 $ x }\n"},
    {"User/part.q", ":INT inserted 1 :FCT g { }"},
    {"User/self.q", ":NAMELIST :INSERT /User/self.q"},
    {"User/data.txt", "12 3.5 word\n<a><b>7</b></a>\n"},
};

struct Environment {
    // Doubles as the mark that Start has run, which makes a second call return at once. Stop
    // leaves it alone.
    QCoreApplication* application = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::string folderPath;
    std::unique_ptr<qel_thread> thread;
    std::unique_ptr<QelOS> os;
    std::unique_ptr<QelApp> program;
};

Environment& Env()
{
    // Built before Start registers Stop with atexit, and therefore destroyed only after Stop has
    // run.
    static Environment env;
    return env;
}

void WriteFile(const QString& path, const char* content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    file.write(content, static_cast<qint64>(std::strlen(content)));
}

void Stop()
{
    Environment& env = Env();
    if (env.os) {
        // The program was made with a pointer to the OS, which in turn holds it as the active one.
        // It is therefore deregistered first, then destroyed, and only then does the OS go.
        env.os->SetActiveSys(nullptr);
        env.program.reset();
    }
    env.os.reset();
    env.thread.reset();
    env.folder.reset();   // removes the folder
}

}  // namespace

void Start(int* argc, char*** argv)
{
    Environment& env = Env();
    if (env.application)
        return;
    env.application = new QCoreApplication(*argc, *argv);
    // On Unix, QCoreApplication sets the C locale from the environment, so this must come after
    // it. It keeps the decimal sign a point on any host.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());

    env.folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vellsim-fuzz-XXXXXX");
    if (!env.folder->isValid()) {
        std::fprintf(stderr, "fuzz: cannot create a temporary folder\n");
        std::abort();
    }
    env.folderPath = env.folder->path().toStdString();
    for (const BaselineFile& file : kBaselineFiles)
        WriteFile(env.folder->path() + "/" + file.name, file.content);

    env.thread = std::make_unique<qel_thread>();
    env.thread->setFileSystemBase(env.folder->path());
    env.os = std::make_unique<QelOS>();
    // The hooks are replaced by empty ones, so the reports and messages that inputs cause are
    // dropped.
    env.os->Hooks().showErrorReport = [](const JStrings&, RuntimeErrorType) {};
    env.os->Hooks().showMessage = [](const std::string&) {};
    env.os->Hooks().viewErrors = [](IOPath*, QelApp*) {};
    std::atexit(Stop);
}

QelOS& OS()
{
    return *Env().os;
}

OSServices* Services()
{
    return &OS();
}

const std::string& Folder()
{
    return Env().folderPath;
}

void RemoveDeviceFile(const char* deviceName)
{
    ::unlink((Env().folderPath + deviceName).c_str());
}

DispManager& PortsAtStart()
{
    DispManager& disp = Env().os->Service<DispManager>();
    for (int port = 0; port < 10; ++port)
        disp.Driver(port)->GINIT();
    return disp;
}

// The device name is appended to the folder as it stands, so it must begin with a slash, and its
// parent folder must exist. A file that cannot be opened is passed over silently.
void WriteDeviceFile(const char* deviceName, const std::string& bytes)
{
    // Straight to the file: a buffered stream's buffer costs more than most
    // inputs' bytes.
    const std::string host = Env().folderPath + deviceName;
    const int file = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped. An error
    // leaves the file short.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(file, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    ::close(file);
}

QelApp& Program()
{
    Environment& env = Env();
    if (!env.program) {
        env.program = std::make_unique<QelApp>(env.os.get());
        env.os->SetActiveSys(env.program.get());
    }
    QelApp& program = *env.program;
    // Only the operand stack is emptied here; the program object itself is the same for every
    // caller.
    program.OperandStack().Flush();
    return program;
}

Split SplitFirstLine(const uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* end = std::memchr(text, '\n', size);
    if (!end)
        return {std::string(text, size), {}};
    // The line end goes into neither part: for "ab\ncd" head is 2, and the rest is 5 - 2 - 1 = 2
    // bytes, "cd".
    const std::size_t head = static_cast<std::size_t>(static_cast<const char*>(end) - text);
    return {std::string(text, head), std::string(text + head + 1, size - head - 1)};
}

// Takes the text before the first '|' off picks and returns the filter letters kept from it.
// Without a bar, picks is unchanged and the chain empty.
std::string TakeChain(std::string& picks)
{
    const std::size_t bar = picks.find('|');
    if (bar == std::string::npos)
        return {};
    // At most 16 letters are tried, but everything up to the bar is erased: with the bar at 20,
    // the last 4 letters are dropped unread.
    const std::string letters = picks.substr(0, bar < 16 ? bar : 16);
    picks.erase(0, bar + 1);
    // Lengthening filters multiply what passes (K by 2, k by 3, ...), as they
    // are meant to, up to the chain's own bound of 1024: past eight times
    // they only make inputs slow. A letter that would take the chain past
    // that is left out.
    constexpr long kMaxGrowth = 8;
    std::string chain;
    PathFilter trial;
    for (const char letter : letters) {
        // Each letter is tried on top of those already kept. For "KKKK" the growth is 2, 4, 8 and
        // then 16, so the fourth is left out, though letters after it still get their turn.
        trial.Define((chain + letter).c_str());
        if (trial.Growth() <= kMaxGrowth)
            chain += letter;
    }
    return chain;
}

namespace {

// Read with the system's directory calls into a buffer on the stack: a walk
// runs around every input, and one through QDirIterator (a 32 KiB directory
// stream and file information per entry) cost more than many inputs.
void CollectEntries(int folder, const std::string& prefix, bool below, std::vector<FolderEntry>& entries)
{
    alignas(8) char buffer[4096];
    for (;;) {
        const ssize_t got = getdents64(folder, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            // Records differ in length, and this step must come before the continue statements
            // below, or a skipped entry would be read forever.
            at += entry->d_reclen;
            if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            // Some file systems do not report the type, so it is asked for here. Links are not
            // followed: a link to a folder counts as a file.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                isFolder = fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
            }
            const std::string path = prefix + entry->d_name;
            // A folder is listed before its contents; RemoveAddedFiles relies on this when it
            // walks the list backwards.
            entries.push_back({path, isFolder});
            if (!isFolder || !below)
                continue;
            const int inner = openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                CollectEntries(inner, path + "/", below, entries);
                ::close(inner);
            }
        }
    }
}

}  // namespace

std::vector<FolderEntry> Entries(const std::string& folder, bool below)
{
    std::vector<FolderEntry> entries;
    // A folder that cannot be opened gives an empty list.
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        CollectEntries(handle, {}, below, entries);
        ::close(handle);
    }
    return entries;
}

void RemoveAddedFiles()
{
    // Taken once, at the first call, which must therefore come after Start and before any input
    // has written files, or those would count as baseline and stay.
    static const std::set<std::string> baseline = [] {
        std::set<std::string> names;
        for (const FolderEntry& entry : Entries(Folder(), true))
            names.insert(entry.path);
        return names;
    }();
    const std::vector<FolderEntry> entries = Entries(Folder(), true);
    // The deepest first, so that folders are empty when their turn comes.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (baseline.count(entry->path))
            continue;
        const std::string host = Folder() + "/" + entry->path;
        if (entry->isFolder)
            ::rmdir(host.c_str());
        else
            ::unlink(host.c_str());
    }
}

}  // namespace vell::fuzz
