/*
 * Serves a PC over a serial port: Execute sets the port up and then alternates GetCommand and
 * Serve until the user or the transfer ends the mode. Every exchange is a block transfer made by
 * Transfer; a command is a two-byte block, and its arguments, where it has any, follow in a block
 * of their own. Two buffers are shared by the handlers: packet_ holds the block last received or
 * being sent, and reply_ collects error text. An empty reply_ means success, so handlers that
 * report a result reset it before the work and call SignalResult after it.
 */
#include "exchange/Xchange.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/KeyInput.h"
#include "device/clock/ClockFunctions.h"
#include "device/link/CommFunctions.h"
#include "device/link/CommWorld.h"
#include "device/fs/HostFileSystem.h"
#include "device/QelThread.h"
#include "editor/Catalog.h"
#include "exchange/ExchangeCommChannel.h"
#include "exchange/RemoteControlClient.h"
#include "exchange/RemoteManager.h"
#include "filer/DirectoryList.h"
#include "io/FilePath.h"
#include "io/PathAccess.h"
#include "io/XferKinds.h"
#include "osapi/OSServices.h"
#include "program/RunQEL.h"

namespace {

constexpr Xchange::FxCommand Code(char a, char b)
{
    // Code('$', 'A') is 0x24 << 8 | 0x41 = 0x2441, the same value GetCommand builds from the first
    // two bytes of a block. The casts to unsigned char keep a byte above 127 from spreading its
    // sign over the high byte.
    return static_cast<Xchange::FxCommand>((static_cast<unsigned char>(a) << 8) | static_cast<unsigned char>(b));
}

// The fields of an argument block: quoted strings or blank-delimited words.
class Fields {
public:
    explicit Fields(std::string text) : text_(std::move(text)) {}

    // The next field; false when none is left.
    bool Next(std::string& field)
    {
        while (at_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[at_])) || text_[at_] == '\0'))
            ++at_;
        if (at_ >= text_.size())
            return false;
        field.clear();
        // The block "MY FILE" 12 with its quotes gives MY FILE and then 12. A quote that is not
        // closed takes the rest of the text, and an empty pair of quotes counts as a field.
        if (text_[at_] == '"') {
            const size_t end = text_.find('"', at_ + 1);
            field = text_.substr(at_ + 1, end == std::string::npos ? std::string::npos : end - at_ - 1);
            at_ = end == std::string::npos ? text_.size() : end + 1;
            return true;
        }
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != '\0')
            field += text_[at_++];
        return true;
    }
    bool Number(short& value)
    {
        std::string field;
        if (!Next(field))
            return false;
        // Text that is no number reads as 0 and still succeeds; only a missing field returns
        // false, and it leaves value as it was.
        value = static_cast<short>(std::strtol(field.c_str(), nullptr, 10));
        return true;
    }

private:
    std::string text_;
    size_t at_ = 0;
};

// The block's text up to its first NUL byte.
std::string TextOf(IOPath& path)
{
    std::string text = path.MakeString();
    const size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

// The OS's alternate error path points at the reply buffer while the mode
// runs, and back at what it was afterwards, also when the mode is unwound.
class ErrorsToReply {
public:
    ErrorsToReply(OSServices* os, IOPath* reply) : os_(os), previous_(os ? os->SysErrorPath() : nullptr)
    {
        if (os_)
            os_->SetSysErrorPath(reply);
    }
    ~ErrorsToReply()
    {
        if (os_)
            os_->SetSysErrorPath(previous_);
    }
    // A copy would put the previous error path back a second time, possibly while the mode still
    // runs.
    ErrorsToReply(const ErrorsToReply&) = delete;
    ErrorsToReply& operator=(const ErrorsToReply&) = delete;

private:
    OSServices* os_;
    IOPath* previous_;
};

// One block transfer on the exchange's comm port, with progress and errors
// on the OS display.
template <class Run>
int Transfer(RemoteManager& exchange, Run run)
{
    // Without an OS the result is -1, which callers treat like any other failed transfer.
    if (!exchange.OS())
        return -1;
    ExchangeCommChannel channel(exchange);
    TimedCommLink link(channel, &ExchangeMs);
    PathXfer xfer(link, exchange.OS()->GetDisplayPath());
    return static_cast<int>(run(xfer));
}

}  // namespace

