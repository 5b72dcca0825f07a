/*
 * Runs the calling end of a server link as a small state machine. Activate greets and enters
 * kHelloSent, Process takes the received packets, and HandleRPacket turns the server's answer into
 * kAccepted or kRefused. _SendBytes drops bytes outside kAccepted, so the greeting and the goodbye
 * go through SendOnConnection instead. When the connection closes, DeleteOnClose either gives the
 * client up or asks for a new connection, on which Activate has to greet again.
 */
#include "exchange/VellServerClient.h"

#include <algorithm>
#include <cctype>

#include "device/clock/ClockFunctions.h"
#include "device/link/NetFunctions.h"
#include "device/QelThread.h"
#include "exchange/RemoteManager.h"
#include "io/IOPath.h"

VellServerClient::VellServerClient(RemoteManager& manager, int id, const std::string& host,
                                   const std::string& remote, const std::string& local, IOPath* log)
    : EthernetClient(manager, kServerLink, id, host),
      lastActivity_(Now()),
      remote_(remote),
      local_(local),
      log_(log)
{
}

unsigned long VellServerClient::Now()
{
    unsigned long secs = 0;
    read_timedate(secs);
    return secs;
}

void VellServerClient::Log(const std::string& text) const
{
    Manager().logMessage(text);
}

std::string VellServerClient::Texts() const
{
    return "state=" + std::to_string(int(state_)) + " remote=" + remote_ + " local=" + local_;
}

void VellServerClient::SendOnConnection(const std::string& bytes)
{
    net_sendclientmessage(localPort(), bytes);
}

// ---- the link's life ------------------------------------------------------------

void VellServerClient::Activate(int id)
{
    SetLocalPort(id);
    std::string hello;
    // With one text empty the sum in the bundle is just the other text. okToDie_ is set here and
    // not cleared again, so DeleteOnClose will not reconnect such a link.
    if (local_.empty() || remote_.empty()) {
        hello = Bundle("<I>", local_ + remote_);
        okToDie_ = true;
    } else {
        hello = Bundle("<A>", local_ + ":" + remote_);
    }
    // HandleRPacket ignores answers in any other state, so a repeated greeting has to come back to
    // kHelloSent, also from kRefused or kIdle.
    state_ = kHelloSent;
    Log("Activate(" + std::to_string(id) + ") local=" + local_ + ", remote=" + remote_);
    SendOnConnection(hello);
    lastActivity_ = Now();
}

bool VellServerClient::Process()
{
    bool keys = false;
    SweepPackets();
    std::string tag;
    std::string payload;
    // Packets with other tags are dropped, but they still count as activity for the deadman.
    // HandleDPacket stands before the || so that it runs for each D packet even when keys is
    // already true.
    while (NextPacket(tag, payload)) {
        if (tag == "D")
            keys = HandleDPacket(payload) || keys;
        else if (tag == "R")
            HandleRPacket(payload);
        else if (tag == "X")
            HandleXPacket(payload);
        lastActivity_ = Now();
    }
    // Unsigned: a clock set back counts as a long silence.
    const unsigned long now = Now();
    // Exactly 120 seconds of silence is still accepted; 121 greets again on the same connection
    // id.
    if (now - lastActivity_ > kDeadmanSecs) {
        lastActivity_ = now;
        Log("Deadman timeout. Retrying to connect");
        Activate(localPort());
    }
    return keys;
}

void VellServerClient::HandleRPacket(std::string& text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (state_ != kHelloSent)
        return;
    // The text is lower case by now, so "OK" matches too, but only as the whole text, while
    // "timeout" may stand anywhere in it. Other text goes to the log path and leaves the link
    // waiting for its answer.
    if (text == "ok") {
        state_ = kAccepted;
        retries_ = 0;
        // The state must already be kAccepted here, or SendWelcomeMessage would send nothing.
        SendWelcomeMessage();
    } else if (text.find("timeout") != std::string::npos) {
        state_ = kRefused;
        wantsGraphs = false;
    } else if (log_ && IOPath::IsLive(log_)) {
        // The log path is the program's: it may have been closed since.
        log_->BinWrite(text.data(), static_cast<long>(text.size()));
    }
}

void VellServerClient::HandleXPacket(std::string&)
{
    state_ = kIdle;
}

void VellServerClient::WillDisconnect()
{
    SendOnConnection(Bundle("<X>", std::string()));
    // Time for the packet to leave before the connection is closed.
    HookOS(200);
    okToDie_ = true;
    Log("VellServerClient::WillDisconnect(), " + Texts() + "\n");
}

int VellServerClient::RetryDelayMs() const
{
    if (retries_ == 0)
        return 0;
    // With kFirstRetryMs at 500, retries_ of 1, 2 and 6 give 500, 1000 and 16000 ms; 7 would give
    // 32000 and is held at 30000. Limiting the doublings to 16 keeps the shifted value within a
    // 32-bit long.
    const int doublings = std::min(retries_ - 1, 16);
    return static_cast<int>(std::min<long>(long(kFirstRetryMs) << doublings, kLongestRetryMs));
}

bool VellServerClient::DeleteOnClose()
{
    const std::string texts = Texts() + " _oktodie=" + std::to_string(okToDie_ ? 1 : 0);
    if (okToDie_) {
        Log("VellServerClient::DeleteOnClose(), " + texts + "\n");
        return true;
    }
    // The delay is taken before retries_ goes up, so the first attempt after an accepted link has
    // no wait. A negative id means no connection was made, and the client is then given up.
    const int id = net_serverconnect(Name(), kServerPort, RetryDelayMs());
    Log("VellServerClient::DeleteOnClose(), " + texts + " newPort=" + std::to_string(id) + "\n");
    if (id < 0)
        return true;
    ++retries_;
    SetLocalPort(id);
    return false;
}

std::string VellServerClient::Status() const
{
    return EthernetClient::Status() + "\t" + std::to_string(int(state_)) + "\t" + remote_ + "\t" + local_;
}

// ---- sending: only to a server that accepted the link ------------------------------

void VellServerClient::_SendBytes(const std::string& bytes)
{
    if (state_ == kAccepted)
        SendOnConnection(bytes);
}

void VellServerClient::SendWelcomeMessage()
{
    if (state_ == kAccepted)
        EthernetClient::SendWelcomeMessage();
}

bool VellServerClient::SendChat(const std::string& text)
{
    return state_ == kAccepted && EthernetClient::SendChat(text);
}

bool VellServerClient::WantsGraphs() const
{
    return wantsGraphs && state_ == kAccepted;
}
