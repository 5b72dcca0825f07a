#include "device/link/NetherWorld.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The first IPv4 address of the host other than the loopback address, in
// the order the host lists them; the loopback address when there is none.
QString firstIPv4Address()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return QStringLiteral("127.0.0.1");
}

// The hardware address of the first running interface other than the
// loopback one that has one; empty when none has.
QString firstHardwareAddress()
{
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        const QString mac = face.hardwareAddress();
        if (!mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00"))
            return mac;
    }
    return {};
}

}  // namespace

NetherWorld::NetherWorld(QObject* parent)
    : QObject(parent), ipAddress_(firstIPv4Address()), macAddress_(firstHardwareAddress())
{
}

NetherWorld::~NetherWorld()
{
    // Normally empty by now: the language thread's run ends with closeAll.
    closeAll();
}

void NetherWorld::postEvent(const QelEvent& event)
{
    {
        QMutexLocker lock(&mutex_);
        events_.push_back(event);
    }
    emit eventPosted();
}

bool NetherWorld::nextEvent(QelEvent& event)
{
    QMutexLocker lock(&mutex_);
    if (events_.empty())
        return false;
    event = std::move(events_.front());
    events_.pop_front();
    if (event.code != QelEvent::ClientMessage)
        return true;
    qint64 left = 0;
    if (const auto queued = queued_.find(event.client); queued != queued_.end()) {
        queued->second -= qint64(event.text.size());
        left = queued->second;
        if (left <= 0)
            queued_.erase(queued);
    }
    // A socket is released only on the language thread, and only after it
    // left this map (under the lock): it is still there to be read on.
    if (const auto stalled = stalled_.find(event.client); stalled != stalled_.end() && left < kQueuedPerClient) {
        readOn(stalled->second);
        stalled_.erase(stalled);
    }
    return true;
}

qint64 NetherWorld::queuedBytes(int client) const
{
    QMutexLocker lock(&mutex_);
    const auto queued = queued_.find(client);
    return queued == queued_.end() ? 0 : queued->second;
}

void NetherWorld::clearEvents()
{
    QMutexLocker lock(&mutex_);
    events_.clear();
    queued_.clear();
    for (const auto& entry : stalled_)
        readOn(entry.second);
    stalled_.clear();
}

void NetherWorld::readOn(QTcpSocket* socket)
{
    // The call goes with the socket: dropped once the socket is released.
    QMetaObject::invokeMethod(socket, [this, socket] { readyRead(socket); }, Qt::QueuedConnection);
}

bool NetherWorld::openService(int port)
{
    // A service needs a port of its own: 0 would listen wherever the host
    // chooses, which no client could know.
    if (port < 1 || port > 65535)
        return false;
    // The old server must let go of the port before a new one can listen.
    removeServer(port);
    const long hostPort = long(port) + listenPortOffset();
    if (hostPort < 1 || hostPort > 65535)
        return false;
    const QHostAddress address = allowOtherHosts() ? QHostAddress(QHostAddress::AnyIPv4)
                                                   : QHostAddress(QHostAddress::LocalHost);
    auto* server = new QTcpServer;
    if (!server->listen(address, quint16(hostPort))) {
        delete server;
        return false;
    }
    addServer(port, server);
    return true;
}

void NetherWorld::addServer(int port, QTcpServer* server)
{
    removeServer(port);
    servers_[port] = server;
    // Direct: the server lives on the language thread and is served there.
    connect(server, &QTcpServer::newConnection, this, [this, server] { newConnection(server); },
            Qt::DirectConnection);
}

bool NetherWorld::removeServer(int port)
{
    const auto it = servers_.find(port);
    if (it == servers_.end())
        return false;
    QTcpServer* server = it->second;
    servers_.erase(it);
    server->disconnect(this);
    server->close();
    server->deleteLater();
    return true;
}