bool ReadReceiveArgs(const std::string& block, XchangeReceiveArgs& args)
{
    // The order is name, size, the date numbers, then the text flag. The size has to be read
    // although it is not kept, or the date would start one field too early. On false, args may be
    // partly filled.
    Fields fields(block);
    std::string size;  // read and not used
    if (!fields.Next(args.name) || !fields.Next(size))
        return false;
    for (short& field : args.date)
        if (!fields.Number(field))
            return false;
    return fields.Number(args.text);
}

bool ReadSendArgs(const std::string& block, std::string& name, short& raw)
{
    Fields fields(block);
    // The raw flag is optional: when it is missing, the 0 set here stands and the call still
    // succeeds.
    raw = 0;
    if (!fields.Next(name))
        return false;
    fields.Number(raw);
    return true;
}

void ReadRenameArgs(const std::string& block, std::string& from, std::string& to)
{
    size_t at = 0;
    const auto name = [&] {
        while (at < block.size() && std::isspace(static_cast<unsigned char>(block[at])))
            ++at;
        // Names end at a NUL and not at a blank, so "A B", NUL, "C" gives "A B" and "C". The min
        // turns a missing NUL into the end of the block, and a missing second name comes out
        // empty.
        const size_t end = std::min(block.find('\0', at), block.size());
        std::string text = block.substr(at, end - at);
        at = end < block.size() ? end + 1 : end;
        return text;
    };
    from = name();
    to = name();
}

Xchange::Xchange(RemoteManager& exchange) : exchange_(exchange) {}
Xchange::~Xchange() = default;

bool Xchange::RunsReceivedPrograms()
{
    return !TheQELThread || TheQELThread->commWorld()->runsReceivedPrograms();
}

void Xchange::Show(const std::string& text)
{
    if (exchange_.OS() && exchange_.OS()->GetDisplayPath())
        output_string(exchange_.OS()->GetDisplayPath(), text.c_str());
}

void Xchange::Execute(int port)
{
    ThePort = port;
    port_ = port;
    // Both buffers are opened before the error path is turned to reply_, since the guard hands
    // that path to the OS at once.
    reply_.Open(0);
    packet_.Open(0);
    ErrorsToReply errors(exchange_.OS(), &reply_);
    rs232_config(static_cast<int16_t>(port), 9600, 8, 1, 0, 0);
    refresh_display();
    FxCommand command = 0;
    while (GetCommand(&command))
        Serve(command);
}

void Xchange::refresh_display()
{
    Show("\fFile Exchange Mode\n");
    RunQEL(exchange_.OS(), std::string(":FCT main {COMMSTATUS}"));
    Show("\nWaiting to establish communications...\n<esc> to quit");
}

// Waits for the next command block. A failed transfer is tried again unless it ended with -3 or
// Escape is found pressed, which makes Execute leave its loop.
bool Xchange::GetCommand(FxCommand* command)
{
    for (;;) {
        const int result = GetPacket(&packet_);
        if (result == 0)
            break;
        if (result == -3 || IsEscKey())
            return false;
    }
    const std::string block = packet_.MakeString();
    // Bytes missing from a short block read as 0, so a lone "$" becomes 0x2400 and ends in the
    // default case of Serve.
    const auto byte = [&](size_t i) { return i < block.size() ? static_cast<unsigned char>(block[i]) : 0u; };
    *command = static_cast<FxCommand>((byte(0) << 8) | byte(1));
    return true;
}

int Xchange::GetPacket(IOPath* path)
{
    path->Reset();
    return Transfer(exchange_, [path](PathXfer& xfer) { return xfer.Receive(path); });
}

int Xchange::SendPacket(IOPath* path)
{
    return Transfer(exchange_, [path](PathXfer& xfer) { return xfer.Send(path); });
}

int Xchange::SendString(const char* text)
{
    // This overwrites packet_, so a handler must copy its arguments out of that buffer before it
    // sends any string, including the result.
    packet_.Reset();
    output_string(&packet_, text);
    return SendPacket(&packet_);
}

int Xchange::SignalResult()
{
    // The return value tells whether reply_ held an error, not whether the PC received the answer;
    // the result of SendString is not looked at.
    if (reply_.GetSize() == 0) {
        SendString("ok");
        return 0;
    }
    const std::string error = reply_.MakeString();
    SendString(error.c_str());
    return 1;
}

