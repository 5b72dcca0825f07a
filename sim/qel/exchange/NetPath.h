#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "io/IOPath.h"

class RemoteManager;

// One network service of the exchange as a path (kind 9). What clients of
// the service send is queued as it arrives (Incoming, from the exchange's
// path clients) and read byte by byte; what a program writes is collected
// and goes out line by line, each line end included, to the one client the
// path is bound to or to every client of the service. The write side
// converts a line feed to carriage return and line feed.
//
// A line that a client does not take because its peer does not read (what
// was sent to it waits unsent up to the network's bound) is refused: the
// write of its line end fails with error 2, and the client misses the line.
//
// The path registers itself with the exchange manager it is given for its
// whole life, and must not outlive it; without one (no OS) it is simply not
// reached and what it writes goes nowhere. A client whose bytes wait here
// unread beyond the manager's bound is held back until the program reads
// them (RemoteManager::kBacklogBytes).
class NetPath : public IOPath {
public:
    // clientPort: the connection the path talks to, 0 for every client of
    // the service.
    NetPath(RemoteManager* exchange, int clientPort, int service);
    ~NetPath() override;

    short _add_char(char b) override;
    short _get_char() override;
    bool _is_empty() override { return incoming.empty(); }
    // Drops what came in; a line being written is kept.
    void _reset() override;

    unsigned long GetFill() override { return static_cast<unsigned long>(incoming.size()); }
    unsigned long GetSize() override { return static_cast<unsigned long>(incoming.size()); }
    long BytesReady() override { return static_cast<long>(incoming.size()); }

    // Bytes a client of the service sent, appended in order.
    void Incoming(const std::string& text);

    int localPort() const { return clientPort; }
    int Service() const { return service; }

private:
    RemoteManager* exchange_;
    int service;
    int clientPort;
    std::string line;              // written since the last line end
    std::deque<uint8_t> incoming;  // received, oldest first
};
