/*
 * Keeps the clients that exchange data with the instrument and routes bytes and text among them,
 * the serial port and the program's network paths. A client enters through NewClient, or waits in
 * pending_ until NewClientForServer gives it a connection, and leaves through ClientGone. Text
 * that arrives goes to its client in ClientMessage, and UpdateHold then decides whether the
 * connection must pause until readers catch up. The character calls share one order of sources: a
 * serial client busy with a file exchange, then commIn_, then the serial link, then the port
 * itself. clients_, pending_ and gone_ own the clients, while remoteControl_, serialClient_ and
 * serialLink_ only point at them.
 */
#include "exchange/RemoteManager.h"

#include <algorithm>
#include <cstdio>

#include "console/KeyInput.h"
#include "device/clock/ClockFunctions.h"
#include "device/link/CommFunctions.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "device/link/NetFunctions.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "device/link/QelEvent.h"
#include "editor/RecallBuffer.h"
#include "exchange/CommOnlyClient.h"
#include "exchange/CommTimed.h"
#include "exchange/EthernetClient.h"
#include "exchange/PathClient.h"
#include "exchange/RemoteControlClient.h"
#include "exchange/SerialClient.h"
#include "exchange/VellServerClient.h"
#include "exchange/Xchange.h"
#include "graphics/TGraph.h"
#include "exchange/NetPath.h"
#include "osapi/OSServices.h"

// SendString and the two timed calls at the end use this port; SendChar and GetChar take theirs as
// an argument.
int ThePort = 1;

namespace {

constexpr int kRemoteControlPort = 7300;
constexpr int kSerialDataPort = 7309;
constexpr int kMaxExchangeClients = 16;

// Whether the serial client serves a PC command, whose block transfers then
// take the comm routing.
bool ServesFileExchange(const SerialClient* client)
{
    // A null client counts as not serving, so callers may pass serialLink_ unchecked and use it
    // once this returns true.
    return client && client->DoingFX();
}

}  // namespace

// The static is made on the first call, so code that runs during static initialization can already
// register a maker here. All managers share it.
RemoteManager::ClientKinds& RemoteManager::Kinds()
{
    static ClientKinds kinds;
    return kinds;
}

RemoteManager::GraphOperations& RemoteManager::Graphs()
{
    static GraphOperations operations;
    return operations;
}

RemoteManager::RemoteManager(OSServices* os)
    : os_(os), cursor_(6, 0), log_(std::make_unique<RecallBuffer>(kLogLines))
{
    // A negative width times height is raised to 0 before the cast, since as a size_t it would ask
    // for an enormous buffer.
    const size_t cells = static_cast<size_t>(std::max(0, lcd_width() * lcd_height()));
    text_.assign(cells, 0);
    attributes_.assign(cells, 0);
    image_.assign(static_cast<size_t>(std::max<short>(GrphImageSize(0), 0)), 0);
    log_->Initialize(kLogFile);
    // Ports that are not shown batch their drawing while a PC watches.
    TGraph::graphWatcher = [this] { return HasGraphWatcher(); };
}

RemoteManager::~RemoteManager()
{
    // The watcher holds this manager's address, so it goes first. The lists of plain pointers are
    // emptied before clients_ frees what they point at.
    TGraph::graphWatcher = nullptr;
    remoteControl_.clear();
    serialClient_ = nullptr;
    serialLink_ = nullptr;
    clients_.clear();
    gone_.clear();
}

// ---- clients -------------------------------------------------------------

void RemoteManager::NewClient(int id, int port)
{
    // One client per id: a second echo, say, makes no other client.
    if (clients_.count(id))
        return;
    std::unique_ptr<_BaseClient> client;
    RemoteControlClient* remote = nullptr;
    if (port == kSerialDataPort) {
        client = std::make_unique<CommOnlyClient>(*this, id);
    } else if (port == kRemoteControlPort) {
        std::unique_ptr<RemoteControlClient> made;
        // Id -1 stands for the serial line and any other id for a network connection. A registered
        // maker takes precedence over the built-in SerialClient.
        if (id != -1)
            made = std::make_unique<EthernetClient>(*this, _BaseClient::kEthernet, id, "unknown");
        else if (Kinds().makeSerial)
            made = Kinds().makeSerial(*this);
        else
            made = std::make_unique<SerialClient>(*this, -1);
        // A registered maker may return nothing; then no state has changed yet and no client is
        // added.
        if (!made)
            return;
        // The plain pointer is taken before the move, which leaves made empty.
        remote = made.get();
        client = std::move(made);
    } else {
        client = std::make_unique<PathClient>(*this, id, port, "unknown");
    }
    if (remote) {
        if (id == -1) {
            serialClient_ = remote;
            // A client from a registered maker need not be a SerialClient. The cast then gives
            // null, so serialClient_ is set while serialLink_ is not, a state that FXAbort and
            // FileExchangeMode tell apart.
            serialLink_ = dynamic_cast<SerialClient*>(remote);
            echo_ = true;
        }
        remoteControl_.push_back(remote);
        remote->SendWelcomeMessage();
    }
    clients_.emplace(id, std::move(client));
}

