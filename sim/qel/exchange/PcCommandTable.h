#pragma once

#include <string>

class BufferPath;
class EthernetClient;
class FilePackets;
class MessBuffer;
class SerialClient;

// The PC command words of both remote-control transports, one row each:
// the word (matched without regard to case) and its handler on the serial
// link and on TCP. The legacy file exchange (Xchange) has codes of its own.

// One command served on the serial link: its argument lines are the next
// lines of the Y messages.
struct PcSerialCommand {
    SerialClient& client;
    MessBuffer& lines;
    // The queue the ID line selects.
    FilePackets& packets;

    // The next argument line; empty when none has come.
    std::string NextLine();
};

// One command served on TCP: its arguments are the rest of the FXTO body.
struct PcTcpCommand {
    EthernetClient& client;
    BufferPath& body;
    // The queue the ID line selects.
    FilePackets& packets;

    // The body's next line (ended by LF, CR or CR LF); empty when none is
    // left.
    std::string NextLine() { return LineOf(body); }
    static std::string LineOf(BufferPath& body);
};

// A null handler: the word is not one of that transport's, which takes it
// as it takes an unknown word.
struct PcCommandRow {
    const char* word;
    void (*serial)(PcSerialCommand&);
    void (*tcp)(PcTcpCommand&);
};

// The row of the word; null when no row has it.
const PcCommandRow* FindPcCommand(const std::string& word);
