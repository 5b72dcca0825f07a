/*
 * Serves a remote-control client over a serial port. Received bytes collect in buffer_, which
 * hands them out again as keys, comm characters, file-exchange characters, command lines and chat;
 * Process and the comm routing calls both fill it through ServiceBuffer first. Everything sent
 * goes through SendIt, which cuts it into typed frames. Screens, graphs and variables share the
 * one line, so graphs and the values of one registry are held to a minimum interval.
 */
#include "exchange/SerialClient.h"

#include <algorithm>
#include <cstdlib>

#include "device/clock/ClockFunctions.h"
#include "device/link/CommFunctions.h"
#include "device/KeyboardFunctions.h"
#include "exchange/RemoteManager.h"

namespace {

// The registry whose values at level 2 are not sent at once but wait for CheckVars.
constexpr const char* kOpenVariables = "OPEN_USER&SYS";

}  // namespace

int32_t SerialClient::MsCount() const
{
    return GetMsCount();
}

int32_t SerialClient::Since(int32_t then) const
{
    return std::abs(MsCount() - then);
}

SerialClient::SerialClient(RemoteManager& manager, int id)
    : RemoteControlClient(manager, kSerial, id, "COMM Port")
{
    level = 1;
    rs232_config(static_cast<int16_t>(port_), baud_, 8, 1, 0, 0);
}

// ---- receiving -------------------------------------------------------------------

void SerialClient::Incoming(const std::string& text)
{
    const auto now = static_cast<uint32_t>(MsCount());
    for (char c : text)
        buffer_.Add(static_cast<unsigned char>(c), now);
    ServiceBuffer();
}

bool SerialClient::ServiceBuffer()
{
    const auto port = static_cast<int16_t>(port_);
    const auto now = static_cast<uint32_t>(MsCount());
    buffer_.DropStale(now);
    // Empties the port into the buffer; a negative byte ends the loop even if the port still
    // reports input.
    while (iscomminempty(port) == 0) {
        const int16_t c = get_rs232_in(port);
        if (c < 0)
            break;
        buffer_.Add(static_cast<unsigned char>(c & 0xFF), now);
    }
    FXAbort();
    // At most one key is passed on per call. Further keys stay in the buffer for the next one.
    const int key = buffer_.NextKey();
    if (key < 0)
        return false;
    put_key(static_cast<int16_t>(key));
    // Makes the last graph look long past, so the next SendGraph can show what the key did without
    // waiting out kGraphMs.
    lastGraphMs = 0;
    return true;
}

bool SerialClient::Process()
{
    // A key ends this client's turn; comm characters, commands and chat wait in the buffer for a
    // later pass.
    if (ServiceBuffer())
        return true;
    for (int c = buffer_.NextCommChar(); c >= 0; c = buffer_.NextCommChar())
        CommIn() += static_cast<char>(c);
    // A command line that comes while a command runs (the manager polls
    // from inside its transfers) waits for the command to end.
    if (buffer_.HasFY() && !DoingFX())
        ServiceFY();
    if (buffer_.HasChat()) {
        const std::string line = buffer_.getChat();
        // Zero means that no other client took the line, so the sender is told.
        if (Manager().Chat(localPort(), line) == 0)
            SendChat("Sorry - no one listening.");
    }
    return false;
}

// ---- sending -----------------------------------------------------------------------

void SerialClient::_SendBytes(const std::string& bytes)
{
    for (unsigned char c : bytes)
        serialsendchar(static_cast<int16_t>(port_), c);
}

void SerialClient::SendIt(char type, const char* data, std::size_t length)
{
    std::size_t at = 0;
    // The body runs at least once, so empty data still goes out as one frame of length 0. Data of
    // kMaxFrame + 10 bytes makes a full frame and one of 10.
    do {
        const std::size_t count = std::min<std::size_t>(length - at, kMaxFrame);
        // The length goes high byte first: 300 is sent as 1 and 44. Two bytes hold 65535 at most,
        // so kMaxFrame must not exceed that.
        std::string frame{type, '\n', static_cast<char>((count >> 8) & 0xFF), static_cast<char>(count & 0xFF)};
        frame.append(data + at, count);
        _SendBytes(frame);
        ++packetsOut;
        lastOutType = type;
        at += count;
    } while (at < length);
}

