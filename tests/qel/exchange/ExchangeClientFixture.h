#pragma once

// A TCP remote-control client whose packets are kept instead of sent, over
// the device file system of RunFixture, and the serial remote-control
// client's place in the manager taken by a client that keeps what it is
// given, so that the manager's sends can be read back.
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "exchange/EthernetClient.h"
#include "exchange/RemoteManager.h"

// One D packet as the instrument sent it.
struct SentPacket {
    uint32_t sequence = 0;
    std::string code;
    std::string body;
    std::string raw;
};

class KeptEthernetClient : public EthernetClient {
public:
    explicit KeptEthernetClient(RemoteManager& manager, int id = 4)
        : EthernetClient(manager, kEthernet, id, "unknown")
    {
    }

    void _SendBytes(const std::string& bytes) override { sent += bytes; }

    // The packets sent since the last call.
    std::vector<SentPacket> Take()
    {
        std::vector<SentPacket> packets;
        size_t at = 0;
        while (at + 7 <= sent.size() && sent.compare(at, 3, "<D>") == 0) {
            const uint32_t length = UnsignedFromString(sent.substr(at + 3, 4));
            SentPacket packet;
            packet.raw = sent.substr(at, 7 + length);
            const std::string payload = packet.raw.substr(7);
            packet.sequence = UnsignedFromString(payload);
            packet.code = payload.substr(4, 4);
            packet.body = payload.substr(8);
            packets.push_back(packet);
            at += 7 + length;
        }
        sent.erase(0, at);
        return packets;
    }
    // The body of the one FXFR packet sent since the last call; "" when
    // none or more were sent.
    std::string Reply()
    {
        const auto packets = Take();
        return packets.size() == 1 && packets[0].code == "FXFR" ? packets[0].body : std::string("<none>");
    }
    // The FXTO body as the PC sends it: handled, its reply returned.
    std::string Command(const std::string& body)
    {
        std::string copy = body;
        HandleBackChannel(copy);
        return Reply();
    }
    // Sends a D packet as the PC would; the handler's result.
    bool Receive(uint32_t sequence, const std::string& code, const std::string& body)
    {
        std::string payload = FourByteValue(sequence) + code + body;
        return HandleDPacket(payload);
    }

    bool WantsGraphsNow() const { return WantsGraphs(); }

    std::string sent;
};

// What the manager gives a remote-control client, kept as text.
class KeptRemoteClient : public RemoteControlClient {
public:
    explicit KeptRemoteClient(RemoteManager& manager) : RemoteControlClient(manager, kSerial, -1, "kept") {}
    bool Process() override { return processed ? processed() : false; }
    void Incoming(const std::string&) override {}
    void _SendBytes(const std::string&) override {}
    bool FX2Send(const std::string& text) override
    {
        log.push_back("FX " + text);
        return true;
    }
    bool FX2Send(IOPath*) override { return true; }
    void SendText(const std::vector<char>&, const std::vector<char>&, std::vector<char>&) override { log.push_back("TEXT"); }
    void SendGraph(const std::vector<char>&) override { log.push_back("GRAPH"); }
    bool SendChat(const std::string& text) override
    {
        log.push_back("CHAT " + text);
        return true;
    }
    void SendSoftKeys(const std::string& text) override { log.push_back("SOFT " + text); }
    void SendVariables(const std::string& values, const std::string& registry, int mode) override
    {
        log.push_back("VARS " + registry + " " + std::to_string(mode) + " " + values);
    }
    void SetLevel(uint8_t value) { level = value; }

    std::vector<std::string> log;
    std::function<bool()> processed;
};

class ExchangeClientFixture : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        client = std::make_unique<KeptEthernetClient>(exchange());
        RemoteManager::Kinds().makeSerial = [this](RemoteManager& manager) {
            auto made = std::make_unique<KeptRemoteClient>(manager);
            kept = made.get();
            return made;
        };
    }
    void TearDown() override
    {
        RemoteManager::Kinds().makeSerial = nullptr;
        client.reset();
        RunFixture::TearDown();
    }

    RemoteManager& exchange() { return os->GetRemoteMgr(); }

    // Made with the OS, on its exchange.
    std::unique_ptr<KeptEthernetClient> client;
    KeptRemoteClient* kept = nullptr;  // made by EnableEcho
};
