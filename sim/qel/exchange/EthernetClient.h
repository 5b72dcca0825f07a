#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/NewMessBuffer.h"
#include "exchange/RemoteControlClient.h"

// The remote-control client of one TCP connection on port 7300. What the
// PC sends is reassembled into packets (NewMessBuffer); its D packets carry
// keys, chat, serial input and back-channel commands, each acknowledged
// when the PC numbered it (keys never are). Everything the instrument sends
// is a D packet: numbered bundles of the screen mirror, soft keys,
// variables, chat, file-exchange replies and acknowledgements.
class EthernetClient : public RemoteControlClient {
public:
    EthernetClient(RemoteManager& manager, ClientType type, int id, const std::string& name);

    // Handles the packets received; true when keys came (the manager then
    // mirrors the screen at its next pass), leaving later packets queued.
    // While the PC's replies wait unsent (it does not read), no packet is
    // handled; a pass handles packets for kPassMs at most, and ends at a
    // stop request.
    bool Process() override;
    static constexpr uint32_t kPassMs = 5;
    // Packets wait that it would handle now: not while the PC does not read,
    // which leaves the idle its whole wait until the PC reads again.
    bool HasWork() const override { return buffer_.HasMessage() && !OutputFull(); }
    // Its serial input and the packets received that wait to be handled.
    size_t Backlog() const override { return _BaseClient::Backlog() + buffer_.QueuedBytes(); }
    void Incoming(const std::string& text) override;
    // Released, a frame it left incomplete is timed afresh.
    void SetHeld(bool held) override;
    void _SendBytes(const std::string& bytes) override;
    // One FXFR packet.
    bool FX2Send(const std::string& text) override;
    bool FX2Send(IOPath* path) override;
    // One BNDL packet each.
    void SendText(const std::vector<char>& text, const std::vector<char>& attributes,
                  std::vector<char>& cursor) override;
    void SendGraph(const std::vector<char>& image) override;
    bool SendChat(const std::string& text) override;
    void SendSoftKeys(const std::string& text) override;
    void SendVariables(const std::string& values, const std::string& registry, int mode) override;

    // True for keys.
    virtual bool HandleDPacket(std::string& payload);
    // Acted on only by the link to another instrument's server.
    virtual void HandleRPacket(std::string&) {}
    virtual void HandleXPacket(std::string&) {}

    // Whether the PC has left a packet unfinished, and since when (the
    // millisecond count); whether that packet declared a length longer than
    // any the exchange takes.
    bool UnfinishedSince(uint32_t& since) const { return buffer_.UnfinishedSince(since); }
    bool DeclaredTooLong() const { return buffer_.DeclaredTooLong(); }

    // Serves one back-channel command (the body of an FXTO packet).
    void HandleBackChannel(std::string& body);

    // tag, the payload's length (4 bytes, big-endian), the payload.
    static std::string Bundle(const std::string& tag, const std::string& payload);
    static std::string FourByteValue(uint32_t value);
    // The first 4 bytes, big-endian; 0 for a shorter string.
    static uint32_t UnsignedFromString(const std::string& bytes);

protected:
    // "<D>" with the sequence number, the code and the body.
    void SendPacket(uint32_t sequence, const char* code, const std::string& body);
    // Drops a packet left incomplete too long and logs the packets dropped
    // as malformed since the last call.
    void SweepPackets();
    // Takes the oldest complete packet received; false when none is.
    bool NextPacket(std::string& tag, std::string& payload) { return buffer_.NextMessage(tag, payload); }

private:
    NewMessBuffer buffer_;
    uint32_t bundles_ = 0;
};