void RemoteManager::Forget(_BaseClient* client)
{
    auto inList = std::find(remoteControl_.begin(), remoteControl_.end(), client->AsRemoteControl());
    if (client->AsRemoteControl() && inList != remoteControl_.end())
        remoteControl_.erase(inList);
}

// An address is given when the connection was closed to make room for another, and only then is a
// log line written. An id that is not in clients_ may still belong to a client in pending_.
void RemoteManager::ClientGone(int id, const std::string& address)
{
    auto it = clients_.find(id);
    if (it == clients_.end()) {
        PendingGone(id);
        return;
    }
    if (!address.empty()) {
        uint32_t since = 0;
        const auto* tcp = it->second->theType() == _BaseClient::kEthernet
                              ? dynamic_cast<EthernetClient*>(it->second.get())
                              : nullptr;
        const bool unfinished = tcp && tcp->UnfinishedSince(since);
        logMessage("Closed " + address + " on port " + std::to_string(it->second->Service()) + " for a newcomer: "
                   + (unfinished ? "it left a packet unfinished" : "it sent nothing"));
    }
    // The client leaves the map before anything else is done with it, so lookups by id no longer
    // find it, while the local pointer keeps it alive to the end of the method.
    std::unique_ptr<_BaseClient> client = std::move(it->second);
    clients_.erase(it);
    Forget(client.get());
    // What its peer sent is the instrument's serial input all the same.
    client->FromCommIn(commIn_);
    // held_ counts the held clients in clients_. Without this step the count would stay too high
    // and ReadOn would search for a held client that is gone.
    if (client->Held())
        --held_;
    if (id == -1) {
        echo_ = false;
        serialClient_ = nullptr;
        serialLink_ = nullptr;
    }
    if (!client->DeleteOnClose()) {
        // Waits for a new connection of the same kind and service; the
        // client it replaces is freed.
        _BaseClient* raw = client.get();
        // The old entries are erased before this client is added, because it matches the same test
        // and would be freed with them.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const std::unique_ptr<_BaseClient>& p) {
                                          return p->theType() == raw->theType() && p->Service() == raw->Service();
                                      }),
                       pending_.end());
        pending_.push_back(std::move(client));
    } else if (polling_ > 0) {
        // While polling_ is above zero the client is parked here instead of being destroyed;
        // otherwise the local pointer frees it on return.
        gone_.push_back(std::move(client));
    }
}

void RemoteManager::PendingGone(int id)
{
    // A connection asked for that could not be made: the client may ask
    // again (it then stays pending under its new id).
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const std::unique_ptr<_BaseClient>& p) { return p->localPort() == id; });
    // A client that is not deleted on close stays in pending_.
    if (it != pending_.end() && (*it)->DeleteOnClose())
        pending_.erase(it);
}

void RemoteManager::ClientWillDisconnect(int id)
{
    auto it = clients_.find(id);
    if (it != clients_.end()) {
        it->second->WillDisconnect();
        return;
    }
    // A link still waiting for its connection can be ended too.
    auto waiting = std::find_if(pending_.begin(), pending_.end(),
                                [&](const std::unique_ptr<_BaseClient>& p) { return p->localPort() == id; });
    if (waiting != pending_.end())
        (*waiting)->WillDisconnect();
}

void RemoteManager::ClientMessage(int id, const std::string& text)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    it->second->Incoming(text);
    // This must follow Incoming, which can raise the backlog, and come before the test of Held
    // below, which needs the new state.
    UpdateHold(*it->second);
    // The network world lets a newcomer take the place of the PC whose
    // packet has been left unfinished longest when the port is full; one
    // that declared a length no packet has goes first. The rest of a packet
    // of a PC held back is not the PC's to send yet.
    if (it->second->theType() == _BaseClient::kEthernet)
        if (const auto* tcp = dynamic_cast<EthernetClient*>(it->second.get())) {
            uint32_t since = 0;
            const bool unfinished = tcp->UnfinishedSince(since) && !tcp->Held();
            // Three cases: -1 when no packet is unfinished or the client is held, 0 when the
            // declared length is too long, otherwise the time itself. With since at 5000, a client
            // not held passes 5000, and the same client once held passes -1.
            net_setunfinishedsince(id, !unfinished ? -1 : tcp->DeclaredTooLong() ? 0 : long(since));
        }
}

