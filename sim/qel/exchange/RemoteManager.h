#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exchange/BaseClient.h"

class IOPath;
class NetPath;
class OSServices;
class RecallBuffer;
class RemoteControlClient;
class RmtVarRegistry;
class RTGManager;
class SerialClient;
class SoftKeys;
struct QelEvent;

// The exchange manager: owns the exchange clients, polls them, mirrors the
// screen, the soft keys, published variables and changed graphs to the
// remote-control clients, routes the serial (comm) data between the
// language's comm path and the clients, relays chat, keeps the exchange log
// and starts the legacy file-exchange mode. The OS object owns the one
// manager and hands itself over at construction; the clients reach the OS
// through their manager. Everything runs on the language thread.
//
// Tests may put their own serial client and file-exchange mode in place
// through Kinds().
class RemoteManager {
public:
    struct ClientKinds {
        // Makes the serial remote-control client (id -1 on 7300) in place of
        // a SerialClient.
        std::function<std::unique_ptr<RemoteControlClient>(RemoteManager&)> makeSerial;
        // Runs in place of the legacy file exchange on the port or the
        // attached serial client's terminal monitor.
        std::function<void(RemoteManager&, int port)> fileExchange;
    };
    static ClientKinds& Kinds();

    // What the PC's graph commands ask of a real-time graph; installed by the
    // graph manager. Until then no graph answers.
    struct GraphOperations {
        // The graph's text form.
        std::function<std::string(RTGManager*)> textForm;
        // The text form of the variable list its plots draw from; "" when
        // it has none.
        std::function<std::string(RTGManager*)> variablesForm;
        // The time span of the selected plot (of all, when none is).
        std::function<void(RTGManager*, int span)> time;
        // Reads the graph's text form and restarts it; false when refused.
        std::function<bool(RTGManager*, const std::string&)> setValue;
    };
    static GraphOperations& Graphs();

    // The screen mirror's periods and the graph check's, in milliseconds.
    static constexpr int32_t kTextMirrorMs = 500;
    static constexpr int32_t kGraphicsMirrorMs = 1000;
    static constexpr int32_t kGraphCheckMs = 1500;
    // The lines the exchange log keeps, and its file.
    static constexpr unsigned kLogLines = 50;
    static constexpr const char* kLogFile = "/dev/xchangelog";

    // os: the OS the manager serves; null for a manager of no OS (a test),
    // which then mirrors no cursor or graphs and builds no context.
    explicit RemoteManager(OSServices* os = nullptr);
    ~RemoteManager();
    RemoteManager(const RemoteManager&) = delete;
    RemoteManager& operator=(const RemoteManager&) = delete;

    OSServices* OS() const { return os_; }

    // ---- clients ----------------------------------------------------------
    void NewClient(int id, int port);
    // The connection went; also for a pending client whose connection
    // could not be made. address: when the network closed the client to
    // give its place to a newcomer, the client's address, which the
    // exchange log records.
    void ClientGone(int id, const std::string& address = {});
    // Also reaches a pending client.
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
    // A PC on the remote-control port that leaves a packet unfinished this
    // long is closed at the next pass: it would otherwise hold a place of
    // the port for good. Silence between complete packets closes nothing.
    static constexpr uint32_t kUnfinishedLimitMs = 30000;
    // A connection to the remote-control port that has sent nothing at all
    // for this long gives its place to a newcomer when the port is full.
    static constexpr int32_t kSilenceLimitMs = 30000;
    void SetUnfinishedLimit(uint32_t ms) { unfinishedLimitMs_ = ms; }
    void SendContext();
    // The running program's context: "\nCONTEXT\n", the keyword, then
    // "function:module" lines; "" when no program runs.
    std::string BuildContext() const;
    // Stores the bar's PC text form (when a bar is given, SoftKeys::Write)
    // and sends the stored form to every remote-control client.
    void SignalSoftKeys(SoftKeys* bar);
    std::string LatestSoftKeys() const { return latestSoftKeys_; }
    // A registry's values text at the level, built once, to every
    // remote-control client that wants variables.
    void Signal(RmtVarRegistry* registry, int mode);
    // A real-time graph under its port; null unregisters it.
    void registerRTG(int id, RTGManager* graph);
    RTGManager* getRTG(int id) const;
    // "(id) text" to every remote-control client but the sender; the number
    // of clients that took it.
    int Chat(int id, const std::string& text);
    // Adds "yyyymmdd hh:mm:ss text" to the exchange log.
    void logMessage(const std::string& text);
    // Logs what the exchange could not do and tells the front ends (the
    // window's status bar, the driver's standard error); what programs and
    // PCs see does not change.
    void reportProblem(const std::string& text);
    const RecallBuffer& Log() const { return *log_; }

    // Whether a client left work for the next pass (packets it had no time
    // for in this one): the caller then idles only briefly.
    bool Busy() const { return busy_; }