void Xchange::Serve(FxCommand command)
{
    switch (command) {
    case Code('$', 'A'):
        ReceiveFile();
        break;
    case Code('$', 'B'):
        SendFile();
        break;
    case Code('$', 'C'):
        packet_.Reset();
        send_filers_dir_list(exchange_.OS(), &packet_, true);
        SendPacket(&packet_);
        break;
    case Code('$', 'D'):
        SimpleAction("Change directory to", file_chdir, false);
        break;
    case Code('$', 'E'):
        SendString(file_getcwd());
        break;
    case Code('$', 'F'):
    case Code('$', 'G'):
        packet_.Reset();
        // The two commands differ only in the first argument and the option letters: 1 with "nsdt"
        // for F, 2 with "ns" for G.
        stdcat(command == Code('$', 'F') ? 1 : 2, "", command == Code('$', 'F') ? "nsdt" : "ns", &packet_);
        SendPacket(&packet_);
        break;
    case Code('$', 'H'):
        SimpleAction("Remove file", file_remove, false);
        break;
    case Code('$', 'I'):
        SimpleAction("Make directory", file_makedir, true);
        break;
    case Code('$', 'J'):
        SimpleAction("Remove directory", [](const char* name) { return file_killdir(name, 0); }, true);
        break;
    case Code('$', 'K'):
        Rename();
        break;
    case Code('$', 'L'):
        NewBaudRate();
        break;
    case Code('$', 'M'):
        SendString("2.00");
        break;
    // Accepted without an answer; the case keeps it from being shown as unknown.
    case Code('$', 'O'):
        break;
    case Code('$', 'P'):
        ReceiveProgram();
        break;
    default: {
        char text[32];
        // The code is shown in hex, so "$Q" appears as Unknown '2451'. The PC gets no answer to
        // it.
        std::snprintf(text, sizeof text, "Unknown '%4x'", command);
        Show(text);
        break;
    }
    }
}

// Shared course of the commands that take one name: receive it, run the action, report. When the
// name does not arrive, nothing is run and no result is sent. staleTree is set for actions that
// change the directory tree, whose cached list is then dropped even if the action failed.
void Xchange::SimpleAction(const char* label, short (*action)(const char*), bool staleTree)
{
    if (GetPacket(&packet_) != 0)
        return;
    const std::string name = TextOf(packet_);
    Show("\n" + std::string(label) + " '" + name + "' ");
    // Anything left from an earlier command would otherwise be reported as this action's error.
    reply_.Reset();
    const short failed = action(name.c_str());
    if (staleTree)
        InvalidateFilerDirList(exchange_.OS());
    // The action may already have written its own message through the OS error path; the general
    // text is used only when it did not. A message in reply_ is reported as an error even if the
    // action returned 0.
    if (failed != 0 && reply_.GetSize() == 0)
        output_string(&reply_, ("ERROR: " + std::string(label) + " failed").c_str());
    SignalResult();
}

// Takes a file in two answered steps. The first result tells the PC whether the work file could be
// opened, and the data is received only after "ok"; the second tells whether the file took its
// final place. Arguments that cannot be read end the command without an answer.
void Xchange::ReceiveFile()
{
    if (GetPacket(&packet_) != 0)
        return;
    XchangeReceiveArgs args;
    if (!ReadReceiveArgs(packet_.MakeString(), args))
        return;
    const std::string& name = args.name;
    const short* date = args.date;
    const short text = args.text;

    Show("\nReceiving '" + name + "'");
    reply_.Reset();
    // The file is received into a work file and takes the file's place
    // only when the whole transfer arrived.
    const std::string tag = NewUploadTag();
    FilePath file;
    if (name.empty())
        RefuseUpload(name, "no file name");
    else if (!file.Open(std::unique_ptr<QFile>(file_openwork(name.c_str(), tag, 6)), name.c_str(), 6,
                        text ? "e" : "", "")
             && reply_.GetSize() == 0)
        RefuseUpload(name, "the file cannot be made");
    // The file is closed before its work file is removed.
    if (SignalResult() != 0) {
        file.Close();
        file_removework(name.c_str(), tag);
        return;
    }
    const int result = Transfer(exchange_, [&file](PathXfer& xfer) { return xfer.Receive(&file); });
    // Finish runs even after a failed transfer, and its result is checked apart from the
    // transfer's, because data that arrived whole may still not have been written.
    const bool written = file.Finish();
    // Clears what the transfer and Finish may have reported, so that the messages below are chosen
    // from result and written, and text found later comes from the commit.
    reply_.Reset();
    bool placed = false;
    // Reached only with both checks good, so a cut or unwritten upload leaves the existing file
    // alone.
    if (result == 0 && written)
        placed = file_commitwork(name.c_str(), tag) == 0;
    if (placed)
        file_setftime(name.c_str(), td_to_secs(date[0], date[1], date[2], date[3], date[4], date[5]));
    else if (result != 0 && reply_.GetSize() == 0)
        output_string(&reply_, "ERROR: Receive file failed");  // a cut transfer is no success
    else if (!written && reply_.GetSize() == 0)
        RefuseUpload(name, "the data cannot be written");
    else if (reply_.GetSize() == 0)
        RefuseUpload(name, "the file cannot be replaced");
    // Runs on every outcome from here, whether or not the commit succeeded.
    file_removework(name.c_str(), tag);
    SignalResult();
}

