#pragma once

// A peer that floods a loopback port with a stream of bytes, for the tests
// and benchmarks of back-pressure: it writes from a thread of its own with
// plain blocking sockets (nothing it sends waits in this process), so that
// how far it got shows how much the other side took in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace vell::test {

// A stream of bytes of every value that does not repeat for a long while.
class FloodPattern {
public:
    explicit FloodPattern(uint32_t seed) : state_(seed | 1u) {}
    void Fill(char* out, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
            out[i] = char(state_ >> 11);
        }
    }

private:
    uint32_t state_;
};

// A blocking socket connected to the loopback port, tried again while the
// port is not open yet (for 20 s at most, or until stop is set); -1 when it
// did not connect.
inline int ConnectToLoopback(int hostPort, const std::atomic<bool>* stop = nullptr)
{
    for (int tries = 0; tries < 400 && !(stop && *stop); ++tries) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(hostPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// Connects to the loopback port (retrying while it is not open yet), writes
// total bytes of the pattern, then closes its side. It never reads: what the
// other side sends it waits in the host's buffers and then with the sender.
class SocketFlood {
public:
    SocketFlood(int hostPort, uint32_t seed, uint64_t total)
    {
        thread_ = std::thread([this, hostPort, seed, total] {
            FloodPattern pattern(seed);
            Run(hostPort, {}, [&pattern](char* out, size_t count) { pattern.Fill(out, count); }, total);
        });
    }
    // The same with the prefix first and then the unit again and again (a
    // request a peer repeats), total bytes in all.
    SocketFlood(int hostPort, std::string prefix, std::string unit, uint64_t total)
    {
        thread_ = std::thread([this, hostPort, prefix = std::move(prefix), unit = std::move(unit), total] {
            size_t at = 0;
            Run(hostPort, prefix,
                [&unit, &at](char* out, size_t count) {
                    for (size_t i = 0; i < count; ++i, at = (at + 1) % unit.size())
                        out[i] = unit[at];
                },
                total);
        });
    }
    ~SocketFlood()
    {
        stop_ = true;
        thread_.join();
    }
    SocketFlood(const SocketFlood&) = delete;
    SocketFlood& operator=(const SocketFlood&) = delete;

    uint64_t Sent() const { return sent_.load(); }
    bool Connected() const { return connected_.load(); }
    bool Done() const { return done_.load(); }

    // Waits until everything is sent, or nothing more has gone for a second
    // (the other side takes no more); between(ms) passes the time, a sleep
    // by default. False when the peer never connected.
    bool WaitUntilHeldOrDone(const std::function<void(int ms)>& between = {})
    {
        uint64_t last = ~0ull;
        for (int quiet = 0, tries = 0; tries < 3000 && !Done() && quiet < 10; ++tries) {
            if (between)
                between(100);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const uint64_t now = Sent();
            quiet = now == last && Connected() ? quiet + 1 : 0;
            last = now;
        }
        return Connected();
    }

private:
    void Run(int hostPort, const std::string& prefix, const std::function<void(char*, size_t)>& fill, uint64_t total)
    {
        const int fd = ConnectToLoopback(hostPort, &stop_);
        if (fd < 0)
            return;
        // Blocking writes that give up now and then, so that the peer can
        // be ended.
        timeval timeout{0, 200 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        connected_ = true;
        std::string chunk = prefix;
        size_t at = 0;
        while (sent_ < total && !stop_) {
            if (at == chunk.size()) {
                chunk.resize(64 * 1024);
                fill(chunk.data(), chunk.size());
                at = 0;
            }
            const size_t count = size_t(std::min<uint64_t>(chunk.size() - at, total - sent_));
            const ssize_t wrote = ::send(fd, chunk.data() + at, count, MSG_NOSIGNAL);
            if (wrote > 0) {
                at += size_t(wrote);
                sent_ += uint64_t(wrote);
            } else if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                break;
            }
        }
        done_ = sent_ == total;
        ::close(fd);
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> done_{false};
    std::atomic<uint64_t> sent_{0};
};

// A peer that connects to the loopback port (retrying while it is not open
// yet) and then neither reads nor writes until it is destroyed.
class SilentPeer {
public:
    explicit SilentPeer(int hostPort) : fd_(ConnectToLoopback(hostPort)) {}
    ~SilentPeer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    bool Connected() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether the file holds exactly the first count bytes of the pattern; why
// says what differs.
inline bool HoldsFloodPattern(const std::string& path, uint32_t seed, uint64_t count, std::string& why)
{
    std::ifstream file(path, std::ios::binary);
    FloodPattern pattern(seed);
    std::string expected(64 * 1024, '\0');
    std::string got(expected.size(), '\0');
    uint64_t at = 0;
    for (;;) {
        file.read(got.data(), std::streamsize(got.size()));
        const size_t read = size_t(file.gcount());
        if (read == 0)
            break;
        pattern.Fill(expected.data(), read);
        for (size_t i = 0; i < read; ++i)
            if (got[i] != expected[i]) {
                why = "byte " + std::to_string(at + i) + " is " + std::to_string(uint8_t(got[i])) + ", not "
                      + std::to_string(uint8_t(expected[i]));
                return false;
            }
        at += read;
    }
    why = "the file holds " + std::to_string(at) + " bytes of " + std::to_string(count);
    return at == count;
}

}  // namespace vell::test