void SerialClient::SendString(const std::string& text)
{
    SendIt(outType_, text.data(), text.size());
}

void SerialClient::SendChar(char ch)
{
    SendIt(outType_, &ch, 1);
}

void SerialClient::SendText(const std::vector<char>& text, const std::vector<char>& attributes,
                            std::vector<char>& cursor)
{
    // Variables that are due take the place of this screen; the comm output then waits for a later
    // one as well.
    if (CheckVars())
        return;
    SendIt('T', text.data(), text.size());
    SendIt('A', attributes.data(), attributes.size());
    // The manager's record carries a general level; this client puts in its own.
    if (cursor.size() > 4)
        cursor[4] = static_cast<char>(level);
    SendIt('R', cursor.data(), cursor.size());
    if (!CommOut().empty()) {
        SendIt('C', CommOut().data(), CommOut().size());
        CommOut().clear();
    }
}

void SerialClient::SendGraph(const std::vector<char>& image)
{
    // An image that comes too early is discarded, not kept, as a later one shows the newer screen.
    // Comm output stays queued until an image goes.
    if (Since(static_cast<int32_t>(lastGraphMs)) > kGraphMs) {
        SendIt('G', image.data(), image.size());
        if (!CommOut().empty()) {
            SendIt('C', CommOut().data(), CommOut().size());
            CommOut().clear();
        }
        lastGraphMs = MsCount();
    }
    CheckVars();
}

bool SerialClient::SendChat(const std::string& text)
{
    SendIt('M', text.data(), text.size());
    return true;
}

void SerialClient::SendSoftKeys(const std::string& text)
{
    // The constructor starts at level 1, so no soft keys go out until the level is raised.
    if (level > 1)
        SendIt('S', text.data(), text.size());
}

void SerialClient::SendVariables(const std::string& values, const std::string& registry, int mode)
{
    if (registry == kOpenVariables && mode == 2) {
        // Newer values overwrite those still waiting, so a slow line carries the latest state and
        // not a queue of old ones.
        pendingVars_ = values;
        varsPending_ = true;
    } else {
        SendIt('V', values.data(), values.size());
    }
}

bool SerialClient::CheckVars()
{
    if (!WantsVars() || !varsPending_ || Since(lastVarsMs_) <= kVarsMs)
        return false;
    SendIt('V', pendingVars_.data(), pendingVars_.size());
    varsPending_ = false;
    // The interval runs from the end of the sending, so the time the transfer took does not count
    // towards it.
    lastVarsMs_ = MsCount();
    return true;
}

void SerialClient::SendContextConditional(const std::string& text)
{
    if (DoingFX())
        return;  // a context cannot go out inside a running command's transfer
    // SendString and SendChar use this type, so what the base class sends through them is marked
    // as context. It goes back to 'C' for ordinary comm output.
    outType_ = 'X';
    RemoteControlClient::SendContextConditional(text);
    outType_ = 'C';
}

// ---- the manager's comm routing -----------------------------------------------------

int SerialClient::NextCommOrFXChar()
{
    ServiceBuffer();
    // During a file exchange the characters come from the transfer's own supply, so program input
    // and transfer data are not mixed.
    return DoingFX() ? buffer_.NextFXChar() : buffer_.NextCommChar();
}

int SerialClient::CommCount()
{
    // Takes in what waits at the port first, so the count includes bytes that no pass has fetched
    // yet.
    ServiceBuffer();
    return static_cast<int>(buffer_.CommCount());
}

bool SerialClient::HasComm()
{
    ServiceBuffer();
    return buffer_.HasComm();
}
