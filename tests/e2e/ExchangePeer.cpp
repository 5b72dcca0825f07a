/*
 * Builds and parses the exchange's packets over a blocking TCP socket. Received bytes gather in
 * pending_, from which Take cuts whole packets; Next refills it until one is complete, and
 * NextWith filters what Next returns. Drain empties the same buffer unparsed, so packets already
 * waiting there come out as plain bytes.
 */
#include "ExchangePeer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <unistd.h>

#include <algorithm>

int ExchangePeer::FreeOffset(int service)
{
    // The process id spreads the starting offsets of tests running in parallel over 21000 to
    // 49999. With 199 steps of 19 the offset reaches at most 53780, so 7309 + offset stays at or
    // below 61089, inside the 16-bit port range.
    for (int offset = 21000 + int(getpid() * 37 % 29000), tries = 0; tries < 200; ++tries, offset += 19) {
        QTcpServer a, b, c;
        if (a.listen(QHostAddress::LocalHost, quint16(7300 + offset))
            && b.listen(QHostAddress::LocalHost, quint16(7309 + offset))
            && (service == 0 || c.listen(QHostAddress::LocalHost, quint16(service + offset))))
            return offset;
    }
    return 0;
}

std::string ExchangePeer::U32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[size_t(i)] = char(value & 0xFF);
    return bytes;
}

std::string ExchangePeer::DPacket(uint32_t sequence, const std::string& code, const std::string& body)
{
    // The length counts sequence, code and body but not the tag: a 4-byte body gives 4 + 4 + 4 =
    // 12.
    const std::string payload = U32(sequence) + code + body;
    return "<D>" + U32(uint32_t(payload.size())) + payload;
}

std::map<char, std::string> ExchangePeer::SubBundles(const std::string& body)
{
    std::map<char, std::string> parts;
    size_t at = 0;
    while (at + 5 <= body.size()) {
        uint32_t length = 0;
        for (size_t i = 1; i <= 4; ++i)
            length = (length << 8) | uint8_t(body[at + i]);
        // Each part is a letter, a 4-byte length and its data. Parts of 320, 320 and 6 bytes take
        // 325 + 325 + 11 = 661. A repeated letter keeps the last part.
        parts[body[at]] = body.substr(at + 5, length);
        at += 5 + length;
    }
    return parts;
}

bool ExchangePeer::Connect(int port, int ms)
{
    QDeadlineTimer deadline(ms);
    do {
        socket_.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (socket_.waitForConnected(500))
            return true;
        // Drops the failed attempt so that the socket is unconnected before the next
        // connectToHost.
        socket_.abort();
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

void ExchangePeer::Send(const std::string& bytes)
{
    socket_.write(bytes.data(), qint64(bytes.size()));
    socket_.flush();
    socket_.waitForBytesWritten(1000);
}

bool ExchangePeer::Take(Packet& packet)
{
    const size_t open = pending_.find('<');
    if (open == std::string::npos)
        return false;
    const size_t close = pending_.find('>', open);
    if (close == std::string::npos || pending_.size() < close + 5)
        return false;
    uint32_t length = 0;
    for (size_t i = 1; i <= 4; ++i)
        length = (length << 8) | uint8_t(pending_[close + i]);
    // Nothing is removed until the whole payload is here, so a packet split over several reads is
    // parsed again from its start.
    if (pending_.size() < close + 5 + length)
        return false;
    packet = Packet();
    packet.tag = pending_.substr(open + 1, close - open - 1);
    const std::string payload = pending_.substr(close + 5, length);
    packet.raw = pending_.substr(open, close + 5 + length - open);
    // Erasing from 0 also discards any bytes that stood before the '<'.
    pending_.erase(0, close + 5 + length);
    if (payload.size() >= 4)
        for (size_t i = 0; i < 4; ++i)
            packet.sequence = (packet.sequence << 8) | uint8_t(payload[i]);
    packet.code = payload.size() > 4 ? payload.substr(4, 4) : std::string();
    packet.body = payload.size() > 8 ? payload.substr(8) : std::string();
    return true;
}

bool ExchangePeer::Next(Packet& packet, int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        if (Take(packet))
            return true;
        if (deadline.hasExpired())
            return false;
        if (socket_.bytesAvailable() == 0)
            socket_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
        pending_ += socket_.readAll().toStdString();
    }
}

bool ExchangePeer::NextWith(const std::string& code, Packet& packet, int ms)
{
    QDeadlineTimer deadline(ms);
    // With no time left Next still hands out packets already buffered, so those are searched
    // before giving up.
    while (Next(packet, int(std::max<qint64>(deadline.remainingTime(), 0)))) {
        if (packet.tag == "D" && packet.code == code)
            return true;
        skipped.push_back(packet);
    }
    return false;
}

std::string ExchangePeer::Drain(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        socket_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
        pending_ += socket_.readAll().toStdString();
    }
    std::string all;
    all.swap(pending_);
    return all;
}
