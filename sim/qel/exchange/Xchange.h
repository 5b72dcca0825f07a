#pragma once

#include <cstdint>
#include <string>

#include "io/BufferPath.h"

class IOPath;
class RemoteManager;

// The fields of a "$A" (receive a file) argument block.
struct XchangeReceiveArgs {
    std::string name;
    short date[6] = {};  // year, month, day, hour, minute, second
    short text = 0;      // non-zero: line ends become LF
};
// Reads the name (quoted or a word), the size (not kept), the six date
// fields and the text flag; false when one is missing.
bool ReadReceiveArgs(const std::string& block, XchangeReceiveArgs& args);
// "$B": the name and the raw flag (0 when missing); false without a name.
bool ReadSendArgs(const std::string& block, std::string& name, short& raw);
// "$K": the old and the new name, each after white space and up to a NUL
// byte or the end of the block.
void ReadRenameArgs(const std::string& block, std::string& from, std::string& to);

// The legacy file exchange: a modal mode on a serial port in which a PC
// program sends commands as block transfers (ENQ/ACK and numbered packets
// with CRC-16) and gets each reply as one. A command block begins with a
// two-byte code, "$A" to "$P"; arguments and replies are further blocks.
// The mode shows a status screen, serves one command at a time and ends
// when the PC aborts a transfer or Escape is pressed while it waits. It runs
// on the exchange manager's comm routing, under the manager's OS.
class Xchange {
public:
    // A command code: the block's first byte times 256 plus its second.
    using FxCommand = uint16_t;

    explicit Xchange(RemoteManager& exchange);
    ~Xchange();
    Xchange(const Xchange&) = delete;
    Xchange& operator=(const Xchange&) = delete;

    // Runs the mode on the port until the PC or the user ends it.
    void Execute(int port);
    // "File Exchange Mode", the port's settings and how to quit.
    void refresh_display();

    // Waits for a command block; false when the PC aborted or Escape was
    // pressed.
    bool GetCommand(FxCommand* command);
    // One block transfer into the path (reset first); the transfer's result
    // code (0 success).
    int GetPacket(IOPath* path);
    // The path's readable contents as one block transfer.
    int SendPacket(IOPath* path);
    int SendString(const char* text);
    // "ok" when no error was reported since the reply buffer was emptied,
    // else the error text; 0 after "ok", 1 after an error.
    int SignalResult();

    // Whether a program sent with "$P" is run (the default); a preference of
    // the serial port.
    static bool RunsReceivedPrograms();

private:
    void Serve(FxCommand command);
    // Change folder, remove file, make folder, remove folder.
    void SimpleAction(const char* label, short (*action)(const char*), bool staleTree);
    void ReceiveFile();
    // Writes "ERROR: Receive file failed: " and the reason into the reply
    // buffer, and reports the refused upload to the exchange log and the
    // front ends.
    void RefuseUpload(const std::string& name, const char* why);
    void SendFile();
    void Rename();
    void NewBaudRate();
    void ReceiveProgram();
    // Prints on the OS display.
    void Show(const std::string& text);

    RemoteManager& exchange_;
    int port_ = 1;
    BufferPath reply_;
    BufferPath packet_;
};
