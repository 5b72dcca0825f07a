/*
 * Turns the byte stream of a TCP connection into packets and back. Incoming feeds the reassembly
 * buffer, Process takes packets from it and dispatches them by tag, and HandleDPacket acts on the
 * code inside a D packet. In the other direction the senders build a body and pass it through
 * SendPacket, which frames it with Bundle and writes it out. Screen bundles also carry the pending
 * comm output.
 */
#include "exchange/EthernetClient.h"

#include "device/clock/ClockFunctions.h"
#include "device/KeyboardFunctions.h"
#include "device/link/NetFunctions.h"
#include "exchange/RemoteManager.h"
#include "io/IOPath.h"
#include "osapi/OSServices.h"

namespace {

uint32_t Now()
{
    // Unsigned 32-bit times keep differences right when the count wraps: a start of 0xFFFFFFFE and
    // a present time of 3 give 5 ms elapsed.
    return static_cast<uint32_t>(GetMsCount());
}

}  // namespace

EthernetClient::EthernetClient(RemoteManager& manager, ClientType type, int id, const std::string& name)
    : RemoteControlClient(manager, type, id, name)
{
    wantsVars = true;
}

std::string EthernetClient::FourByteValue(uint32_t value)
{
    std::string bytes(4, '\0');
    // Filled from the last byte backwards, so 4096 becomes the bytes 00 00 10 00.
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
    return bytes;
}

uint32_t EthernetClient::UnsignedFromString(const std::string& bytes)
{
    if (bytes.size() < 4)
        return 0;
    uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: without it, a byte of 0x80 or
    // more would extend its sign and overwrite the higher bytes already gathered.
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return value;
}

std::string EthernetClient::Bundle(const std::string& tag, const std::string& payload)
{
    return tag + FourByteValue(static_cast<uint32_t>(payload.size())) + payload;
}

// ---- receiving -------------------------------------------------------------------

void EthernetClient::Incoming(const std::string& text)
{
    buffer_.Add(text, Now());
}

void EthernetClient::SetHeld(bool held)
{
    // The base records the new state first; the buffer's clock is restarted only on release,
    // before the next sweep can judge the frame's age.
    RemoteControlClient::SetHeld(held);
    // What it sent meanwhile waited with the host, not with the PC.
    if (!held)
        buffer_.Resume(Now());
}

void EthernetClient::SweepPackets()
{
    // A frame of a PC held back is not stale: its rest waits with the host.
    if (!Held())
        buffer_.DropStale(Now());
    if (const unsigned dropped = buffer_.TakeDropped(); dropped)
        Manager().logMessage("Client " + std::to_string(localPort()) + ": " + std::to_string(dropped)
                             + " malformed packet(s) dropped");
}

bool EthernetClient::Process()
{
    // Sweeping comes before the loop, so stale frames are dropped even in a pass that handles no
    // packet because output is full.
    SweepPackets();
    OSServices* os = Manager().OS();
    const uint32_t start = Now();
    std::string tag;
    std::string payload;
    // A PC whose replies wait unsent is not served on: what it sends next
    // waits with it, and once that is a backlog the network holds it back.
    // A pass ends after kPassMs, so that keys, the screen mirror and other
    // PCs get their turn between the requests of a burst, and at a stop
    // request.
    while (!OutputFull() && Now() - start < kPassMs && NextPacket(tag, payload)) {
        if (os)
            os->ThrowIfStopRequested();
        if (tag == "D") {
            if (HandleDPacket(payload))
                return true;
        } else if (tag == "R") {
            HandleRPacket(payload);
        } else if (tag == "X") {
            HandleXPacket(payload);
        }
    }
    return false;
}

bool EthernetClient::HandleDPacket(std::string& payload)
{
    // The payload is 4 bytes of sequence number, 4 of code, then the body. A payload under 4 bytes
    // gives sequence 0 and an empty code, so it is neither acted on nor acknowledged.
    const uint32_t sequence = UnsignedFromString(payload);
    const std::string code = payload.size() > 4 ? payload.substr(4, 4) : std::string();
    // Leaving here keeps an acknowledgement from being acknowledged in turn.
    if (code == "ACKN")
        return false;
    std::string body = payload.size() > 8 ? payload.substr(8) : std::string();
    if (code == "KEYS") {
        // Each key is two bytes, high byte first: 01 02 gives 258. The bound i + 1 leaves out an
        // odd last byte.
        for (size_t i = 0; i + 1 < body.size(); i += 2)
            put_key(static_cast<int16_t>((static_cast<uint8_t>(body[i]) << 8) | static_cast<uint8_t>(body[i + 1])));
        return true;
    }
    if (code == "CHAT") {
        if (Manager().Chat(localPort(), body) == 0)
            SendChat("Sorry - no one listening.");
    } else if (code == "COMI") {
        CommIn() += body;
    } else if (code == "FXTO") {
        HandleBackChannel(body);
    }
    // Runs after the handling, so a command's replies are sent before its acknowledgement. A
    // numbered packet with an unknown code is acknowledged too.
    if (sequence != 0)
        SendPacket(0, "ACKN", FourByteValue(sequence));
    return false;
}

// ---- sending -----------------------------------------------------------------------

void EthernetClient::_SendBytes(const std::string& bytes)
{
    net_sendclientmessage(localPort(), bytes);
}

void EthernetClient::SendPacket(uint32_t sequence, const char* code, const std::string& body)
{
    _SendBytes(Bundle("<D>", FourByteValue(sequence) + code + body));
}

bool EthernetClient::FX2Send(const std::string& text)
{
    SendPacket(0, "FXFR", text);
    return true;
}

bool EthernetClient::FX2Send(IOPath* path)
{
    // A null path still sends a packet, with an empty body.
    return FX2Send(path ? path->MakeString() : std::string());
}

void EthernetClient::SendText(const std::vector<char>& text, const std::vector<char>& attributes,
                              std::vector<char>& cursor)
{
    ++bundles_;
    // The level is written into the caller's own vector, at the fifth byte; a shorter cursor block
    // is sent unchanged.
    if (cursor.size() > 4)
        cursor[4] = static_cast<char>(level);
    std::string body = Bundle("T", std::string(text.begin(), text.end()));
    body += Bundle("A", std::string(attributes.begin(), attributes.end()));
    body += Bundle("R", std::string(cursor.begin(), cursor.end()));
    if (!CommOut().empty()) {
        body += Bundle("C", CommOut());
        // Cleared once copied into the bundle, or the next bundle would carry the same bytes
        // again.
        CommOut().clear();
    }
    SendPacket(bundles_, "BNDL", body);
}

void EthernetClient::SendGraph(const std::vector<char>& image)
{
    // Shares its counter with SendText, so text and graph bundles run in one number sequence.
    // Counting up before use makes the first number 1, since 0 marks an unnumbered packet.
    ++bundles_;
    std::string body = Bundle("G", std::string(image.begin(), image.end()));
    if (!CommOut().empty()) {
        body += Bundle("C", CommOut());
        CommOut().clear();
    }
    SendPacket(bundles_, "BNDL", body);
}

bool EthernetClient::SendChat(const std::string& text)
{
    SendPacket(0, "CHAT", text);
    return true;
}

void EthernetClient::SendSoftKeys(const std::string& text)
{
    SendPacket(0, "SOFT", text);
}

void EthernetClient::SendVariables(const std::string& values, const std::string&, int)
{
    // Only the values travel; the registry and the mode are ignored for this kind of client.
    SendPacket(0, "VARS", values);
}
