#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/MessBuffer.h"
#include "exchange/RemoteControlClient.h"

// The remote-control client of a PC program on the instrument's RS-232 port
// 1, made when the remote echo is switched on (connection id -1). What the
// PC sends is reassembled by a MessBuffer: keys go to the key queue, serial
// data to the programs' comm input, command lines (Y) are served one per
// poll, block-transfer bytes (X) feed the transfer a command runs, abort
// letters (Z) drop queued file packets, and chat is relayed.
//
// Everything the instrument sends is a frame: the type letter, LF, a 16-bit
// big-endian length and the payload (a longer payload goes as several
// frames of the same type). The text mirror is T, A and R (and C for the
// programs' serial output), the graphics mirror G at most once a second,
// soft keys S above level 1, variables V, chat M, and file-exchange traffic
// X while a command is served.
class SerialClient : public RemoteControlClient {
public:
    static constexpr long kBaud = 57600;
    static constexpr int kPort = 1;
    static constexpr unsigned kMaxFrame = 65535;
    static constexpr int32_t kGraphMs = 1000;
    static constexpr int32_t kVarsMs = 1000;
    // A command's transfer gives up when the PC sent nothing for this long.
    static constexpr long kQuietPcMs = 30000;

    SerialClient(RemoteManager& manager, int id);

    // One poll: keys first (true when one was delivered), then serial data,
    // one command line and one chat line.
    bool Process() override;
    // Bytes received for the client: fed to the buffer, then the port is
    // read as well.
    void Incoming(const std::string& text) override;
    // Reads the port into the buffer, consumes one abort letter and
    // delivers at most one key; true when it did.
    bool ServiceBuffer();

    // One frame per 65535 payload bytes (an empty payload makes one empty
    // frame).
    void SendIt(char type, const char* data, std::size_t length);
    void _SendBytes(const std::string& bytes) override;
    // A frame of the current outgoing type ("C", or "X" while a command is
    // served).
    void SendString(const std::string& text);
    void SendChar(char ch);

    void SendText(const std::vector<char>& text, const std::vector<char>& attributes,
                  std::vector<char>& cursor) override;
    void SendGraph(const std::vector<char>& image) override;
    bool SendChat(const std::string& text) override;
    void SendSoftKeys(const std::string& text) override;
    void SendVariables(const std::string& values, const std::string& registry, int mode) override;
    // Sends the pending "OPEN_USER&SYS" variables when the PC wants them and
    // the last went out more than a second ago; true when it sent.
    bool CheckVars();
    void SendContextConditional(const std::string& text) override;

    // ---- the command service --------------------------------------------------
    // Serves one command: an ID line, the command word, its arguments.
    void ServiceFY();
    bool FX2Send(const std::string& text) override;
    bool FX2Send(IOPath* path) override;
    // Receives one block transfer from the PC into the path.
    virtual bool FX2Receive(IOPath* path);
    // Receives one file packet and stores it (CatchFile).
    bool CatchFileFX();
    // Takes one abort letter: "L" empties the local packet queue, any other
    // the remote one. True when there was one.
    bool FXAbort();
    // The terminal monitor: redrawn every second until Escape.
    void KivTermMonitor();
    void KivTermDisplayUpdate();

    // ---- the manager's comm routing ------------------------------------------
    bool DoingFX() const { return outType_ == 'X'; }
    // The next block-transfer byte while a command is served, else the next
    // comm byte; -1 when none waits.
    int NextCommOrFXChar();
    int CommCount();
    // Whether comm bytes from the PC wait.
    bool HasComm();

    const MessBuffer& Buffer() const { return buffer_; }
    bool WantsVariables() const { return wantsVars; }
    char IdLetter() const { return idLetter_; }
    const std::string& LatestCommand() const { return latestCmd; }

protected:
    // The millisecond clock of the limits and time-outs.
    virtual int32_t MsCount() const;

private:
    // Milliseconds between then and now, either way.
    int32_t Since(int32_t then) const;

    int port_ = kPort;
    long baud_ = kBaud;
    char outType_ = 'C';
    char idLetter_ = 0;
    MessBuffer buffer_;
    bool varsPending_ = false;
    int32_t lastVarsMs_ = 0;
    std::string pendingVars_;
};
