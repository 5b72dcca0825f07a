#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/link/QelEvent.h"

class QTcpServer;
class QTcpSocket;

// The device's network: the TCP servers that listen on service ports, the
// connected client sockets by client id, the host's address texts, and the
// queue of simulator events that the device OS serves.
//
// The world object is made on the GUI thread, but every server and socket
// belongs to the language thread: they are made there (net_openservice),
// their notifications are handled there while it idles (direct connections),
// and only there are they read, written, closed and released. Those
// notifications only queue events; the event queue is the one thing both
// threads touch, under the world's mutex. The maps belong to the language
// thread; the address texts are fixed when the world is made.
//
// What a client sends is read in bounded pieces, each queued as a message
// event; a client is not read on while it is held (holdClient) or while
// its messages in the queue are many (kQueuedPerClient), so that the host's
// flow control holds the peer back instead of memory filling up. A client
// whose peer has gone stays, as if connected, until the bytes it sent have
// all been read; then its disconnection event follows.
//
// What is written to a client waits in its socket until the host takes it;
// a peer that does not read leaves it there. The exchange asks whether a
// client's unsent bytes have reached kUnsentPerClient (clientFull) before
// it writes more than a reply, and stops serving a client whose replies
// wait; once they fall below the bound again the language thread is woken.
//
// Servers listen on the loopback interface unless other hosts are allowed
// (a preference). For tests, a listening offset moves every service port to
// another host port; events and lists still name the service port.
class NetherWorld : public QObject {
    Q_OBJECT
public:
    explicit NetherWorld(QObject* parent = nullptr);
    ~NetherWorld() override;
    NetherWorld(const NetherWorld&) = delete;
    NetherWorld& operator=(const NetherWorld&) = delete;

    // ---- The event queue (any thread) ----
    void postEvent(const QelEvent& event);
    // Takes the oldest event; false (the record untouched) when none waits.
    // A client's bytes taken from the queue let it be read on (see
    // kQueuedPerClient).
    bool nextEvent(QelEvent& event);
    // Drops every queued event.
    void clearEvents();

    // ---- Servers and clients (language thread) ----
    // Makes a server listening at the service port and records it, first
    // removing any server recorded for the port (whose listening would hold
    // the port); false when the port cannot be listened on, and then no
    // server is recorded for it. Service ports are 1 to 65535.
    bool openService(int port);
    // Records a listening server under the port, replacing (and releasing)
    // any server recorded there; the world takes it over.
    void addServer(int port, QTcpServer* server);
    // Stops and releases the port's server; false when none is recorded.
    bool removeServer(int port);
    // The recorded service ports, ascending.
    std::vector<int> currentServers() const;
    // Writes the bytes to the client; an unknown or gone client drops them.
    // Whatever the bytes still waiting, they are written: the caller asks
    // clientFull first.
    void sendMessage(int client, const std::string& text);
    // Whether the bytes written to the client that have not gone out yet
    // have reached kUnsentPerClient: its peer does not read. False for an
    // unknown client.
    bool clientFull(int client) const;
    // Writes the bytes to every client connected to the service port.
    void serviceSend(int port, const std::string& text);
    // Closes the client's connection (its disconnection event follows);
    // false when the id is not known.
    bool closeClient(int client);
    // While a client is held, what it sends is left in its socket, where
    // the host's flow control soon holds the peer back; released, it is read
    // on at once. Nothing it sent is lost. Unknown ids are ignored.
    void holdClient(int client, bool hold);
    // At most limit clients at once on the service port (0, the default: no
    // limit); a further connection is closed at once, with no event, unless
    // a client of the port has to give its place to the newcomer: one whose
    // peer has gone while bytes it sent still wait to be read (they are
    // dropped), else the one that has left a message unfinished longest,
    // else (on a port with a silence limit) the one that has sent nothing at
    // all since it connected and has been connected longest, once that is
    // the limit or more. That client is closed; its disconnection event
    // names its address ("host:port") as the event's text. A client that
    // has sent a message and has nothing unfinished keeps its place however
    // long it is silent.
    void setClientLimit(int port, int limit);
    // Since when the client has left a message unfinished; since below 0:
    // it has none. Only the order of the times matters.
    void setUnfinishedSince(int client, qint64 since);
    // How long a client of the port that has sent nothing keeps its place
    // against a newcomer when the port is full, in milliseconds of the
    // world's clock; 0 (the default): for good.
    void setSilenceLimit(int port, qint64 ms);
    // The clock that times the silence: milliseconds, never going back. A
    // steady clock of the host by default; tests put their own.
    void setClock(std::function<qint64()> clock);
    // The most bytes taken from one client in one pass of the language
    // thread's event loop (the rest waits for the next pass), and the most a
    // client's socket buffers before the host's flow control holds the peer.
    static constexpr qint64 kReadPerPass = 64 * 1024;
    static constexpr qint64 kSocketBuffer = 1024 * 1024;
    // A client whose messages in the event queue hold this many bytes is not
    // read on until the device OS has taken some of them.
    static constexpr qint64 kQueuedPerClient = 256 * 1024;
    // The bytes written to a client that may wait in this process for its
    // peer to read them (beyond what the host's own buffers hold).
    static constexpr qint64 kUnsentPerClient = 256 * 1024;
    // The bytes of the client's messages that wait in the event queue.
    qint64 queuedBytes(int client) const;
    // Closes and releases every server and client and drops the queued
    // events: at the end of the language thread's run, after which they
    // could not work. No events are made for the clients closed here.
    void closeAll();

