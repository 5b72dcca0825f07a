#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IOPath;
class NetPath;
class SoftKeys;
struct QelEvent;

// One exchange client: a connection of a PC program (serial or TCP), a
// comm-only client, a path client or a link to another instrument's
// server. The client kinds belong to the exchange; the manager only
// drives them through this interface.
class _BaseClient {
public:
    // Kinds, as bits of a mask.
    enum Kind : int {
        kSerial = 1,
        kEthernet = 2,
        kServerLink = 4,
        kCommOnly = 8,
        kPath = 32,
    };

    virtual ~_BaseClient() = default;

    // One poll; true asks for a screen mirror at the next pass (and ends
    // this pass).
    virtual bool Process() = 0;
    // Moves the client's pending comm input to the back of the queue.
    virtual void FromCommIn(std::deque<uint8_t>& queue) = 0;
    // Bytes the language wrote to the comm port.
    virtual void ForCommOut(const std::string& text) = 0;
    virtual void ForCommOut(uint8_t ch) = 0;
    // A network message for this client.
    virtual void Incoming(const std::string& text) = 0;
    virtual void WillDisconnect() = 0;
    // A pending client got its connection.
    virtual void Activate(int id) = 0;
    // False keeps the client pending after its connection went.
    virtual bool DeleteOnClose() const { return true; }
    virtual int theType() const = 0;
    virtual int Service() const = 0;    // the service port
    virtual int localPort() const = 0;  // the connection id
    // "%d\t%d\t%s\t%d": id, kind, name and service port.
    virtual std::string Status() const = 0;
    // Remote-control clients only.
    virtual bool IsRemoteControl() const { return false; }
    virtual void SendContextConditional(const std::string&) {}
    virtual void SendSoftKeys(const std::string&) {}
};

// The exchange manager: owns the exchange clients, polls them, routes the
// serial (comm) data between the language's comm path and the clients, and
// starts the legacy file-exchange mode. The OS object owns the one manager;
// everything runs on the language thread.
//
// The client kinds and the file-exchange mode are installed by the exchange
// through Kinds(); until then a new connection makes no client and the file
// exchange returns at once.
class RemoteManager {
public:
    struct ClientKinds {
        // The client for a new connection on a service port (the serial
        // remote-control client for id -1 on 7300); null makes none.
        std::function<std::unique_ptr<_BaseClient>(RemoteManager&, int id, int port)> make;
        // The legacy file exchange on the port, or the attached serial
        // client's terminal monitor.
        std::function<void(RemoteManager&, int port)> fileExchange;
    };
    static ClientKinds& Kinds();

    RemoteManager();
    ~RemoteManager();
    RemoteManager(const RemoteManager&) = delete;
    RemoteManager& operator=(const RemoteManager&) = delete;

    // ---- clients ----------------------------------------------------------
    void NewClient(int id, int port);
    void ClientGone(int id);
    void ClientWillDisconnect(int id);
    void ClientMessage(int id, const std::string& text);
    void NewClientForServer(const QelEvent& event);
    int RequestConnection(const std::string& host, int port);
    // A link to another instrument's exchange server, which logs as local
    // and names the other side remote, its reports going to log.
    int RequestConnectionToVellServer(const std::string& host, int port, const std::string& remote,
                                      const std::string& local, IOPath* log);
    int AddLocalServer(int port);
    int RemoveLocalServer(int port);
    void EnableEcho();
    void DisableEcho();
    bool IsEchoActive() const { return echo_; }
    void GetClients(int port, std::vector<int>& ids) const;
    int ClientCount(int port) const;
    int GetClientStatus(int mode, int value, std::string& text) const;

    // ---- polling ------------------------------------------------------------
    void Process();
    void SendContext();
    // The running program's context: "\nCONTEXT\n", the keyword, then
    // "function:module" lines; "" when no program runs.
    std::string BuildContext() const;
    // Stores the bar's PC text form (when a bar is given) and sends the
    // stored form to every remote-control client.
    void SignalSoftKeys(SoftKeys* bar);
    // Writes a bar's PC text form; installed by the soft-key bars.
    static inline std::function<void(SoftKeys*, std::string&)> writeSoftKeys;
    std::string LatestSoftKeys() const { return latestSoftKeys_; }

    // ---- comm routing -------------------------------------------------------
    int SendString(const std::string& text);
    short SendChar(int port, unsigned char ch);
    // A byte 0-255, or -1 when none waits.
    short GetChar(int port);
    int CommInReady(int port);
    bool CommInEmpty(int port);
    // True when the file exchange was aborted (without a serial client:
    // an Escape key, which is taken).
    bool FXAbort();

    void FileExchangeMode(int port);

    // ---- network paths --------------------------------------------------------
    // The network paths of programs, registered under their service port in
    // the order they were opened; the manager owns none of them.
    void AddNetPath(int port, NetPath* path);
    // Forgets every registration of the path.
    void RemoveNetPath(NetPath* path);
    // Text a client of the service sent: to every path of the port bound to
    // that client or to every client (0), in registration order.
    void SendToNetPaths(int id, int port, const std::string& text);
    // A line a network path wrote: to the one client when id is not 0, else
    // to every client of the service port.
    void Broadcast(int id, int port, const std::string& text);

private:
    std::map<int, std::unique_ptr<_BaseClient>> clients_;
    std::vector<_BaseClient*> remoteControl_;
    std::vector<std::unique_ptr<_BaseClient>> pending_;
    _BaseClient* serialClient_ = nullptr;
    bool echo_ = false;
    std::deque<uint8_t> commIn_;
    std::string latestSoftKeys_;
    std::string lastContext_;
    std::vector<std::pair<int, NetPath*>> netPaths_;
};

// The serial port the comm primitives use (1 unless the file exchange sets
// its own).
extern int ThePort;