void RemoteManager::NewClientForServer(const QelEvent& event)
{
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const std::unique_ptr<_BaseClient>& p) { return p->localPort() == event.client; });
    if (it == pending_.end())
        return;
    std::unique_ptr<_BaseClient> client = std::move(*it);
    pending_.erase(it);
    client->Activate(event.client);
    // If the id is already taken, the existing client stays and the one taken from pending_ is
    // freed on return.
    if (clients_.count(event.client))
        return;
    if (client->theType() == _BaseClient::kServerLink && client->AsRemoteControl())
        remoteControl_.push_back(client->AsRemoteControl());
    clients_.emplace(event.client, std::move(client));
}

int RemoteManager::RequestConnection(const std::string& host, int port)
{
    // Connections to other hosts are made by the network layer; when it
    // refuses (as the simulator always does) nothing is made.
    const int id = net_serverconnect(host, port);
    // A negative id means refusal and becomes -1. Otherwise the client waits in pending_ under
    // this id, by which NewClientForServer and PendingGone find it.
    if (id < 0)
        return -1;
    pending_.push_back(std::make_unique<PathClient>(*this, id, port, host));
    return id;
}

int RemoteManager::RequestConnectionToVellServer(const std::string& host, int port, const std::string& remote,
                                                 const std::string& local, IOPath* log)
{
    const int id = net_serverconnect(host, port);
    if (id < 0)
        return -1;
    pending_.push_back(std::make_unique<VellServerClient>(*this, id, host, remote, local, log));
    return id;
}

int RemoteManager::AddLocalServer(int port)
{
    // A PC needs a connection or two: a flood of them must not use up the
    // host's file handles.
    if (TheQELThread) {
        // Both limits are set before the service opens, so they hold from the first connection on.
        TheQELThread->netherWorld()->setClientLimit(port, kMaxExchangeClients);
        // A PC always speaks first; a reader of the serial data or of a
        // program's service may well never do.
        TheQELThread->netherWorld()->setSilenceLimit(port, port == kRemoteControlPort ? kSilenceLimitMs : 0);
    }
    const int result = net_openservice(port);
    if (result != 0 && (port == kRemoteControlPort || port == kSerialDataPort)) {
        // A second simulator on the same ports would otherwise run without
        // its exchange and never say so.
        const int offset = TheQELThread ? TheQELThread->netherWorld()->listenPortOffset() : 0;
        // With port 7300 and an offset of 1000 the text reads "port 7300 (host port 8300)". A
        // failure on any other port is told only through the returned result.
        std::string where = "port " + std::to_string(port);
        if (offset != 0)
            where += " (host port " + std::to_string(port + offset) + ")";
        reportProblem("No PC exchange on " + where + ": the port is in use or not allowed");
    }
    return result;
}
int RemoteManager::RemoveLocalServer(int port) { return net_closeservice(port); }
void RemoteManager::EnableEcho()
{
    // A repeated call changes nothing, because NewClient returns at once when id -1 exists.
    NewClient(-1, kRemoteControlPort);
}

void RemoteManager::DisableEcho()
{
    ClientGone(-1);
}

void RemoteManager::GetClients(int port, std::vector<int>& ids) const
{
    // The caller's earlier ids are discarded. Port 0 selects the clients of every service.
    ids.clear();
    for (const auto& [id, client] : clients_)
        if (port == 0 || client->Service() == port)
            ids.push_back(id);
}

int RemoteManager::ClientCount(int port) const
{
    std::vector<int> ids;
    GetClients(port, ids);
    return static_cast<int>(ids.size());
}

int RemoteManager::GetClientStatus(int mode, int value, std::string& text) const
{
    text.clear();
    // In mode 2 value is a client id and the result is 0 or 1. In any other mode value is a bit
    // mask of client types and the result is the number of clients that match.
    if (mode == 2) {
        auto it = clients_.find(value);
        if (it == clients_.end())
            return 0;
        text = it->second->Status();
        return 1;
    }
    int count = 0;
    for (const auto& [id, client] : clients_) {
        if (!(client->theType() & value))
            continue;
        // The test sees the count before it is raised, so the first status gets no line break and
        // each later one is preceded by one.
        if (count++)
            text += '\n';
        text += client->Status();
    }
    return count;
}

// ---- comm routing --------------------------------------------------------------

