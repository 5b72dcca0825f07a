#pragma once

#include <cstdint>
#include <string>

#include "exchange/EthernetClient.h"

class IOPath;

// A link this instrument opens to another instrument's exchange server
// (port 7300). It greets the server with a local and a remote text and, once
// the server answers "ok", acts towards it like a TCP remote-control client:
// mirrors, soft keys, variables and chat go out, keys and back-channel
// commands come in. Until then nothing but the greeting is sent.
//
// A link the server stays silent on for more than two minutes (device
// clock) greets it again. A lost link connects again to the same host,
// waiting longer after each attempt that did not lead to an accepted link,
// unless it was told to end or greeted with one text empty.
class VellServerClient : public EthernetClient {
public:
    enum LinkState : int32_t {
        kIdle = 0,      // made, or ended by the server
        kHelloSent = 1,
        kAccepted = 2,
        kRefused = 3,
    };

    static constexpr int kServerPort = 7300;
    // Seconds of silence after which the greeting is sent again.
    static constexpr unsigned long kDeadmanSecs = 120;
    // The waits before reconnecting: none after an accepted link was lost,
    // then doubling from the first up to the last.
    static constexpr int kFirstRetryMs = 500;
    static constexpr int kLongestRetryMs = 30000;

    VellServerClient(RemoteManager& manager, int id, const std::string& host, const std::string& remote,
                     const std::string& local, IOPath* log);

    // Takes the connection id and greets the server.
    void Activate(int id) override;
    // Handles every packet received and runs the deadman; true when keys
    // came.
    bool Process() override;
    // Tells the server this end goes; no reconnection follows.
    void WillDisconnect() override;
    // The connection went: true to be deleted, false when a new connection
    // was asked for (the client is then pending under its id).
    bool DeleteOnClose() override;
    // The base line, then the state, the remote and the local text.
    std::string Status() const override;
    // Only while accepted.
    void _SendBytes(const std::string& bytes) override;
    void SendWelcomeMessage() override;
    bool SendChat(const std::string& text) override;
    bool WantsGraphs() const override;
    void HandleRPacket(std::string& text) override;
    void HandleXPacket(std::string& text) override;

    LinkState State() const { return state_; }
    bool OkToDie() const { return okToDie_; }
    // The wait before the next reconnection.
    int RetryDelayMs() const;

protected:
    // Bytes written on the connection whatever the state.
    virtual void SendOnConnection(const std::string& bytes);

private:
    static unsigned long Now();
    void Log(const std::string& text) const;
    std::string Texts() const;

    LinkState state_ = kIdle;
    unsigned long lastActivity_ = 0;
    bool okToDie_ = false;
    std::string remote_;
    std::string local_;
    IOPath* log_;
    // Reconnections since the link was last accepted.
    int retries_ = 0;
};