std::vector<int> NetherWorld::currentServers() const
{
    std::vector<int> ports;
    for (const auto& entry : servers_)
        ports.push_back(entry.first);
    return ports;
}

void NetherWorld::sendMessage(int client, const std::string& text)
{
    const auto it = clients_.find(client);
    if (it == clients_.end() || it->second->state() != QAbstractSocket::ConnectedState)
        return;
    it->second->write(text.data(), qint64(text.size()));
}

bool NetherWorld::clientFull(int client) const
{
    const auto it = clients_.find(client);
    if (it == clients_.end() || it->second->bytesToWrite() < kUnsentPerClient)
        return false;
    full_.insert(it->second);
    return true;
}

void NetherWorld::bytesWritten(QTcpSocket* socket)
{
    if (full_.count(socket) && socket->bytesToWrite() < kUnsentPerClient) {
        full_.erase(socket);
        emit eventPosted();
    }
}

void NetherWorld::watch(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { disconnected(socket); },
            Qt::DirectConnection);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readyRead(socket); }, Qt::DirectConnection);
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { bytesWritten(socket); },
            Qt::DirectConnection);
}

void NetherWorld::serviceSend(int port, const std::string& text)
{
    for (const auto& entry : clients_) {
        QTcpSocket* socket = entry.second;
        if (!isOutgoing(socket) && servicePortOf(socket) == port && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(text.data(), qint64(text.size()));
    }
}

bool NetherWorld::closeClient(int client)
{
    const auto it = clients_.find(client);
    if (it == clients_.end())
        return false;
    QTcpSocket* socket = it->second;
    // A connected socket reports its disconnection at once (or, with bytes
    // still to write, once they are out), which removes it; one whose peer
    // went already reports nothing more, so it is removed here.
    socket->close();
    const auto still = clients_.find(client);
    if (still != clients_.end() && still->second == socket && socket->state() == QAbstractSocket::UnconnectedState) {
        const bool outgoing = isOutgoing(socket);
        forgetClient(socket);
        postEvent(QelEvent(outgoing ? QelEvent::ServerClientGone : QelEvent::ClientGone, client, 0, {}));
    }
    return true;
}

void NetherWorld::setClientLimit(int port, int limit)
{
    clientLimits_[port] = limit;
}

void NetherWorld::holdClient(int client, bool hold)
{
    const auto it = clients_.find(client);
    if (it == clients_.end())
        return;
    if (hold)
        held_.insert(client);
    else if (held_.erase(client))
        readOn(it->second);
}

void NetherWorld::setSilenceLimit(int port, qint64 ms)
{
    silenceLimits_[port] = ms;
}

void NetherWorld::setClock(std::function<qint64()> clock)
{
    QMutexLocker lock(&mutex_);
    clock_ = std::move(clock);
}

qint64 NetherWorld::now() const
{
    {
        QMutexLocker lock(&mutex_);
        if (clock_)
            return clock_();
    }
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void NetherWorld::setUnfinishedSince(int client, qint64 since)
{
    if (since < 0 || !clients_.count(client))
        unfinishedSince_.erase(client);
    else
        unfinishedSince_[client] = since;
}

bool NetherWorld::dropGonePeer(int port)
{
    for (const auto& [id, socket] : clients_) {
        if (closing_.count(socket) && !isOutgoing(socket) && servicePortOf(socket) == port) {
            giveUpPlace(socket, id);
            return true;
        }
    }
    return false;
}

bool NetherWorld::dropLongestUnfinished(int port)
{
    QTcpSocket* held = nullptr;
    int heldId = 0;
    qint64 heldSince = 0;
    for (const auto& [id, since] : unfinishedSince_) {
        const auto it = clients_.find(id);
        if (it == clients_.end() || isOutgoing(it->second) || servicePortOf(it->second) != port)
            continue;
        if (!held || since < heldSince) {
            held = it->second;
            heldId = id;
            heldSince = since;
        }
    }
    if (!held)
        return false;
    giveUpPlace(held, heldId);
    return true;
}

bool NetherWorld::dropLongestSilent(int port)
{
    const auto limit = silenceLimits_.find(port);
    if (limit == silenceLimits_.end() || limit->second <= 0)
        return false;
    const qint64 time = now();
    QTcpSocket* held = nullptr;
    int heldId = 0;
    qint64 heldSince = 0;
    for (const auto& [id, since] : silentSince_) {
        const auto it = clients_.find(id);
        // Bytes it sent that wait unread count as sent.
        if (it == clients_.end() || servicePortOf(it->second) != port || it->second->bytesAvailable() > 0
            || time - since < limit->second)
            continue;
        if (!held || since < heldSince) {
            held = it->second;
            heldId = id;
            heldSince = since;
        }
    }
    if (!held)
        return false;
    giveUpPlace(held, heldId);
    return true;
}

void NetherWorld::giveUpPlace(QTcpSocket* socket, int id)
{
    const std::string address = addresses_[id];
    // Nothing of it is worth writing out: its place is wanted now. Its
    // disconnection is reported here, with its address, not by the socket.
    socket->disconnect(this);
    socket->abort();
    forgetClient(socket);
    postEvent(QelEvent(QelEvent::ClientGone, id, 0, address));
}

void NetherWorld::closeAll()
{
    {
        QMutexLocker lock(&mutex_);
        stalled_.clear();
    }
    for (auto& entry : clients_) {
        entry.second->disconnect(this);
        entry.second->abort();
        delete entry.second;
    }
    clients_.clear();
    outgoing_.clear();
    servicePorts_.clear();
    unfinishedSince_.clear();
    silentSince_.clear();
    addresses_.clear();
    held_.clear();
    closing_.clear();
    full_.clear();
    for (auto& entry : servers_) {
        entry.second->disconnect(this);
        entry.second->close();
        delete entry.second;
    }
    servers_.clear();
    clearEvents();
}

void NetherWorld::newConnection(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // The socket outlives its server (a service closed while clients
        // stay connected), so it must not stay the server's child.
        socket->setParent(nullptr);
        const int port = servicePortOf(socket);
        const auto limit = clientLimits_.find(port);
        if (limit != clientLimits_.end() && limit->second > 0) {
            int connected = 0;
            for (const auto& entry : clients_)
                connected += !isOutgoing(entry.second) && servicePortOf(entry.second) == port ? 1 : 0;
            if (connected >= limit->second && !dropGonePeer(port) && !dropLongestUnfinished(port)
                && !dropLongestSilent(port)) {
                socket->abort();
                delete socket;
                continue;
            }
        }
        socket->setReadBufferSize(kSocketBuffer);
        // The host gives a descriptor again once it is closed, as it is for
        // a client whose peer has gone while its bytes wait unread.
        int id = int(socket->socketDescriptor());
        if (clients_.count(id))
            id = freshId();
        watch(socket);
        clients_[id] = socket;
        servicePorts_[socket] = port;
        silentSince_[id] = now();
        addresses_[id] = (socket->peerAddress().toString() + ":" + QString::number(socket->peerPort())).toStdString();
        postEvent(QelEvent(QelEvent::NewClient, id, servicePortOf(socket), {}));
        // Bytes that came with the connection are announced now; later ones
        // by readyRead.
        if (socket->bytesAvailable() > 0)
            readyRead(socket);
    }
}

void NetherWorld::readyRead(QTcpSocket* socket)
{
    const int id = idOf(socket);
    if (id == 0 || held_.count(id))
        return;
    {
        QMutexLocker lock(&mutex_);
        if (const auto queued = queued_.find(id); queued != queued_.end() && queued->second >= kQueuedPerClient) {
            stalled_[id] = socket;
            return;
        }
    }
    const QByteArray bytes = socket->read(kReadPerPass);
    if (!bytes.isEmpty()) {
        silentSince_.erase(id);
        {
            QMutexLocker lock(&mutex_);
            queued_[id] += bytes.size();
        }
        postEvent(QelEvent(QelEvent::ClientMessage, id, servicePortOf(socket), bytes.toStdString()));
    }
    // What is left is read in the next pass.
    if (socket->bytesAvailable() > 0)
        readOn(socket);
    else if (closing_.count(socket))
        reportGone(socket);
}

void NetherWorld::disconnected(QTcpSocket* socket)
{
    // What the peer sent before it went is read first.
    if (socket->bytesAvailable() > 0 && idOf(socket) != 0)
        closing_.insert(socket);
    else
        reportGone(socket);
}

void NetherWorld::reportGone(QTcpSocket* socket)
{
    const bool outgoing = isOutgoing(socket);
    const int id = forgetClient(socket);
    postEvent(QelEvent(outgoing ? QelEvent::ServerClientGone : QelEvent::ClientGone, id, 0, {}));
}

int NetherWorld::freshId()
{
    int id = nextOutgoingId_;
    while (clients_.count(id))
        ++id;
    nextOutgoingId_ = id + 1 > 0 ? id + 1 : 1 << 20;
    return id;
}

int NetherWorld::idOf(const QTcpSocket* socket) const
{
    for (const auto& entry : clients_)
        if (entry.second == socket)
            return entry.first;
    return 0;
}

int NetherWorld::connectToHost(const std::string& host, int port, int delayMs)
{
    if (!outgoingConnections() || host.empty() || port < 1 || port > 65535)
        return -1;
    const long hostPort = long(port) + connectPortOffset_.load();
    if (hostPort < 1 || hostPort > 65535)
        return -1;
    const int id = freshId();

    auto* socket = new QTcpSocket;
    socket->setReadBufferSize(kSocketBuffer);
    clients_[id] = socket;
    outgoing_[socket] = port;
    connect(socket, &QTcpSocket::connected, this,
            [this, id, port] { postEvent(QelEvent(QelEvent::NewClientForServer, id, port, {})); },
            Qt::DirectConnection);
    watch(socket);
    // A connection that never came up reports no disconnection, only its
    // error.
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket] {
                if (socket->state() == QAbstractSocket::UnconnectedState)
                    connectFailed(socket);
            },
            Qt::DirectConnection);
    const QString name = QString::fromStdString(host);
    if (delayMs > 0)
        QTimer::singleShot(delayMs, socket, [socket, name, hostPort] { socket->connectToHost(name, quint16(hostPort)); });
    else
        socket->connectToHost(name, quint16(hostPort));
    return id;
}

