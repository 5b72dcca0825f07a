#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class RemoteControlClient;
class RemoteManager;

// One exchange client: a connection of a PC program (serial or TCP), a
// comm-only client, a path client or a link to another instrument's
// server. The exchange manager keeps every client in its map under the
// connection id and drives it through this interface; a client is given its
// manager when it is made, and reaches the OS through it.
//
// Every client collects what the instrument writes to its serial port while
// it is connected (comm out) and what its peer sends for the instrument's
// serial input (comm in), which the manager moves into its own queue.
class _BaseClient {
public:
    // The kinds, single bits so that a set of kinds is a mask.
    enum ClientType : int {
        kSerial = 1,       // the serial remote-control client
        kEthernet = 2,     // a TCP remote-control client
        kServerLink = 4,   // a link to another instrument's server
        kCommOnly = 8,     // serial data only (port 7309)
        kPath = 32,        // a connection on a service a program opened
    };

    _BaseClient(RemoteManager& manager, ClientType kind, int id, int port, const std::string& name);
    virtual ~_BaseClient();
    _BaseClient(const _BaseClient&) = delete;
    _BaseClient& operator=(const _BaseClient&) = delete;

    // One poll; true asks the manager to mirror the screen at its next pass
    // (and ends the current pass).
    virtual bool Process() = 0;
    // Bytes that arrived on the client's connection.
    virtual void Incoming(const std::string& text) = 0;
    // Bytes the instrument wrote to its serial port: kept for the peer, up
    // to kCommOutBytes waiting; the bytes beyond are dropped, as a UART
    // drops what nobody listens to. The number dropped.
    virtual size_t ForCommOut(const std::string& text);
    virtual size_t ForCommOut(uint8_t ch);
    static constexpr size_t kCommOutBytes = 256 * 1024;
    // Whether what was written to the connection waits unsent up to the
    // network's bound: the peer does not read. Never for the serial link.
    virtual bool OutputFull() const;
    // The bytes dropped for the peer since it last read (RemoteManager's
    // record).
    size_t& Dropped() { return dropped_; }
    // Moves the pending comm input, at most most bytes of it, to the back of
    // the queue; false when none moved.
    bool FromCommIn(std::deque<uint8_t>& queue, size_t most = SIZE_MAX);
    // The bytes this client's peer sent that the instrument has not read yet
    // and that wait with this client: its comm input not yet collected.
    virtual size_t Backlog() const { return commIn_.size(); }
    // Whether the network leaves the connection unread (the manager's
    // record; see RemoteManager::kBacklogBytes).
    bool Held() const { return held_; }
    virtual void SetHeld(bool held) { held_ = held; }
    // Whether it left work for the next pass (packets received and not yet
    // handled, that it would handle now).
    virtual bool HasWork() const { return false; }
    virtual void WillDisconnect() {}
    // Asked when the client's connection went (or could not be made):
    // false keeps it pending for a new connection it has asked for.
    virtual bool DeleteOnClose() { return true; }
    // A pending client got its connection under that id.
    virtual void Activate(int id) { id_ = id; }
    // "%d\t%d\t%s\t%d": connection id, kind, name and service port.
    virtual std::string Status() const;
    // The remote-control side of the client; null for the simple kinds.
    virtual RemoteControlClient* AsRemoteControl() { return nullptr; }

    int localPort() const { return id_; }
    int Service() const { return port_; }
    ClientType theType() const { return kind_; }
    const std::string& Name() const { return name_; }
    RemoteManager& Manager() const { return manager_; }

protected:
    // A client that asked for a new connection takes its id.
    void SetLocalPort(int id) { id_ = id; }
    // The comm output not yet passed on; the transport empties it.
    std::string& CommOut() { return commOut_; }
    // The peer's comm input not yet collected by the manager.
    std::string& CommIn() { return commIn_; }

private:
    RemoteManager& manager_;
    ClientType kind_;
    int id_;
    int port_;
    std::string name_;
    std::string commOut_;
    std::string commIn_;
    bool held_ = false;
    size_t dropped_ = 0;
};
