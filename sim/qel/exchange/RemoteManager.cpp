#include "exchange/RemoteManager.h"

#include <algorithm>
#include <cstdio>

#include "console/KeyInput.h"
#include "device/ClockFunctions.h"
#include "device/CommFunctions.h"
#include "device/NetFunctions.h"
#include "device/QelEvent.h"
#include "exchange/CommTimed.h"
#include "exchange/PathClient.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "io/NetPath.h"
#include "values/RuntimeError.h"

int ThePort = 1;

namespace {

constexpr int kRemoteControlPort = 7300;
constexpr int kSerialDataPort = 7309;

bool ServesFileExchange(const _BaseClient*)
{
    // The serial client's file-exchange state comes with the exchange's
    // client kinds; the plain manager never serves one.
    return false;
}

}  // namespace

RemoteManager::ClientKinds& RemoteManager::Kinds()
{
    static ClientKinds kinds;
    return kinds;
}

RemoteManager::RemoteManager() = default;

RemoteManager::~RemoteManager()
{
    remoteControl_.clear();
    serialClient_ = nullptr;
    clients_.clear();
}

// ---- clients -------------------------------------------------------------

void RemoteManager::NewClient(int id, int port)
{
    // A service a program opened feeds its network paths; the exchange's
    // own two ports get the kinds the exchange installs.
    std::unique_ptr<_BaseClient> client;
    if (port != kRemoteControlPort && port != kSerialDataPort)
        client = std::make_unique<PathClient>(this, id, port, "unknown");
    else if (Kinds().make)
        client = Kinds().make(*this, id, port);
    if (!client)
        return;
    _BaseClient* raw = client.get();
    if (port == kRemoteControlPort) {
        if (id == -1) {
            serialClient_ = raw;
            echo_ = true;
        }
        remoteControl_.push_back(raw);
        raw->SendSoftKeys(latestSoftKeys_);
    }
    // The map keeps the first client of an id.
    if (!clients_.emplace(id, std::move(client)).second) {
        // Nothing else refers to a client the map refused.
        remoteControl_.erase(std::remove(remoteControl_.begin(), remoteControl_.end(), raw), remoteControl_.end());
        if (serialClient_ == raw)
            serialClient_ = clients_.count(-1) ? clients_[-1].get() : nullptr;
    }
}

void RemoteManager::ClientGone(int id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    std::unique_ptr<_BaseClient> client = std::move(it->second);
    clients_.erase(it);
    _BaseClient* raw = client.get();
    auto inList = std::find(remoteControl_.begin(), remoteControl_.end(), raw);
    if (inList != remoteControl_.end())
        remoteControl_.erase(inList);
    if (id == -1) {
        echo_ = false;
        serialClient_ = nullptr;
    }
    if (!client->DeleteOnClose()) {
        // Waits for a new connection of the same kind and service.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const std::unique_ptr<_BaseClient>& p) {
                                          return p->theType() == raw->theType() && p->Service() == raw->Service();
                                      }),
                       pending_.end());
        pending_.push_back(std::move(client));
    }
}

void RemoteManager::ClientWillDisconnect(int id)
{
    auto it = clients_.find(id);
    if (it != clients_.end())
        it->second->WillDisconnect();
}

void RemoteManager::ClientMessage(int id, const std::string& text)
{
    auto it = clients_.find(id);
    if (it != clients_.end())
        it->second->Incoming(text);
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
    if (client->theType() == _BaseClient::kServerLink)
        remoteControl_.push_back(client.get());
    clients_[event.client] = std::move(client);
}

int RemoteManager::RequestConnection(const std::string& host, int port)
{
    // Connections to other hosts are made by the network layer; when it
    // refuses (as the simulator always does) nothing is made.
    const int id = net_serverconnect(host, port);
    if (id < 0)
        return -1;
    pending_.push_back(std::make_unique<PathClient>(this, id, port, host));
    return id;
}

int RemoteManager::RequestConnectionToVellServer(const std::string& host, int port, const std::string&,
                                                 const std::string&, IOPath*)
{
    const int id = net_serverconnect(host, port);
    if (id < 0)
        return -1;
    // The server link is not part of this build: a connection granted all
    // the same is closed again and refused.
    net_serverdisconnect(id);
    return -1;
}

int RemoteManager::AddLocalServer(int port) { return net_openservice(port); }
int RemoteManager::RemoveLocalServer(int port) { return net_closeservice(port); }
void RemoteManager::EnableEcho()
{
    NewClient(-1, kRemoteControlPort);
    // Until the serial link installs its client kind the echo is a flag
    // alone: no client serves it.
    echo_ = true;
}

void RemoteManager::DisableEcho()
{
    ClientGone(-1);
    echo_ = false;
}

void RemoteManager::GetClients(int port, std::vector<int>& ids) const
{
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
        if (count++)
            text += '\n';
        text += client->Status();
    }
    return count;
}

// ---- polling -----------------------------------------------------------------

void RemoteManager::Process()
{
    if (clients_.empty())
        return;
    // A client may connect or go while it is polled; walk over the ids.
    std::vector<int> ids;
    GetClients(0, ids);
    for (int id : ids) {
        auto it = clients_.find(id);
        if (it == clients_.end())
            continue;
        if (it->second->Process())
            return;
        it = clients_.find(id);
        if (it != clients_.end())
            it->second->FromCommIn(commIn_);
    }
    if (serialClient_)
        FXAbort();
}