void NetherWorld::connectFailed(QTcpSocket* socket)
{
    const int id = idOf(socket);
    if (id == 0)
        return;
    forgetClient(socket);
    postEvent(QelEvent(QelEvent::ServerClientGone, id, 0, {}));
}

int NetherWorld::forgetClient(QTcpSocket* socket)
{
    int id = 0;
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if (it->second == socket) {
            id = it->first;
            clients_.erase(it);
            unfinishedSince_.erase(id);
            silentSince_.erase(id);
            addresses_.erase(id);
            held_.erase(id);
            break;
        }
    }
    outgoing_.erase(socket);
    servicePorts_.erase(socket);
    closing_.erase(socket);
    full_.erase(socket);
    {
        QMutexLocker lock(&mutex_);
        if (const auto stalled = stalled_.find(id); stalled != stalled_.end() && stalled->second == socket)
            stalled_.erase(stalled);
    }
    socket->disconnect(this);
    socket->deleteLater();
    return id;
}

int NetherWorld::servicePortOf(const QTcpSocket* socket) const
{
    if (const auto it = outgoing_.find(socket); it != outgoing_.end())
        return it->second;
    if (const auto it = servicePorts_.find(socket); it != servicePorts_.end())
        return it->second;
    return int(socket->localPort()) - listenPortOffset();
}