int RemoteManager::SendString(const std::string& text)
{
    if (ServesFileExchange(serialLink_)) {
        serialLink_->SendString(text);
        return 0;
    }
    // Outside a file exchange the text goes to every client as well as to the serial port.
    for (const auto& [id, client] : clients_)
        Dropped(*client, client->ForCommOut(text));
    // The unsigned type keeps bytes from 128 up from turning negative on their way to the port.
    // Drops are noted once, after the whole text.
    for (unsigned char c : text)
        serialsendchar(static_cast<int16_t>(ThePort), c);
    NoteSerialDrops(ThePort);
    return 0;
}

// Returns the byte itself during a file exchange, otherwise the port's own result, where
// CommTimedSend reads -1 as not sent.
short RemoteManager::SendChar(int port, unsigned char ch)
{
    if (ServesFileExchange(serialLink_)) {
        serialLink_->SendChar(static_cast<char>(ch));
        return ch;
    }
    for (const auto& [id, client] : clients_)
        Dropped(*client, client->ForCommOut(ch));
    const short sent = serialsendchar(static_cast<int16_t>(port), ch);
    NoteSerialDrops(port);
    return sent;
}

short RemoteManager::GetChar(int port)
{
    if (ServesFileExchange(serialLink_))
        return static_cast<short>(serialLink_->NextCommOrFXChar());
    if (commIn_.empty())
        TopUpCommIn();
    if (!commIn_.empty()) {
        // Read as unsigned, a byte of 255 is returned as 255 and cannot be mistaken for the -1
        // that means nothing waits.
        const uint8_t c = commIn_.front();
        commIn_.pop_front();
        return c;
    }
    if (serialLink_)
        return static_cast<short>(serialLink_->NextCommOrFXChar());
    const int16_t c = get_rs232_in(static_cast<int16_t>(port));
    return c < 0 ? -1 : static_cast<short>(c & 0xFF);
}

int RemoteManager::CommInReady(int port)
{
    // The sources are asked in the same order as in GetChar, so the answer concerns the byte that
    // GetChar would take next. For the bare port the result is only 1 or 0, not a count.
    if (ServesFileExchange(serialLink_))
        return serialLink_->CommCount();
    if (commIn_.empty())
        TopUpCommIn();
    if (!commIn_.empty())
        return static_cast<int>(commIn_.size());
    if (serialLink_)
        return serialLink_->CommCount();
    return iscomminempty(static_cast<int16_t>(port)) == 0 ? 1 : 0;
}

bool RemoteManager::CommInEmpty(int port)
{
    if (ServesFileExchange(serialLink_))
        return !serialLink_->HasComm();
    if (commIn_.empty())
        TopUpCommIn();
    if (!commIn_.empty())
        return false;
    if (serialLink_)
        return !serialLink_->HasComm();
    return iscomminempty(static_cast<int16_t>(port)) != 0;
}

void RemoteManager::NoteSerialDrops(int port)
{
    // The running total makes one message at the start of a run of drops and one at its end. If
    // successive calls take 0, 3, 5 and 0, the 3 logs the start, the total grows to 8, and the
    // last call reports 8 bytes and resets it.
    const uint64_t dropped = comm_takedropped(static_cast<int16_t>(port));
    if (dropped && !serialDropped_)
        logMessage("The serial port's bridge does not take what the instrument sends: it is dropped");
    else if (!dropped && serialDropped_)
        logMessage("The serial port's bridge takes bytes again; " + std::to_string(serialDropped_)
                   + " bytes were dropped");
    serialDropped_ = dropped ? serialDropped_ + dropped : 0;
}

bool RemoteManager::FXAbort()
{
    // The serial link decides for itself when there is one, and a serial client of another kind
    // never aborts. The keyboard counts only when there is no serial client.
    if (serialLink_)
        return serialLink_->FXAbort();
    if (serialClient_)
        return false;
    return KbdReady() && GetKey(0, false) == 27;
}

void RemoteManager::FileExchangeMode(int port)
{
    // A registered handler comes first, then the serial link. A serial client without a link gets
    // neither, and nothing happens.
    if (Kinds().fileExchange) {
        Kinds().fileExchange(*this, port);
    } else if (serialLink_) {
        serialLink_->KivTermMonitor();
    } else if (!serialClient_) {
        Xchange exchange(*this);
        exchange.Execute(port);
    }
}

int RemoteManager::KivTermDisplayUpdate()
{
    if (serialLink_)
        serialLink_->KivTermDisplayUpdate();
    return 0;
}

// ---- network paths ---------------------------------------------------------------

