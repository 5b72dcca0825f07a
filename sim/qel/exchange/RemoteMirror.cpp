// The exchange manager's polling pass and what it sends to the
// remote-control clients: the screen mirror, changed graphs, the program
// context, soft keys, published variables and chat; and its log.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "console/AlphaManager.h"
#include "console/SoftKeys.h"
#include "device/clock/ClockFunctions.h"
#include "device/LanguageThreadSide.h"
#include "device/link/NetFunctions.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "editor/RecallBuffer.h"
#include "exchange/EthernetClient.h"
#include "exchange/RemoteControlClient.h"
#include "exchange/RemoteManager.h"
#include "exchange/RmtVarRegistry.h"
#include "graphics/DispManager.h"
#include "graphics/rtg/RTGRegistry.h"
#include "osapi/OSServices.h"
#include "program/ErrorReport.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"
#include "values/TextUtils.h"

namespace {

// The distance between two readings of the millisecond count, whichever
// came first.
uint32_t Distance(uint32_t now, uint32_t then)
{
    // Works either way round: 900 against 400 and 400 against 900 both give 500. When the count
    // has wrapped past zero the result is huge, so a period measured with it counts as over.
    return now >= then ? now - then : then - now;
}

uint32_t Now()
{
    // Unsigned, so that differences between two readings wrap instead of overflowing.
    return static_cast<uint32_t>(GetMsCount());
}

// Counts the passes under way, so that clients whose connection goes
// meanwhile are freed only when the outermost pass is over.
class PassScope {
public:
    PassScope(int& depth, std::vector<std::unique_ptr<_BaseClient>>& gone) : depth_(depth), gone_(gone) { ++depth_; }
    ~PassScope()
    {
        // Passes nest when a client's command polls the manager again. An inner pass must not free
        // what an outer one still stands in, so the list is emptied at depth zero; this also runs
        // on an early return from Process.
        if (--depth_ == 0)
            gone_.clear();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int& depth_;
    std::vector<std::unique_ptr<_BaseClient>>& gone_;
};

}  // namespace

// ---- the polling pass ------------------------------------------------------------

void RemoteManager::Process()
{
    if (clients_.empty())
        return;
    CloseHeldConnections();
    // Clients held back since the program read what they had sent are read
    // on.
    for (const auto& [id, client] : clients_)
        UpdateHold(*client);
    // Has to be in place before the first client is polled, since a client's own Process may end
    // its connection.
    PassScope pass(polling_, gone_);
    // A client may connect or go while it is polled; walk over the ids.
    std::vector<int> ids;
    GetClients(0, ids);
    busy_ = false;
    for (int id : ids) {
        // An id from the list may have gone while an earlier client was served, so each is looked
        // up afresh.
        auto it = clients_.find(id);
        if (it == clients_.end())
            continue;
        if (it->second->Process()) {
            // True ends the pass at once: the clients after this one and the mirrors wait for the
            // next pass. The zero makes the mirror look long overdue, so the screen goes out in
            // the next pass that gets that far.
            lastMirror_ = 0;
            busy_ = true;
            return;
        }
        // The client's Process may have taken it out of the map, which would leave the old
        // iterator dangling.
        it = clients_.find(id);
        if (it == clients_.end())
            continue;
        busy_ = busy_ || it->second->HasWork();
        // Closes a run of drops as soon as there is room again, without waiting for the next push
        // to find out.
        if (it->second->Dropped() && !it->second->OutputFull())
            ReadsAgain(*it->second);
        // Each client is offered what room the earlier ones left: with 1,000,000 bytes queued, the
        // next may add 48,576.
        if (commIn_.size() < kBacklogBytes)
            it->second->FromCommIn(commIn_, kBacklogBytes - commIn_.size());
    }
    if (serialClient_)
        FXAbort();
    if (NeedScreenUpdate()) {
        UpdateDisplayData();
        MirrorScreen();
    }
    if (NeedsGraphs())
        MirrorChangedGraphs();
}

void RemoteManager::CloseHeldConnections()
{
    const uint32_t now = Now();
    std::vector<int> held;
    for (const auto& [id, client] : clients_) {
        const auto* tcp = client->theType() == _BaseClient::kEthernet ? dynamic_cast<EthernetClient*>(client.get())
                                                                      : nullptr;
        uint32_t since = 0;
        // A client that UpdateHold holds back is spared, because there the manager itself leaves
        // the rest of the packet unread. The unsigned difference stays right over a wrap: from
        // 0xFFFFFF00 to 0x100 is 512 ms.
        if (tcp && !tcp->Held() && tcp->UnfinishedSince(since) && now - since >= unfinishedLimitMs_)
            held.push_back(id);
    }
    // The connection's end comes back as its ClientGone event.
    for (int id : held)
        net_serverdisconnect(id);
}

bool RemoteManager::NeedScreenUpdate() const
{
    const uint32_t period = GrphGetTextMode() ? kTextMirrorMs : kGraphicsMirrorMs;
    // Strictly more than the period: in text mode a mirror is not yet due at 500 ms, but is at
    // 501.
    return Distance(Now(), lastMirror_) > period;
}

void RemoteManager::UpdateDisplayData()
{
    if (GrphGetTextMode()) {
        const MRect screen = MakeMRect(1, 1, lcd_width(), lcd_height());
        lcd_gettext(&screen, reinterpret_cast<uint8_t*>(text_.data()), text_.size());
        lcd_getattr(&screen, reinterpret_cast<uint8_t*>(attributes_.data()), attributes_.size());
        CursType type = ctNone;
        int col = 0;
        int row = 0;
        if (os_)
            os_->GetAlphaMgr().WhereCursorAbs(type, col, row);
        // The cursor record is five bytes: type, column, row, host version and a level. With no OS
        // the first three stay ctNone, 0 and 0.
        cursor_[0] = static_cast<char>(type);
        cursor_[1] = static_cast<char>(col);
        cursor_[2] = static_cast<char>(row);
        cursor_[3] = static_cast<char>(RemoteControlClient::HOSTVERSION);
        // Written anew at each reading, because the serial client puts its own level into this
        // byte when it sends the record.
        cursor_[4] = 2;
    } else {
        GrphGetImage(GrphActivePort(), image_.data());
    }
    // Starts the next period, and ends the hurry that a zero set by Process asked for.
    lastMirror_ = Now();
}

void RemoteManager::MirrorScreen()
{
    // The mode selects both the size checked against the client's output and the form sent, so it
    // is read once for all clients.
    const bool textMode = GrphGetTextMode() != 0;
    // A client may not keep the cursor record as it was given.
    for (RemoteControlClient* client : std::vector<RemoteControlClient*>(remoteControl_)) {
        // A PC that does not read misses mirrors: the next one it takes
        // shows the screen as it is then.
        if (!MayPush(*client, textMode ? text_.size() + attributes_.size() : image_.size()))
            continue;
        if (textMode)
            client->SendText(text_, attributes_, cursor_);
        else
            client->SendGraph(image_);
    }
}

bool RemoteManager::NeedsGraphs()
{
    const uint32_t now = Now();
    if (Distance(now, lastGraphCheck_) <= kGraphCheckMs)
        return false;
    if (!HasGraphWatcher())
        return false;
    // Stamped only once a watcher exists. While there is none the check stays due, so the first
    // client to ask for graphs is served without waiting out a fresh period.
    lastGraphCheck_ = now;
    return true;
}

bool RemoteManager::HasGraphWatcher() const
{
    return std::any_of(remoteControl_.begin(), remoteControl_.end(),
                       [](const RemoteControlClient* client) { return client->WantsGraphs(); });
}

void RemoteManager::MirrorChangedGraphs()
{
    if (!os_)
        return;
    std::map<int, std::vector<char>> images;
    // Asked once per check, and the same images serve all the watching clients.
    if (!os_->Service<DispManager>().getChangedGraphs(images))
        return;
    // MayPush is asked for each image, since one graph may fill the client's output; that client
    // then misses the later ones.
    for (RemoteControlClient* client : std::vector<RemoteControlClient*>(remoteControl_))
        if (client->WantsGraphs())
            for (const auto& [port, image] : images)
                if (MayPush(*client, image.size()))
                    client->SendThisGraph(port, image);
}

// ---- context, soft keys, variables and chat ------------------------------------------

std::string RemoteManager::BuildContext() const
{
    if (!os_ || !os_->ActiveSys())
        return "";
    try {
        QelApp* program = os_->ActiveSys();
        std::string text = "\nCONTEXT\n";
        const char* token = os_->FindCurrentToken();
        text += token ? token : "";
        text += '\n';
        // Adds one "function:module" line to the text, for the current function and the call lists
        // alike.
        auto line = [&](const QelApp* owner, const Fct* fct) {
            std::string module;
            std::string name = find_name_from_address(owner, fct, module);
            text += name + ":" + module + "\n";
        };
        if (program->CurrentFct())
            line(program, program->CurrentFct());
        else
            text += "<unknown>:\n";
        // Walks the running program and then the programs linked behind it, so the lines run from
        // the innermost outwards by program.
        for (QelApp* p = program; p; p = p->Next())
            for (Fct* fct : p->CallList()) {
                // A null entry ends this program's list only; the walk goes on with the next
                // program.
                if (!fct)
                    break;
                line(p, fct);
            }
        return text;
    } catch (...) {
        // What had been gathered is given up and "?" stands for the whole context, so a failure
        // here does not reach the sender.
        return "?";
    }
}

void RemoteManager::SendContext()
{
    // Building the context walks the call lists, so it is not done when no client could get it.
    if (remoteControl_.empty())
        return;
    const std::string context = BuildContext();
    for (RemoteControlClient* client : std::vector<RemoteControlClient*>(remoteControl_))
        if (MayPush(*client, context.size()))
            client->SendContextConditional(context);
}

void RemoteManager::SignalSoftKeys(SoftKeys* bar)
{
    if (bar) {
        // The new text is kept even with no client attached, so that LatestSoftKeys can give it
        // later. With a null bar the text stored last is sent again.
        latestSoftKeys_.clear();
        bar->Write(latestSoftKeys_);
    }
    for (RemoteControlClient* client : std::vector<RemoteControlClient*>(remoteControl_))
        if (MayPush(*client, latestSoftKeys_.size()))
            client->SendSoftKeys(latestSoftKeys_);
}

void RemoteManager::Signal(RmtVarRegistry* registry, int mode)
{
    if (!registry || remoteControl_.empty())
        return;
    std::string values;
    registry->Values(values, mode);
    // WantsVars comes first: MayPush counts the bytes as dropped when the output is full, which
    // would be wrong for a client that did not ask for them.
    for (RemoteControlClient* client : std::vector<RemoteControlClient*>(remoteControl_))
        if (client->WantsVars() && MayPush(*client, values.size()))
            client->SendVariables(values, registry->Name(), mode);
}

void RemoteManager::registerRTG(int id, RTGManager* graph)
{
    // Null is stored rather than erased, so getRTG finds the id and answers null instead of
    // turning to RTGRegistry.
    graphs_[id] = graph;
}

RTGManager* RemoteManager::getRTG(int id) const
{
    // A graph registered here (null included) takes the place of the
    // graphs' own table.
    const auto it = graphs_.find(id);
    return it == graphs_.end() ? RTGRegistry::Get(id) : it->second;
}

int RemoteManager::Chat(int id, const std::string& text)
{
    const std::string message = "(" + std::to_string(id) + ") " + text;
    int count = 0;
    // The tests run in this order so that the sender is left out before MayPush can count a drop
    // against it. "hi" from client 3 reaches the others as "(3) hi".
    for (RemoteControlClient* client : std::vector<RemoteControlClient*>(remoteControl_))
        if (client->localPort() != id && MayPush(*client, message.size()) && client->SendChat(message))
            ++count;
    return count;
}

// ---- peers that do not read -------------------------------------------------------------

bool RemoteManager::MayPush(_BaseClient& client, size_t bytes)
{
    // Asking has effects: a refusal adds to the drop count and may log. Call it only for a push
    // that is about to be made, with its real size.
    if (client.OutputFull()) {
        Dropped(client, bytes);
        return false;
    }
    ReadsAgain(client);
    return true;
}

void RemoteManager::Dropped(_BaseClient& client, size_t bytes)
{
    // A count of zero means that no run of drops is under way, so an empty push must not start
    // one.
    if (bytes == 0)
        return;
    if (client.Dropped() == 0)
        logMessage("Client " + std::to_string(client.localPort()) + " on port " + std::to_string(client.Service())
                   + " does not read: what the instrument sends it is dropped");
    // Added after the test above, so only the first drop of a run is logged. Drops of 4000 and 500
    // bytes give one line now and "4500 bytes were dropped" at the end.
    client.Dropped() += bytes;
}

void RemoteManager::ReadsAgain(_BaseClient& client)
{
    if (client.Dropped() == 0)
        return;
    // Logged before the count is reset, because the line reports it.
    logMessage("Client " + std::to_string(client.localPort()) + " on port " + std::to_string(client.Service())
               + " reads again; " + std::to_string(client.Dropped()) + " bytes were dropped");
    client.Dropped() = 0;
}

// ---- the log ------------------------------------------------------------------------------

void RemoteManager::logMessage(const std::string& text)
{
    unsigned long secs = 0;
    read_timedate(secs);
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    secs_to_td(secs, year, month, day, hour, minute, second);
    // Zero padding keeps the fields at fixed widths: month 3 prints as "03".
    std::string line = Printed("%d%02d%02d %02d:%02d:%02d ", year, month, day, hour, minute, second) + text;
    // One entry is one line of the log file.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    log_->Update(line);
}

void RemoteManager::reportProblem(const std::string& text)
{
    logMessage(text);
    // With no language side there is no front end to tell, and the log entry alone remains.
    if (TheLanguageSide)
        TheLanguageSide->_exchangeProblem(QString::fromStdString(text));
}