    // What the instrument pushes to a client (mirrors, soft keys, variables,
    // chat, context, serial data) is dropped while its peer does not read;
    // the log tells when that starts and, with the bytes dropped, when the
    // peer reads again. True when the client takes the push now.
    bool MayPush(_BaseClient& client, size_t bytes);

    // Steps of the polling pass.
    bool NeedScreenUpdate() const;
    void UpdateDisplayData();
    bool NeedsGraphs();
    bool HasGraphWatcher() const;

    // ---- comm routing -------------------------------------------------------
    // Back-pressure: a client whose peer's bytes wait unread (its Backlog)
    // this many or more is held, left unread by the network, so that the
    // host's flow control holds the peer back until the program has read
    // some; the comm-in queue takes at most this many from the clients.
    static constexpr size_t kBacklogBytes = size_t(1) << 20;
    // The program has read some of what waited: the held clients whose
    // backlog has fallen below the bound are read on.
    void ReadOn();
    int SendString(const std::string& text);
    short SendChar(int port, unsigned char ch);
    // A byte 0-255, or -1 when none waits.
    short GetChar(int port);
    int CommInReady(int port);
    bool CommInEmpty(int port);
    // True when the file exchange was aborted (without a serial client:
    // an Escape key, which is taken).
    bool FXAbort();

    // The legacy file exchange on the port; with a serial client attached,
    // its terminal monitor until Escape.
    void FileExchangeMode(int port);
    // Redraws the serial client's terminal monitor, if there is one.
    int KivTermDisplayUpdate();

    // ---- network paths --------------------------------------------------------
    // The network paths of programs, registered under their service port in
    // the order they were opened; the manager owns none of them.
    void AddNetPath(int port, NetPath* path);
    // Forgets every registration of the path.
    void RemoveNetPath(NetPath* path);
    // Text a client of the service sent: to every path of the port bound to
    // that client or to every client (0), in registration order.
    void SendToNetPaths(int id, int port, const std::string& text);
    // The bytes that wait unread in the fullest of the paths that text of
    // that client of the service goes to; 0 when it goes to none.
    size_t NetPathBacklog(int id, int port) const;
    // A line a network path wrote: to the one client when id is not 0, else
    // to every client of the service port. A client whose peer does not
    // read (its unsent bytes at the network's bound) is not given it: false
    // when one was not.
    bool Broadcast(int id, int port, const std::string& text);

private:
    // Takes the client out of the remote-control list.
    void Forget(_BaseClient* client);
    // The connection of a pending client went before it was made.
    void PendingGone(int id);
    // Sends the screen snapshot to every remote-control client.
    void MirrorScreen();
    void MirrorChangedGraphs();
    // Closes the remote-control connections that hold their place with an
    // unfinished packet (see kUnfinishedLimitMs).
    void CloseHeldConnections();
    // Holds the client when its backlog has reached kBacklogBytes, and
    // releases it when it has fallen below.
    void UpdateHold(_BaseClient& client);
    // Moves the clients' comm input into the comm-in queue, in id order,
    // while the queue holds less than kBacklogBytes, and reads on the
    // clients that were held for it.
    void TopUpCommIn();
    // Counts bytes dropped for a client's peer; the first of a run is
    // logged.
    void Dropped(_BaseClient& client, size_t bytes);
    // The client's peer reads again: the run of drops is logged as over.
    void ReadsAgain(_BaseClient& client);
    // Logs when a bridged serial port starts dropping what is sent, and
    // when it takes bytes again.
    void NoteSerialDrops(int port);

    OSServices* os_;
    std::map<int, std::unique_ptr<_BaseClient>> clients_;
    std::vector<RemoteControlClient*> remoteControl_;
    std::vector<std::unique_ptr<_BaseClient>> pending_;
    RemoteControlClient* serialClient_ = nullptr;
    // The serial client as the comm routing sees it; null for a client
    // that Kinds() made.
    SerialClient* serialLink_ = nullptr;
    bool echo_ = false;
    uint32_t lastMirror_ = 0;
    uint32_t lastGraphCheck_ = 0;
    std::vector<char> text_;
    std::vector<char> attributes_;
    std::vector<char> image_;
    std::vector<char> cursor_;
    std::deque<uint8_t> commIn_;
    size_t held_ = 0;  // clients held back (UpdateHold)
    bool busy_ = false;  // a client left packets for the next pass
    uint64_t serialDropped_ = 0;  // bytes the serial bridge dropped in this run
    std::string latestSoftKeys_;
    std::map<int, RTGManager*> graphs_;
    std::unique_ptr<RecallBuffer> log_;
    std::vector<std::pair<int, NetPath*>> netPaths_;
    // While clients are polled, those whose connection went are kept here
    // until the pass is over: one of them may be the client being served.
    int polling_ = 0;
    std::vector<std::unique_ptr<_BaseClient>> gone_;
    uint32_t unfinishedLimitMs_ = kUnfinishedLimitMs;
};

// The serial port the comm primitives use (1 unless the file exchange sets
// its own).
extern int ThePort;
