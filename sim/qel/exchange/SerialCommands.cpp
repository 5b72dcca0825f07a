// The PC's commands on the serial link: Y messages hold an ID line, the
// command word (any case) and its argument lines; replies and files go as
// block transfers whose bytes travel in X frames, each transfer announced by
// a one-byte X frame.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/KeyInput.h"
#include "exchange/ExchangeCommChannel.h"
#include "exchange/RemoteManager.h"
#include "exchange/SerialClient.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "io/XferKinds.h"
#include "values/TextUtils.h"

namespace {

constexpr short kEscape = 27;

// A line's decimal number: leading blanks and a sign allowed, 0 without
// digits.
long Decimal(const std::string& line)
{
    return std::strtol(line.c_str(), nullptr, 10);
}

// The comm link of a command's transfer: the exchange's, given up as
// aborted once the PC has sent nothing for kQuietPcMs, so that a PC that
// goes in the middle of a command does not hold the instrument for good.
class CommandChannel : public ExchangeCommChannel {
public:
    explicit CommandChannel(RemoteManager& exchange) : ExchangeCommChannel(exchange), last_(ExchangeMs()) {}

    short TakeByte() override
    {
        const short c = ExchangeCommChannel::TakeByte();
        if (c >= 0)
            last_ = ExchangeMs();
        return c;
    }
    bool Aborted() override
    {
        return ExchangeCommChannel::Aborted() || ExchangeMs() - last_ > SerialClient::kQuietPcMs;
    }

private:
    long last_;
};

}  // namespace

void SerialClient::ServiceFY()
{
    idLine = buffer_.NextFYLine();
    if (idLine.rfind("ID:", 0) != 0)
        return;
    idLetter_ = idLine.size() > 3 ? idLine[3] : '\0';
    outType_ = 'X';
    std::deque<std::string>& packets = idLetter_ == 'L' ? localPackets : remotePackets;
    const std::string command = buffer_.NextFYLine();
    const std::string word = UpperCaseCopy(command);
    if (word == "DIRS") {
        SendDirs();
    } else if (word == "FILES") {
        SendFileList(buffer_.NextFYLine());
    } else if (word == "FILEFROMVELL") {
        SendFile_Content(buffer_.NextFYLine(), packets);
    } else if (word == "NEXTPACKET") {
        SendNextPacket(packets);
    } else if (word == "CATCH") {
        CatchFileFX();
    } else if (word == "A2DSTATUS") {
        A2dStatus();
    } else if (word == "D2ASTATUS") {
        D2aStatus();
    } else if (word == "DIGSTATUS") {
        DigStatus();
    } else if (word == "VERSION") {
        level = static_cast<uint8_t>(Decimal(buffer_.NextFYLine()) & 0xFF);
    } else if (word == "VARS") {
        VarsCommand();
    }
    latestCmd = command;
    outType_ = 'C';
}

void SerialClient::VarsCommand()
{
    const std::string name = buffer_.NextFYLine();
    const long number = Decimal(buffer_.NextFYLine());
    if (name == "OPEN_USER&SYS")
        wantsVars = number != 0;
}

bool SerialClient::FX2Send(const std::string& text)
{
    if (!TheOS)
        return false;
    SendIt('X', &idLetter_, 1);
    CommandChannel channel(TheOS->GetRemoteMgr());
    TimedCommLink link(channel, &ExchangeMs);
    StringBGXfer xfer(true, true, link);
    return xfer.Send(text) == 0;
}

bool SerialClient::FX2Send(IOPath* path)
{
    if (!TheOS || !path)
        return false;
    SendIt('X', &idLetter_, 1);
    CommandChannel channel(TheOS->GetRemoteMgr());
    TimedCommLink link(channel, &ExchangeMs);
    PathBGXfer xfer(true, true, link);
    return xfer.Send(path) == 0;
}

bool SerialClient::FX2Receive(IOPath* path)
{
    if (!TheOS || !path)
        return false;
    const char announce = static_cast<char>(idLetter_ - 1);
    SendIt('X', &announce, 1);
    CommandChannel channel(TheOS->GetRemoteMgr());
    TimedCommLink link(channel, &ExchangeMs);
    PathBGXfer xfer(false, false, link);
    return xfer.Receive(path) == 0;
}

bool SerialClient::CatchFileFX()
{
    BufferPath packet;
    if (!FX2Receive(&packet))
        return false;
    return CatchFile(&packet);
}

bool SerialClient::FXAbort()
{
    const int letter = buffer_.NextFZChar();
    if (letter < 0)
        return false;
    (letter == 'L' ? localPackets : remotePackets).clear();
    return true;
}

void SerialClient::KivTermMonitor()
{
    do
        KivTermDisplayUpdate();
    while (GetKey(1000, false) != kEscape);
}

void SerialClient::KivTermDisplayUpdate()
{
    IOPath* display = TheOS ? TheOS->GetDisplayPath() : nullptr;
    if (!display)
        return;
    std::string text = "\f           KivTerm Monitor\n";
    char line[96];
    std::snprintf(line, sizeof line, "Packets Out: %u (%c)\n", packetsOut, lastOutType ? lastOutType : '-');
    text += line;
    std::snprintf(line, sizeof line, "Packets In:  %u\n", buffer_.PacketCount());
    text += line;
    text += "Latest Cmd: " + idLine + " - " + latestCmd + "\n";
    std::snprintf(line, sizeof line, "Local File Packets:  %u\n", static_cast<unsigned>(localPackets.size()));
    text += line;
    std::snprintf(line, sizeof line, "Remote File Packets: %u", static_cast<unsigned>(remotePackets.size()));
    text += line;
    output_string(display, text.c_str());
}
