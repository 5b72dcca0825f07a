// File transfers of a remote-control client: files to the PC in packets,
// and files from the PC one packet at a time.

#include <QFile>
#include <QString>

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
constexpr const char* kUploadSuffix = "~upload";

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

std::string UploadTempName(const std::string& path)
{
    return path + kUploadSuffix;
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

RemoteControlClient::~RemoteControlClient()
{
    for (const std::string& name : uploads_)
        file_remove(UploadTempName(name).c_str());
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
        if (uploads_.count(name))
            stored = FinishUpload(name);
        file_setftime(name.c_str(), td_to_secs(short(parser.ItemInt(2)), short(parser.ItemInt(3)),
                                               short(parser.ItemInt(4)), short(parser.ItemInt(5)),
                                               short(parser.ItemInt(6)), short(parser.ItemInt(7))));
        // The list of the folder the file is stored in, which names it.
        SendFileList(StoredFolderOf(name));
    } else {
        std::string data;
        for (short c = PathGetChar(packet); c >= 0; c = PathGetChar(packet))
            data.push_back(static_cast<char>(c));
        if (name.empty()) {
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
    const std::string temp = UploadTempName(name);
    if (number != 1 && !uploads_.count(name)) {
        // A later packet without the first appends to the file as it is.
        file_remove(temp.c_str());
        if (file_exists(name.c_str()) == 1 && file_copy(name.c_str(), temp.c_str(), 1) != 0)
            return false;
    }
    uploads_.insert(name);
    // Mode 6 writes from empty; 2 appends.
    std::unique_ptr<QFile> file(file_open(temp.c_str(), number == 1 ? 6 : 2));
    if (!file)
        return false;
    const long size = static_cast<long>(data.size());
    const bool written = size == 0 || file_write(file.get(), data.data(), size) == size;
    file_close(file.get());
    return written;
}

bool RemoteControlClient::FinishUpload(const std::string& name)
{
    uploads_.erase(name);
    const std::string temp = UploadTempName(name);
    bool done = false;
    // Moved, not renamed: a rename would take the whole of a name without
    // '/' ("\Sys\f.txt") as the new entry's name, where the file layer
    // reads that name as "Sys\f.txt" in the root.
    if (file_exists(name.c_str()) == 0)
        done = file_move(temp.c_str(), name.c_str(), 0) == 0;
    else
        done = file_copy(temp.c_str(), name.c_str(), 1) == 0;
    file_remove(temp.c_str());
    if (!done)
        UploadFailed(name, "the file cannot be replaced");
    return done;
}

void RemoteControlClient::UploadFailed(const std::string& name, const char* why)
{
    uploads_.erase(name);
    file_remove(UploadTempName(name).c_str());
    Manager().reportProblem("Upload of \"" + name + "\" failed: " + why);
}
