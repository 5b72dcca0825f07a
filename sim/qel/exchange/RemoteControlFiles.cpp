// File transfers of a remote-control client: files to the PC in packets,
// and files from the PC one packet at a time.

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <atomic>

#include <memory>
#include <string>
#include <vector>

#include "device/clock/ClockFunctions.h"
#include "device/fs/DevicePathText.h"
#include "device/fs/HostFileSystem.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "exchange/RemoteControlClient.h"
#include "exchange/RemoteManager.h"
#include "filer/FolderPaths.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"
#include "io/ParsePath.h"
#include "values/TextUtils.h"

namespace {

constexpr const char* kNextPacket = "\nNEXTPACKET\n";

// The file's modification time as " %d" fields: local year, month, day,
// hour, minute and second.
std::string TimeFields(const std::string& name)
{
    unsigned long secs = 0;
    file_getftime(name.c_str(), &secs);
    short field[6] = {};
    secs_to_td(secs, field[0], field[1], field[2], field[3], field[4], field[5]);
    std::string text;
    for (short value : field)
        text += " " + std::to_string(value);
    return text;
}

bool SameHostPath(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether the device path names the start-up program or lies in the
// start-up folder (where it would run at the next power-on).
bool IsAutostartTarget(const std::string& name)
{
    const QString target = disk_DevName(name.c_str());
    const QString folder = disk_DevName(OSServices::kAutostartFolder);
    if (target.isEmpty())
        return false;
    return SameHostPath(target, disk_DevName("/Sys/autost")) || SameHostPath(target, folder)
           || (!folder.isEmpty() && target.startsWith(folder + "/", Qt::CaseInsensitive));
}

}  // namespace

bool RemoteControlClient::RefusesAutostartUploads()
{
    return TheQELThread && TheQELThread->netherWorld()->refusesAutostartUploads();
}

std::string StoredFolderOf(const std::string& path)
{
    // The file layer's reading of the name: only '/' separates, a leading
    // backslash stands for the root and any later backslash is part of a
    // name. So "C:\a\f.txt" is one entry of the current directory.
    std::string full = "/";
    if (isAbsoluteDevicePath(path)) {
        full += path.substr(1);
    } else {
        full = file_getcwd();
        addTrailingSlash(full);
        full += path;
    }
    const size_t last = full.rfind('/');
    return last == 0 ? std::string("/") : full.substr(0, last);
}

bool prepareForThisFile(OSServices* os, const std::string& path)
{
    std::string folder = StoredFolderOf(path);
    addTrailingSlash(folder);
    if (file_exists(folder.c_str()) == 2)
        return true;
    for (size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1)) {
        const std::string made = folder.substr(0, end);
        if (made.back() != '/' && !makeFolderIfMissing(os, made))
            return false;
    }
    return true;
}

std::string NewUploadTag()
{
    // The process and a count: two simulators on one folder keep apart too.
    static std::atomic<uint64_t> count{0};
    return "upload-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++count);
}

RemoteControlClient::~RemoteControlClient()
{
    for (const std::string& name : uploads_)
        file_removework(name.c_str(), uploadTag_);
}

// ---- to the PC ------------------------------------------------------------------------

void RemoteControlClient::SendFile_Content(const std::string& name, FilePackets& packets)
{
    // A new file replaces whatever an earlier request left unsent, so that
    // the next packet is one of this file.
    packets.Clear();
    std::string header = idLine + "\nFILEFROMVell\n";
    std::unique_ptr<QFile> file;
    int64_t size = 0;
    if (file_exists(name.c_str()) == 1) {
        size = file_size(name.c_str());
        header += "\"" + name + "\" ";
        header += " " + std::to_string(size) + " ";
        header += TimeFields(name);
        file.reset(file_open(name.c_str(), 1));
    }
    // Each packet is cut from the open file when it is due.
    if (file)
        packets.Cut(header, std::move(file), size);
    else
        packets.Push(header);
    SendNextPacket(packets);
}

void RemoteControlClient::SendNextPacket(FilePackets& packets)
{
    std::string packet;
    bool cut = false;
    if (!packets.Next(packet, cut))
        return;
    if (cut)
        ++packetsOut;
    if (!packet.empty())
        FX2Send(packet);
}

