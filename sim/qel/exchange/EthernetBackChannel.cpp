// The PC's commands on a TCP connection: an FXTO packet's body holds an
// optional ID line, the command word (any case) and its arguments; each
// command's reply goes back as one FXFR packet.

#include <cstdlib>
#include <deque>
#include <string>

#include "exchange/EthernetClient.h"
#include "exchange/RemoteManager.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "values/TextUtils.h"

namespace {

// The next line (ended by LF, CR or CR LF); empty when none is left.
std::string NextLine(IOPath& path)
{
    std::string line;
    if (path.ScanStringEOL(line) < 0)
        line.clear();
    return line;
}

// A line's decimal number: leading blanks and a sign allowed, 0 without
// digits.
long Decimal(const std::string& line)
{
    return std::strtol(line.c_str(), nullptr, 10);
}

}  // namespace

void EthernetClient::HandleBackChannel(std::string& body)
{
    BufferPath path(body);
    std::string command = NextLine(path);
    if (command.rfind("ID:", 0) == 0) {
        idLine = command;
        command = NextLine(path);
    } else {
        idLine = "ID:RMT";
    }
    std::deque<std::string>& packets = PacketsFor(idLine);
    const std::string word = UpperCaseCopy(command);

    if (word == "DIRS") {
        SendDirs();
    } else if (word == "FILES") {
        SendFileList(NextLine(path));
    } else if (word == "A2DSTATUS") {
        A2dStatus();
    } else if (word == "D2ASTATUS") {
        D2aStatus();
    } else if (word == "DIGSTATUS") {
        DigStatus();
    } else if (word == "FILEFROMVELL") {
        SendFile_Content(NextLine(path), packets);
    } else if (word == "NEXTPACKET") {
        SendNextPacket(packets);
    } else if (word == "CATCH") {
        CatchFile(&path);
    } else if (word == "VERSION") {
        level = static_cast<uint8_t>(Decimal(NextLine(path)));
    } else if (word == "GRAPHS") {
        graphIdLine = idLine;
        const std::string state = UpperCaseCopy(NextLine(path));
        if (state == "ON") {
            wantsGraphs = true;
            SendAllGraphs();
        } else if (state == "OFF") {
            wantsGraphs = false;
        }
    } else if (word == "VARS") {
        // A TCP client always wants variables: the two lines change nothing.
        NextLine(path);
        NextLine(path);
    } else if (word == "CONTEXT") {
        if (TheOS)
            SendContextConditional(TheOS->GetRemoteMgr().BuildContext());
    } else if (word == "RTGQUERY") {
        SendRTGQuery(static_cast<int>(Decimal(NextLine(path))));
    } else if (word == "RTGZOOM") {
        // Both numbers must be there; otherwise nothing is zoomed.
        short id = 0;
        short span = 0;
        if (path.Scan(&id) == 0 && path.Scan(&span) == 0)
            DoRTGZoom(id, span);
    } else if (word == "RTGCONFIG") {
        short id = 0;
        if (path.Scan(&id) == 0) {
            std::string text = NextLine(path);
            text.erase(0, text.find_first_not_of(' '));
            DoRTGConfig(id, text);
        }
    } else if (TheOS && TheOS->GetCommPath()) {
        const std::string report = "unknown backchannel:'" + command + "'";
        output_string(TheOS->GetCommPath(), report.c_str());
    }
}
