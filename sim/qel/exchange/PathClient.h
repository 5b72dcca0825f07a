#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "exchange/BaseClient.h"

// The client of a connection on a service port that a program opened: what
// arrives on it goes to the program's network paths registered for that
// port (RemoteManager::SendToNetPaths), unframed, as it comes, and waits
// there to be read. It takes no part in the comm routing: it neither
// collects the instrument's serial output (nothing would ever send or clear
// it) nor feeds its serial input.
class PathClient : public _BaseClient {
public:
    PathClient(RemoteManager& manager, int id, int port, const std::string& name);

    bool Process() override { return false; }
    void Incoming(const std::string& text) override;
    // What waits unread in the paths it feeds, in the fullest of them.
    size_t Backlog() const override;
    size_t ForCommOut(const std::string&) override { return 0; }
    size_t ForCommOut(uint8_t) override { return 0; }
};
