#pragma once

#include <cstdint>

#include "io/IOPath.h"

class RemoteManager;

// The serial port as a path (kind 2). Bytes go out and come in through the
// exchange manager's timed comm functions, which keep the OS and the
// exchange served while a byte waits; the path's own port number only
// selects the input whose emptiness and readiness it reports. The write side
// converts a line feed to carriage return and line feed.
//
// A write answers 0 when the byte went out (not the byte), -1 when it could
// not be sent in time (error 2) and -2 when a file exchange was aborted. A
// read answers the byte, or -1 when none waits (error 1). Without an
// exchange manager (no OS) nothing goes out and nothing comes in.
class CommPath : public IOPath {
public:
    // Opens on the port: see Open. The exchange manager (null: none) carries
    // the bytes and must outlive the path.
    CommPath(RemoteManager* exchange, int port, long sendTimeout, long receiveTimeout);

    // Opens when the port exists and is a serial port; otherwise the path
    // stays closed and refuses every transfer. The open flag.
    bool Open(int port, long sendTimeout, long receiveTimeout);

    short _add_char(char b) override;
    short _get_char() override;
    bool _is_empty() override;
    void _reset() override { bytesRead = bytesWritten = 0; }

    unsigned long GetEmpty() override { return static_cast<unsigned long>(bytesRead); }
    unsigned long GetFill() override { return static_cast<unsigned long>(bytesWritten); }
    long BytesReady() override;

    int Port() const { return port; }

private:
    RemoteManager* exchange_;
    int32_t port = 0;
    long sendTimeout = 0;
    long receiveTimeout = 0;
    uint64_t bytesRead = 0;
    uint64_t bytesWritten = 0;
};
