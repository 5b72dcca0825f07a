#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/QelThread.h"
#include "graphics/DispManager.h"
#include "graphics/TGraph.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"

namespace vell::fuzz {
namespace {

// Device files that inputs (and the seed corpora) refer to: sources to
// include and insert, one that inserts itself, and texts to read.
struct BaselineFile {
    const char* name;
    const char* content;
};
constexpr BaselineFile kBaselineFiles[] = {
    {"User/lib.q", ":INT lib 1 :FCT twice { :INT x $ x = x * 2 $ x }\n"},
    {"User/part.q", ":INT inserted 1 :FCT g { }"},
    {"User/self.q", ":NAMELIST :INSERT /User/self.q"},
    {"User/data.txt", "12 3.5 word\n<a><b>7</b></a>\n"},
};

struct Environment {
    QCoreApplication* application = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::string folderPath;
    std::unique_ptr<qel_thread> thread;
    std::unique_ptr<QelOS> os;
    std::unique_ptr<QelApp> program;
};

Environment& Env()
{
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
        env.os->SetActiveSys(nullptr);
        env.program.reset();
        if (TheOS == env.os.get())
            TheOS = nullptr;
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
    TheOS = env.os.get();
    env.os->Hooks().showErrorReport = [](const JStrings&, RuntimeErrorType) {};
    env.os->Hooks().showMessage = [](const std::string&) {};
    env.os->Hooks().viewErrors = [](IOPath*, QelApp*) {};
    std::atexit(Stop);
}

QelOS& OS()
{
    return *Env().os;
}

const std::string& Folder()
{
    return Env().folderPath;
}

void RemoveDeviceFile(const char* deviceName)
{
    QFile::remove(QString::fromStdString(Env().folderPath + deviceName));
}

DispManager& PortsAtStart()
{
    DispManager& disp = Env().os->Service<DispManager>();
    for (int port = 0; port < 10; ++port)
        disp.Driver(port)->GINIT();
    return disp;
}

void WriteDeviceFile(const char* deviceName, const std::string& bytes)
{
    QFile host(QString::fromStdString(Env().folderPath + deviceName));
    if (host.open(QIODevice::WriteOnly | QIODevice::Truncate))
        host.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QelApp& Program()
{
    Environment& env = Env();
    if (!env.program) {
        env.program = std::make_unique<QelApp>();
        env.os->SetActiveSys(env.program.get());
    }
    QelApp& program = *env.program;
    program.OperandStack().Flush();
    return program;
}

Split SplitFirstLine(const uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* end = std::memchr(text, '\n', size);
    if (!end)
        return {std::string(text, size), {}};
    const std::size_t head = static_cast<std::size_t>(static_cast<const char*>(end) - text);
    return {std::string(text, head), std::string(text + head + 1, size - head - 1)};
}

std::string TakeChain(std::string& picks)
{
    const std::size_t bar = picks.find('|');
    if (bar == std::string::npos)
        return {};
    std::string chain = picks.substr(0, bar < 16 ? bar : 16);
    picks.erase(0, bar + 1);
    return chain;
}

namespace {

QStringList DeviceEntries()
{
    QStringList entries;
    QDirIterator it(QString::fromStdString(Folder()), QDir::AllEntries | QDir::Hidden | QDir::System
                                                          | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

}  // namespace

void RemoveAddedFiles()
{
    static const QSet<QString> baseline = [] {
        const QStringList entries = DeviceEntries();
        return QSet<QString>(entries.begin(), entries.end());
    }();
    QStringList added;
    for (const QString& entry : DeviceEntries())
        if (!baseline.contains(entry))
            added << entry;
    // The deepest first, so that folders are empty when their turn comes.
    std::sort(added.begin(), added.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& entry : added)
        if (!QFile::remove(entry))
            QDir().rmdir(entry);
}

}  // namespace vell::fuzz
