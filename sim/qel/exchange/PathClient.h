#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "exchange/RemoteManager.h"

// The client of a connection on a service port that a program opened: what
// arrives on it goes to the program's network paths registered for that
// port (RemoteManager::SendToNetPaths), unframed, as it comes. It takes no
// part in the comm routing: it neither collects the instrument's serial
// output (nothing would ever send or clear it) nor feeds its serial input.
class PathClient : public _BaseClient {
public:
    PathClient(RemoteManager* manager, int id, int port, const std::string& name);

    bool Process() override { return false; }
    void FromCommIn(std::deque<uint8_t>&) override {}
    void ForCommOut(const std::string&) override {}
    void ForCommOut(uint8_t) override {}
    void Incoming(const std::string& text) override;
    void WillDisconnect() override {}
    void Activate(int id) override { id_ = id; }
    bool DeleteOnClose() const override { return true; }
    int theType() const override { return kPath; }
    int Service() const override { return port_; }
    int localPort() const override { return id_; }
    std::string Status() const override;

private:
    RemoteManager* manager_;
    int id_;
    int port_;
    std::string name_;
};
