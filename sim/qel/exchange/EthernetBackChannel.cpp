// The PC's commands on a TCP connection: an FXTO packet's body holds an
// optional ID line, the command word (any case) and its arguments; each
// command's reply goes back as one FXFR packet. The words are served by
// their rows in PcCommandTable.

#include <string>

#include "exchange/EthernetClient.h"
#include "exchange/PcCommandTable.h"
#include "exchange/RemoteManager.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"

void EthernetClient::HandleBackChannel(std::string& body)
{
    BufferPath path(body);
    std::string command = PcTcpCommand::LineOf(path);
    if (command.rfind("ID:", 0) == 0) {
        idLine = command;
        command = PcTcpCommand::LineOf(path);
    } else {
        idLine = "ID:RMT";
    }
    PcTcpCommand served{*this, path, PacketsFor(idLine)};
    OSServices* os = Manager().OS();
    if (const PcCommandRow* row = FindPcCommand(command); row && row->tcp) {
        row->tcp(served);
    } else if (os && os->GetCommPath()) {
        const std::string report = "unknown backchannel:'" + command + "'";
        output_string(os->GetCommPath(), report.c_str());
    }
}