// ---- from the PC ------------------------------------------------------------------------

bool RemoteControlClient::CatchFile(IOPath* packet)
{
    ParsePath parser;
    if (!parser.NextLine(packet) || jstricmp(parser.ItemString(0), "FILETOVell") != 0)
        return true;
    parser.NextLine(packet);
    const std::string name = parser.ItemString(0);
    const long number = parser.ItemInt(8);
    const long count = parser.ItemInt(9);

    bool stored = true;
    if (number == 0 && count == 0) {
        // An upload that failed on the way is not stored, not even in part.
        if (failed_.count(name))
            stored = false;
        else if (uploads_.count(name))
            stored = FinishUpload(name);
        failed_.erase(name);
        file_setftime(name.c_str(), td_to_secs(short(parser.ItemInt(2)), short(parser.ItemInt(3)),
                                               short(parser.ItemInt(4)), short(parser.ItemInt(5)),
                                               short(parser.ItemInt(6)), short(parser.ItemInt(7))));
        // The list of the folder the file is stored in, which names it.
        SendFileList(StoredFolderOf(name));
    } else {
        std::string data;
        for (short c = PathGetChar(packet); c >= 0; c = PathGetChar(packet))
            data.push_back(static_cast<char>(c));
        if (number == 1)
            failed_.erase(name);
        if (failed_.count(name)) {
            stored = false;  // the rest of an upload that failed, which was told once
        } else if (name.empty()) {
            UploadFailed(name, "no file name");
            stored = false;
        } else if (RefusesAutostartUploads() && IsAutostartTarget(name)) {
            UploadFailed(name, "start-up programs are refused");
            stored = false;
        } else if (!prepareForThisFile(Manager().OS(), name)) {
            UploadFailed(name, "its folder cannot be made");
            stored = false;
        } else if (!StoreUploadPacket(name, number, data)) {
            UploadFailed(name, "the data cannot be written");
            stored = false;
        }
    }
    FX2Send(idLine + kNextPacket);
    return stored;
}

bool RemoteControlClient::StoreUploadPacket(const std::string& name, long number, const std::string& data)
{
    // Packet 1 starts afresh, a later one appends; a later one without the
    // first appends to the file as it is.
    const bool copyFirst = number != 1 && !uploads_.count(name);
    uploads_.insert(name);
    std::unique_ptr<QFile> file(file_openwork(name.c_str(), uploadTag_, number == 1 || copyFirst ? 6 : 2));
    if (!file)
        return false;
    bool written = !copyFirst || file_exists(name.c_str()) != 1 || CopyFileInto(name, file.get());
    const long size = static_cast<long>(data.size());
    written = written && (size == 0 || file_write(file.get(), data.data(), size) == size);
    // The close writes out what the file still buffers: on a full disk that
    // is where the data is lost.
    const bool closed = file_close(file.get());
    return written && closed;
}

bool RemoteControlClient::CopyFileInto(const std::string& name, QFile* to)
{
    std::unique_ptr<QFile> from(file_open(name.c_str(), 1));
    if (!from)
        return false;
    std::vector<char> block(64 * 1024);
    long got = 0;
    while ((got = file_read(from.get(), block.data(), static_cast<long>(block.size()))) > 0)
        if (file_write(to, block.data(), got) != got)
            return false;
    file_close(from.get());
    return got == 0;
}

bool RemoteControlClient::FinishUpload(const std::string& name)
{
    uploads_.erase(name);
    // One step, whoever else writes the file: it ends whole, this upload or
    // another's.
    const bool done = file_commitwork(name.c_str(), uploadTag_) == 0;
    if (!done) {
        file_removework(name.c_str(), uploadTag_);
        UploadFailed(name, "the file cannot be replaced");
    }
    return done;
}

void RemoteControlClient::UploadFailed(const std::string& name, const char* why)
{
    uploads_.erase(name);
    failed_.insert(name);
    file_removework(name.c_str(), uploadTag_);
    Manager().reportProblem("Upload of \"" + name + "\" failed: " + why);
}
