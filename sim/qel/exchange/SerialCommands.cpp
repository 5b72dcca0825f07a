// The PC's commands on the serial link: Y messages hold an ID line, the
// command word (any case) and its argument lines; replies and files go as
// block transfers whose bytes travel in X frames, each transfer announced by
// a one-byte X frame. The words are served by their rows in PcCommandTable.

#include <cstdio>
#include <string>

#include "console/KeyInput.h"
#include "exchange/ExchangeCommChannel.h"
#include "exchange/PcCommandTable.h"
#include "exchange/RemoteManager.h"
#include "exchange/SerialClient.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "io/XferKinds.h"
#include "osapi/OSServices.h"

namespace {

constexpr short kEscape = 27;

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
    PcSerialCommand served{*this, buffer_, PacketsFor(idLine)};
    const std::string command = buffer_.NextFYLine();
    if (const PcCommandRow* row = FindPcCommand(command); row && row->serial)
        row->serial(served);
    latestCmd = command;
    outType_ = 'C';
}

bool SerialClient::FX2Send(const std::string& text)
{
    if (!Manager().OS())
        return false;
    SendIt('X', &idLetter_, 1);
    CommandChannel channel(Manager());
    TimedCommLink link(channel, &ExchangeMs);
    StringBGXfer xfer(true, true, link);
    return xfer.Send(text) == 0;
}

bool SerialClient::FX2Send(IOPath* path)
{
    if (!Manager().OS() || !path)
        return false;
    SendIt('X', &idLetter_, 1);
    CommandChannel channel(Manager());
    TimedCommLink link(channel, &ExchangeMs);
    PathBGXfer xfer(true, true, link);
    return xfer.Send(path) == 0;
}

bool SerialClient::FX2Receive(IOPath* path)
{
    if (!Manager().OS() || !path)
        return false;
    const char announce = static_cast<char>(idLetter_ - 1);
    SendIt('X', &announce, 1);
    CommandChannel channel(Manager());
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
    (letter == 'L' ? localPackets : remotePackets).Clear();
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
    IOPath* display = Manager().OS() ? Manager().OS()->GetDisplayPath() : nullptr;
    if (!display)
        return;
    std::string text = "\f           KivTerm Monitor\n";
    char line[96];
    std::snprintf(line, sizeof line, "Packets Out: %u (%c)\n", packetsOut, lastOutType ? lastOutType : '-');
    text += line;
    std::snprintf(line, sizeof line, "Packets In:  %u\n", buffer_.PacketCount());
    text += line;
    text += "Latest Cmd: " + idLine + " - " + latestCmd + "\n";
    std::snprintf(line, sizeof line, "Local File Packets:  %u\n", static_cast<unsigned>(localPackets.Count()));
    text += line;
    std::snprintf(line, sizeof line, "Remote File Packets: %u", static_cast<unsigned>(remotePackets.Count()));
    text += line;
    output_string(display, text.c_str());
}
