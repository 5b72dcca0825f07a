#pragma once

#include <QTcpSocket>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A PC program on the instrument's TCP exchange, written from the protocol:
// packets "<tag>", a 4-byte big-endian length and the payload; D payloads
// hold a 4-byte sequence number, a four-letter code and the body.
class ExchangePeer {
public:
    struct Packet {
        std::string tag;
        uint32_t sequence = 0;
        std::string code;
        std::string body;
        std::string raw;  // the whole packet as it came
    };

    // A listening offset at which the exchange's two ports are free, and the
    // service port too when one is given.
    static int FreeOffset(int service = 0);
    // The bytes of a value, 4 big-endian.
    static std::string U32(uint32_t value);
    // A D packet as the PC sends it.
    static std::string DPacket(uint32_t sequence, const std::string& code, const std::string& body);
    // The sub-bundles of a BNDL body by letter.
    static std::map<char, std::string> SubBundles(const std::string& body);

    // Connects to the port (already offset); retries until ms passed.
    bool Connect(int port, int ms = 20000);
    // Takes over a connection a server of the test accepted (the peer then
    // plays the server's side).
    bool Adopt(qintptr descriptor) { return socket_.setSocketDescriptor(descriptor); }
    void Send(const std::string& bytes);
    void SendD(uint32_t sequence, const std::string& code, const std::string& body) { Send(DPacket(sequence, code, body)); }
    // The next packet within ms; false on time-out.
    bool Next(Packet& packet, int ms = 10000);
    // The next D packet with the code within ms, skipping others (which are
    // kept in skipped).
    bool NextWith(const std::string& code, Packet& packet, int ms = 10000);
    // The bytes that arrive within ms.
    std::string Drain(int ms);
    void Abort() { socket_.abort(); }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    std::vector<Packet> skipped;

private:
    // Takes one complete packet from the bytes received; false when none is
    // complete yet.
    bool Take(Packet& packet);

    QTcpSocket socket_;
    std::string pending_;
};