std::string RemoteManager::BuildContext() const
{
    if (!TheOS || !TheOS->ActiveSys())
        return "";
    try {
        QelApp* program = TheOS->ActiveSys();
        std::string text = "\nCONTEXT\n";
        const char* token = TheOS->FindCurrentToken();
        text += token ? token : "";
        text += '\n';
        auto line = [&](const QelApp* owner, const Fct* fct) {
            std::string module;
            std::string name = find_name_from_address(owner, fct, module);
            text += name + ":" + module + "\n";
        };
        if (program->CurrentFct())
            line(program, program->CurrentFct());
        else
            text += "<unknown>:\n";
        for (QelApp* p = program; p; p = p->Next())
            for (Fct* fct : p->CallList()) {
                if (!fct)
                    break;
                line(p, fct);
            }
        return text;
    } catch (...) {
        return "?";
    }
}

void RemoteManager::SendContext()
{
    if (remoteControl_.empty())
        return;
    const std::string context = BuildContext();
    for (_BaseClient* client : remoteControl_)
        client->SendContextConditional(context);
}

void RemoteManager::SignalSoftKeys(SoftKeys* bar)
{
    if (bar && writeSoftKeys)
        writeSoftKeys(bar, latestSoftKeys_);
    for (_BaseClient* client : remoteControl_)
        client->SendSoftKeys(latestSoftKeys_);
}

// ---- comm routing --------------------------------------------------------------

int RemoteManager::SendString(const std::string& text)
{
    for (const auto& [id, client] : clients_)
        client->ForCommOut(text);
    for (unsigned char c : text)
        serialsendchar(static_cast<int16_t>(ThePort), c);
    return 0;
}

short RemoteManager::SendChar(int port, unsigned char ch)
{
    for (const auto& [id, client] : clients_)
        client->ForCommOut(ch);
    return serialsendchar(static_cast<int16_t>(port), ch);
}

short RemoteManager::GetChar(int port)
{
    if (ServesFileExchange(serialClient_))
        return -1;
    if (!commIn_.empty()) {
        const uint8_t c = commIn_.front();
        commIn_.pop_front();
        return c;
    }
    const int16_t c = get_rs232_in(static_cast<int16_t>(port));
    return c < 0 ? -1 : static_cast<short>(c & 0xFF);
}

int RemoteManager::CommInReady(int port)
{
    if (!commIn_.empty())
        return static_cast<int>(commIn_.size());
    return iscomminempty(static_cast<int16_t>(port)) == 0 ? 1 : 0;
}

bool RemoteManager::CommInEmpty(int port)
{
    if (!commIn_.empty())
        return false;
    return iscomminempty(static_cast<int16_t>(port)) != 0;
}

bool RemoteManager::FXAbort()
{
    if (serialClient_)
        return false;
    return KbdReady() && GetKey(0, false) == 27;
}

void RemoteManager::FileExchangeMode(int port)
{
    if (Kinds().fileExchange)
        Kinds().fileExchange(*this, port);
}

// ---- network paths ---------------------------------------------------------------

void RemoteManager::AddNetPath(int port, NetPath* path)
{
    if (path)
        netPaths_.emplace_back(port, path);
}

void RemoteManager::RemoveNetPath(NetPath* path)
{
    netPaths_.erase(std::remove_if(netPaths_.begin(), netPaths_.end(),
                                   [path](const std::pair<int, NetPath*>& entry) { return entry.second == path; }),
                    netPaths_.end());
}

void RemoteManager::SendToNetPaths(int id, int port, const std::string& text)
{
    // Delivering only appends to the paths' queues: the registrations cannot
    // change on the way.
    for (const auto& [service, path] : netPaths_)
        if (service == port && (path->localPort() == 0 || path->localPort() == id))
            path->Incoming(text);
}

void RemoteManager::Broadcast(int id, int port, const std::string& text)
{
    if (id != 0) {
        net_sendclientmessage(id, text);
        return;
    }
    for (const auto& [clientId, client] : clients_)
        if (client->Service() == port)
            net_sendclientmessage(client->localPort(), text);
}

// ---- the comm primitives ----------------------------------------------------------

short CommTimedGet(long ms)
{
    RemoteManager& remote = TheOS->GetRemoteMgr();
    const int32_t start = GetMsCount();
    for (;;) {
        const short c = remote.GetChar(ThePort);
        if (c != -1)
            return c;
        TheOS->HookOS_SE(ms - (GetMsCount() - start));
        if (remote.FXAbort())
            return -2;
        remote.Process();
        if (GetMsCount() - start > ms)
            return -1;
    }
}

short CommTimedSend(short ch, long ms)
{
    RemoteManager& remote = TheOS->GetRemoteMgr();
    const int32_t start = GetMsCount();
    for (;;) {
        if (remote.SendChar(ThePort, static_cast<unsigned char>(ch)) != -1)
            return remote.FXAbort() ? -2 : 0;
        TheOS->HookOS_SE(ms - (GetMsCount() - start));
        if (remote.FXAbort())
            return -2;
        if (GetMsCount() - start > ms)
            return -1;
    }
}