void Xchange::RefuseUpload(const std::string& name, const char* why)
{
    // The PC reads the reason in the result; the user finds it in the log,
    // the window's status bar or the driver's standard error.
    output_string(&reply_, ("ERROR: Receive file failed: " + std::string(why)).c_str());
    exchange_.reportProblem("Upload of \"" + name + "\" failed: " + why);
}

void Xchange::SendFile()
{
    if (GetPacket(&packet_) != 0)
        return;
    std::string name;
    short raw = 0;
    if (!ReadSendArgs(packet_.MakeString(), name, raw))
        return;
    reply_.Reset();
    FilePath file;
    if (!file.Open(name.c_str(), 1, "", raw ? "" : "e") && reply_.GetSize() == 0)
        output_string(&reply_, "ERROR: Send file failed");
    // The PC gets "ok" first and the file as a separate transfer. After an error text no file
    // follows.
    if (SignalResult() == 0) {
        Show("\nSending '" + name + "'");
        SendPacket(&file);
    }
    file.Close();
}

void Xchange::Rename()
{
    if (GetPacket(&packet_) != 0)
        return;
    std::string from;
    std::string to;
    ReadRenameArgs(packet_.MakeString(), from, to);
    Show("\nRenaming '" + from + "' to '" + to + "' ");
    reply_.Reset();
    // As in SimpleAction, a message the file system wrote itself is kept in preference to the
    // general one.
    if (file_rename(from.c_str(), to.c_str()) != 0 && reply_.GetSize() == 0)
        output_string(&reply_, "ERROR: Rename failed");
    SignalResult();
}

void Xchange::NewBaudRate()
{
    const auto port = static_cast<int16_t>(port_);
    long baud = 0;
    int16_t data = 8;
    int16_t stop = 1;
    int16_t parity = 0;
    int16_t handshake = 0;
    // The current settings are read so that only the rate changes; data bits, stop bits, parity
    // and handshake go back as they were. The old rate is kept for the message below.
    get_rs232_cfg(port, &baud, &data, &stop, &parity, &handshake);
    if (GetPacket(&packet_) != 0)
        return;
    const long rate = std::strtol(TextOf(packet_).c_str(), nullptr, 10);
    // This stands before the port is changed, while the old rate is still in force. No result is
    // sent to the PC; the outcome appears on the display only.
    if (exchange_.OS())
        exchange_.OS()->HookOS_SE(300);
    char text[64];
    std::snprintf(text, sizeof text, "Baud rate->%ld\n", rate);
    Show(text);
    if (rs232_config(port, rate, data, stop, parity, handshake) != 0) {
        std::snprintf(text, sizeof text, "Baud rate remains %ld\n", baud);
        Show(text);
    }
}

void Xchange::ReceiveProgram()
{
    // The program block is received even when it will not be run, since GetCommand would otherwise
    // take it for the next command.
    if (GetPacket(&packet_) != 0)
        return;
    if (!RunsReceivedPrograms()) {
        Show("\nReceived program not run");
        return;
    }
    RunQEL(exchange_.OS(), &packet_);
}
