// The PC command words and their handlers. A word's reply is built by the
// client's operation and leaves through its transport's FX2Send: on the
// serial link as a block transfer in X frames, on TCP as one FXFR packet.

#include "exchange/PcCommandTable.h"

#include <cstdint>
#include <cstdlib>

#include "exchange/EthernetClient.h"
#include "exchange/RemoteManager.h"
#include "exchange/SerialClient.h"
#include "io/BufferPath.h"
#include "values/TextUtils.h"

namespace {

// A line's decimal number: leading blanks and a sign allowed, 0 without
// digits.
long PcDecimal(const std::string& line)
{
    return std::strtol(line.c_str(), nullptr, 10);
}

}  // namespace

std::string PcSerialCommand::NextLine()
{
    return lines.NextFYLine();
}

std::string PcTcpCommand::LineOf(BufferPath& body)
{
    std::string line;
    if (body.ScanStringEOL(line) < 0)
        line.clear();
    return line;
}

// The handlers: a template serves both transports alike; the others, one
// transport each.
struct PcWords {
    template <class Command> static void Dirs(Command& command) { command.client.SendDirs(); }
    template <class Command> static void Files(Command& command) { command.client.SendFileList(command.NextLine()); }
    template <class Command> static void A2dStatus(Command& command) { command.client.A2dStatus(); }
    template <class Command> static void D2aStatus(Command& command) { command.client.D2aStatus(); }
    template <class Command> static void DigStatus(Command& command) { command.client.DigStatus(); }
    template <class Command> static void FileFromVell(Command& command)
    {
        command.client.SendFile_Content(command.NextLine(), command.packets);
    }
    template <class Command> static void NextPacket(Command& command) { command.client.SendNextPacket(command.packets); }
    // The level is kept in one byte.
    template <class Command> static void Version(Command& command)
    {
        command.client.level = static_cast<uint8_t>(PcDecimal(command.NextLine()));
    }

    // The PC then sends the file packet as a block transfer.
    static void CatchBlock(PcSerialCommand& command) { command.client.CatchFileFX(); }
    // The file packet is the rest of the body.
    static void CatchInline(PcTcpCommand& command) { command.client.CatchFile(&command.body); }

    // Only "OPEN_USER&SYS" switches the variables; both lines are taken.
    static void VarsCommand(PcSerialCommand& command)
    {
        const std::string name = command.NextLine();
        const long number = PcDecimal(command.NextLine());
        if (name == "OPEN_USER&SYS")
            command.client.wantsVars = number != 0;
    }
    // A TCP client always wants variables: the two lines change nothing.
    static void VarsIgnored(PcTcpCommand& command)
    {
        command.NextLine();
        command.NextLine();
    }

    static void Graphs(PcTcpCommand& command)
    {
        RemoteControlClient& client = command.client;
        client.graphIdLine = client.idLine;
        const std::string state = UpperCaseCopy(command.NextLine());
        if (state == "ON") {
            client.wantsGraphs = true;
            client.SendAllGraphs();
        } else if (state == "OFF") {
            client.wantsGraphs = false;
        }
    }
    // Without an OS there is no context to send.
    static void Context(PcTcpCommand& command)
    {
        const RemoteManager& exchange = command.client.Manager();
        if (exchange.OS())
            command.client.SendContextConditional(exchange.BuildContext());
    }
    static void RtgQuery(PcTcpCommand& command)
    {
        command.client.SendRTGQuery(static_cast<int>(PcDecimal(command.NextLine())));
    }
    // Both numbers must be there; otherwise nothing is zoomed.
    static void RtgZoom(PcTcpCommand& command)
    {
        short id = 0;
        short span = 0;
        if (command.body.Scan(&id) == 0 && command.body.Scan(&span) == 0)
            command.client.DoRTGZoom(id, span);
    }
    static void RtgConfig(PcTcpCommand& command)
    {
        short id = 0;
        if (command.body.Scan(&id) == 0) {
            std::string text = command.NextLine();
            text.erase(0, text.find_first_not_of(' '));
            command.client.DoRTGConfig(id, text);
        }
    }
};

namespace {

using Serial = PcSerialCommand;
using Tcp = PcTcpCommand;

// word, serial link, TCP
constexpr PcCommandRow kPcCommandRows[] = {
    {"DIRS", &PcWords::Dirs<Serial>, &PcWords::Dirs<Tcp>},
    {"FILES", &PcWords::Files<Serial>, &PcWords::Files<Tcp>},
    {"A2DSTATUS", &PcWords::A2dStatus<Serial>, &PcWords::A2dStatus<Tcp>},
    {"D2ASTATUS", &PcWords::D2aStatus<Serial>, &PcWords::D2aStatus<Tcp>},
    {"DIGSTATUS", &PcWords::DigStatus<Serial>, &PcWords::DigStatus<Tcp>},
    {"FILEFROMVell", &PcWords::FileFromVell<Serial>, &PcWords::FileFromVell<Tcp>},
    {"NEXTPACKET", &PcWords::NextPacket<Serial>, &PcWords::NextPacket<Tcp>},
    {"CATCH", &PcWords::CatchBlock, &PcWords::CatchInline},
    {"VERSION", &PcWords::Version<Serial>, &PcWords::Version<Tcp>},
    {"VARS", &PcWords::VarsCommand, &PcWords::VarsIgnored},
    {"GRAPHS", nullptr, &PcWords::Graphs},
    {"CONTEXT", nullptr, &PcWords::Context},
    {"RTGQUERY", nullptr, &PcWords::RtgQuery},
    {"RTGZOOM", nullptr, &PcWords::RtgZoom},
    {"RTGCONFIG", nullptr, &PcWords::RtgConfig},
};

}  // namespace

const PcCommandRow* FindPcCommand(const std::string& word)
{
    const std::string wanted = UpperCaseCopy(word);
    for (const PcCommandRow& row : kPcCommandRows)
        if (UpperCaseCopy(row.word) == wanted)
            return &row;
    return nullptr;
}