    // ---- Connections to other hosts (language thread) ----
    // Starts a connection to the host's port, after delayMs, and gives the
    // client id it will have at once; -1 when outgoing connections are off
    // (the default) or the host or port is no good. Its events name the
    // port asked for: NewClientForServer once connected, ClientMessage for
    // bytes, ServerClientGone when it ends or could not be made. Until it is
    // connected nothing is written to it.
    int connectToHost(const std::string& host, int port, int delayMs = 0);

    QString myIPAddress() const { return ipAddress_; }
    QString myMacAddress() const { return macAddress_; }

    // ---- Settings (any thread; they take effect at the next openService) ----
    // Whether servers listen on every IPv4 address of the host instead of the
    // loopback interface only. Off by default.
    void setAllowOtherHosts(bool allow) { allowOtherHosts_.store(allow); }
    bool allowOtherHosts() const { return allowOtherHosts_.load(); }
    // Whether files sent by a PC may not replace the start-up programs
    // ("/Sys/autost", "/Sys/Autostart/"). Off by default: the servers listen
    // on loopback only unless other hosts are allowed.
    void setRefuseAutostartUploads(bool refuse) { refuseAutostartUploads_.store(refuse); }
    bool refusesAutostartUploads() const { return refuseAutostartUploads_.load(); }
    // Service port p listens at host port p + offset (tests use this to keep
    // parallel runs apart). 0 by default.
    void setListenPortOffset(int offset) { listenPortOffset_.store(offset); }
    int listenPortOffset() const { return listenPortOffset_.load(); }
    // Whether programs may connect to other hosts; off by default. A
    // connection to port p goes to host port p + portOffset (tests use this
    // to reach a server of their own).
    void setOutgoingConnections(bool allow, int portOffset = 0)
    {
        connectPortOffset_.store(portOffset);
        allowOutgoing_.store(allow);
    }
    bool outgoingConnections() const { return allowOutgoing_.load(); }

signals:
    // An event was queued (on the thread that queued it): a language thread
    // idling meanwhile may serve it.
    void eventPosted();

private:
    // The notifications of servers and sockets, on the language thread. Each
    // is given the object that notified.
    void newConnection(QTcpServer* server);
    void readyRead(QTcpSocket* socket);
    // Bytes went out: a client that was full and is no longer wakes the
    // language thread, which serves it again.
    void bytesWritten(QTcpSocket* socket);
    // Connects the notifications every client socket sends.
    void watch(QTcpSocket* socket);
    void disconnected(QTcpSocket* socket);
    // Reports the client gone (its peer went, or could not be reached) and
    // releases it.
    void reportGone(QTcpSocket* socket);
    // Reads the client on in the language thread's next pass.
    void readOn(QTcpSocket* socket);
    // The client's id; 0 when it is not recorded.
    int idOf(const QTcpSocket* socket) const;
    // An id no client has, from the range far above the socket descriptors.
    int freshId();
    int servicePortOf(const QTcpSocket* socket) const;
    bool isOutgoing(const QTcpSocket* socket) const { return outgoing_.count(socket) != 0; }
    // An outgoing connection that could not be made.
    void connectFailed(QTcpSocket* socket);
    // Takes the socket out of the map and releases it; its id, 0 when it was
    // not recorded.
    int forgetClient(QTcpSocket* socket);
    // Closes a client of the port whose peer has gone with bytes unread;
    // false when none has.
    bool dropGonePeer(int port);
    // Closes the client of the port that has left a message unfinished
    // longest; false when none has.
    bool dropLongestUnfinished(int port);
    // Closes the client of the port that has sent nothing and has been
    // connected longest, at least the port's silence limit; false when none
    // has.
    bool dropLongestSilent(int port);
    // Closes the client to give its place to a newcomer; its disconnection
    // event names its address.
    void giveUpPlace(QTcpSocket* socket, int id);
    qint64 now() const;

    mutable QMutex mutex_;  // guards the event queue, its counts and the clock
    std::map<int, QTcpServer*> servers_;
    std::map<int, QTcpSocket*> clients_;
    std::map<int, int> clientLimits_;  // by service port
    std::map<int, qint64> unfinishedSince_;  // by client id
    std::map<int, qint64> silenceLimits_;    // by service port
    // The clients of services that have sent nothing yet, with the time
    // (the world's clock) they connected, by client id.
    std::map<int, qint64> silentSince_;
    std::function<qint64()> clock_;  // under the mutex
    std::map<int, std::string> addresses_;  // "host:port" by client id
    std::set<int> held_;                    // client ids
    // The clients whose peer has gone while bytes it sent wait unread.
    std::set<const QTcpSocket*> closing_;
    // The clients found full (clientFull) that have not yet fallen below
    // the bound.
    mutable std::set<const QTcpSocket*> full_;
    // Under the mutex: the bytes of each client's messages in the event
    // queue, and the clients left unread until some of them are taken.
    std::map<int, qint64> queued_;
    std::map<int, QTcpSocket*> stalled_;
    // The outgoing connections among the clients, with the port asked for.
    std::map<const QTcpSocket*, int> outgoing_;
    // The service port of each client of a service (a socket whose peer
    // has gone no longer knows its own port).
    std::map<const QTcpSocket*, int> servicePorts_;
    // Outgoing connections take ids from here up, far above the socket
    // descriptors that name the clients of the services (and so does a
    // client whose descriptor still names one whose peer has gone).
    int nextOutgoingId_ = 1 << 20;
    std::deque<QelEvent> events_;
    QString ipAddress_;
    QString macAddress_;
    std::atomic<bool> allowOtherHosts_{false};
    std::atomic<bool> refuseAutostartUploads_{false};
    std::atomic<int> listenPortOffset_{0};
    std::atomic<bool> allowOutgoing_{false};
    std::atomic<int> connectPortOffset_{0};
};