void RemoteManager::AddNetPath(int port, NetPath* path)
{
    // The list keeps the plain pointer, so a path must be removed before it is destroyed. A path
    // added twice under one port receives each text twice.
    if (path)
        netPaths_.emplace_back(port, path);
}

void RemoteManager::RemoveNetPath(NetPath* path)
{
    // Drops all registrations of the path, whatever their port.
    netPaths_.erase(std::remove_if(netPaths_.begin(), netPaths_.end(),
                                   [path](const std::pair<int, NetPath*>& entry) { return entry.second == path; }),
                    netPaths_.end());
    // What its clients send now goes to other paths, or nowhere.
    ReadOn();
}

void RemoteManager::SendToNetPaths(int id, int port, const std::string& text)
{
    // Delivering only appends to the paths' queues: the registrations cannot
    // change on the way.
    for (const auto& [service, path] : netPaths_)
        if (service == port && (path->localPort() == 0 || path->localPort() == id))
            path->Incoming(text);
}

size_t RemoteManager::NetPathBacklog(int id, int port) const
{
    // The result is the fullest queue, not the sum: paths with 300 and 1200 bytes waiting give
    // 1200. The slowest reader thus sets the pace, and a negative count is taken as 0.
    size_t most = 0;
    for (const auto& [service, path] : netPaths_)
        if (service == port && (path->localPort() == 0 || path->localPort() == id))
            most = std::max(most, static_cast<size_t>(std::max<long>(path->BytesReady(), 0)));
    return most;
}

void RemoteManager::UpdateHold(_BaseClient& client)
{
    // Only a change of state goes further, so held_ moves by one per change and the network layer
    // is told once, not with every message.
    const bool hold = client.Backlog() >= kBacklogBytes;
    if (hold == client.Held())
        return;
    client.SetHeld(hold);
    held_ = hold ? held_ + 1 : held_ - 1;
    net_holdclient(client.localPort(), hold);
}

void RemoteManager::ReadOn()
{
    if (held_ == 0)
        return;
    for (const auto& [id, client] : clients_)
        if (client->Held())
            UpdateHold(*client);
}

void RemoteManager::TopUpCommIn()
{
    for (const auto& [id, client] : clients_) {
        // Stopping at the limit also keeps the subtraction below from wrapping round, as both
        // sizes are unsigned.
        if (commIn_.size() >= kBacklogBytes)
            break;
        client->FromCommIn(commIn_, kBacklogBytes - commIn_.size());
    }
    // Taking bytes from the clients may have brought a held one below the limit, so it can be let
    // go now.
    ReadOn();
}

bool RemoteManager::Broadcast(int id, int port, const std::string& text)
{
    // A nonzero id addresses one client, and false means that nothing was sent. With id 0 the text
    // goes to each client of the port that has room, and false means that at least one was passed
    // over while others may have received it.
    if (id != 0) {
        if (net_clientfull(id))
            return false;
        net_sendclientmessage(id, text);
        return true;
    }
    bool all = true;
    for (const auto& [clientId, client] : clients_) {
        if (client->Service() != port)
            continue;
        if (client->OutputFull())
            all = false;
        else
            net_sendclientmessage(client->localPort(), text);
    }
    return all;
}

// ---- the comm primitives ----------------------------------------------------------

short CommTimedGet(RemoteManager& remote, long ms)
{
    // A byte that waits is taken at once, without reading the clock: a
    // program reading a stream of bytes takes every one of them this way.
    if (const short c = remote.GetChar(ThePort); c != -1)
        return c;
    const int32_t start = GetMsCount();
    for (;;) {
        const short c = remote.GetChar(ThePort);
        if (c != -1)
            return c;
        // The hook gets the time that is left: with ms at 500 and 120 gone, it is 380.
        if (remote.OS())
            remote.OS()->HookOS_SE(ms - (GetMsCount() - start));
        if (remote.FXAbort())
            return -2;
        // Lets the manager take in new input before the next attempt.
        remote.Process();
        if (GetMsCount() - start > ms)
            return -1;
    }
}

short CommTimedSend(RemoteManager& remote, short ch, long ms)
{
    const int32_t start = GetMsCount();
    for (;;) {
        // An abort is reported as -2 even when the byte has just been sent, so -2 does not mean
        // that it was lost. 0 means sent and -1 that the time ran out.
        if (remote.SendChar(ThePort, static_cast<unsigned char>(ch)) != -1)
            return remote.FXAbort() ? -2 : 0;
        if (remote.OS())
            remote.OS()->HookOS_SE(ms - (GetMsCount() - start));
        if (remote.FXAbort())
            return -2;
        if (GetMsCount() - start > ms)
            return -1;
    }
}
