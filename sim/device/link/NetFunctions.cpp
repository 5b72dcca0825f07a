/*
 * Turns the device's network calls into calls on the thread object's NetherWorld, looked up anew
 * each time and tested for null. Host name and password bypass it: they sit in one process-wide
 * record behind its own mutex. Connections, messages and departures are not reported by these
 * calls but come back as events through HookNextEvent.
 */
#include "device/link/NetFunctions.h"

#include <QMutex>
#include <QMutexLocker>

#include "device/link/NetherWorld.h"
#include "device/QelThread.h"

namespace {

NetherWorld* nether()
{
    return TheQELThread ? TheQELThread->netherWorld() : nullptr;
}

// The simulated network's identity, kept for the whole process.
struct NetIdentity {
    QMutex mutex;
    std::string hostName = "simulator";
    std::string password;
};

NetIdentity& identity()
{
    // Created on the first call and shared from then on; callers must hold its mutex while they
    // touch the strings.
    static NetIdentity record;
    return record;
}

}  // namespace

int net_state()
{
    // Asks the language side, not the network world, so this can give 0 while nether() is null.
    return TheLanguageSide && TheLanguageSide->_isAnQx() ? 0 : -1;
}

int net_state(std::string& ip)
{
    const NetherWorld* w = nether();
    ip = w ? w->myIPAddress().toStdString() : std::string("127.0.0.1");
    return 0;
}

int net_getmacaddress(std::string& mac)
{
    const NetherWorld* w = nether();
    mac = w ? w->myMacAddress().toStdString() : std::string();
    return 0;
}

int net_gethostname(std::string& name)
{
    NetIdentity& id = identity();
    QMutexLocker lock(&id.mutex);
    name = id.hostName;
    return 0;
}

int net_sethostname(const std::string& name)
{
    NetIdentity& id = identity();
    QMutexLocker lock(&id.mutex);
    id.hostName = name;
    return 0;
}

int net_getusername(std::string& name)
{
    name = "qel";
    return 0;
}

int net_setusername(const std::string&)
{
    return 0;
}

int net_setpassword(const std::string& password)
{
    NetIdentity& id = identity();
    QMutexLocker lock(&id.mutex);
    id.password = password;
    return 0;
}

int net_openservice(int port)
{
    NetherWorld* w = nether();
    // Ports outside 1 to 65535 are refused by openService, so port 0 gives -1.
    return w && w->openService(port) ? 0 : -1;
}

int net_closeservice(int port)
{
    // Clients already connected through the service stay connected; only the listening ends.
    if (NetherWorld* w = nether())
        w->removeServer(port);
    return 0;
}

int net_getservices(std::vector<int>& ports)
{
    ports.clear();
    if (const NetherWorld* w = nether())
        ports = w->currentServers();
    return int(ports.size());
}

void net_sendclientmessage(int client, const std::string& text)
{
    if (NetherWorld* w = nether())
        w->sendMessage(client, text);
}

bool net_clientfull(int client)
{
    const NetherWorld* w = nether();
    // Asking has an effect: clientFull notes a full client, and that note is what makes the later
    // wake-up happen.
    return w && w->clientFull(client);
}

int net_sendmessage(int port, const std::string& text)
{
    if (NetherWorld* w = nether())
        w->serviceSend(port, text);
    return 0;
}

int net_serverdisconnect(int client)
{
    NetherWorld* w = nether();
    // 0 means the client was known, not that it has gone: with bytes still to write, the
    // disconnection and its event follow later.
    return w && w->closeClient(client) ? 0 : -1;
}

void net_setunfinishedsince(int client, long since)
{
    if (NetherWorld* w = nether())
        w->setUnfinishedSince(client, since);
}

void net_holdclient(int client, bool hold)
{
    if (NetherWorld* w = nether())
        w->holdClient(client, hold);
}

int net_serverconnect(const std::string& host, int port, int delayMs)
{
    NetherWorld* w = nether();
    // The id is given before the connection is made.
    return w ? w->connectToHost(host, port, delayMs) : -1;
}

bool HookNextEvent(QelEvent& event)
{
    NetherWorld* w = nether();
    // Taking a ClientMessage also lowers that client's queued byte count, which lets a socket
    // stalled at its limit be read again.
    return w && w->nextEvent(event);
}
