// A burst of requests from one PC and the user at the panel: the packet
// loop serves the PC a few milliseconds at a time, so that a key reaches
// the program and power off answers while the burst is still being served.

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "DriverSession.h"
#include "ExchangePeer.h"
#include "ProcessMemory.h"
#include "SocketFlood.h"

namespace {

// Power off answers within this, at any moment; a sanitizer build is
// allowed four times as long.
#ifdef VELL_TEST_SANITIZED
constexpr qint64 kPowerOffMs = 4000;
#else
constexpr qint64 kPowerOffMs = 1000;
#endif

// A PC that sends its whole burst at once and reads (and drops) every
// answer, from a thread of its own.
class BurstingPc {
public:
    BurstingPc(int hostPort, const std::string& burst) : fd_(vell::test::ConnectToLoopback(hostPort))
    {
        if (fd_ < 0)
            return;
        timeval timeout{0, 100 * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        reader_ = std::thread([this] {
            char buffer[65536];
            while (!stop_)
                if (::recv(fd_, buffer, sizeof buffer, 0) == 0)
                    break;
        });
        for (size_t at = 0; at < burst.size();) {
            const ssize_t wrote = ::send(fd_, burst.data() + at, burst.size() - at, MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            at += size_t(wrote);
        }
    }
    ~BurstingPc()
    {
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    BurstingPc(const BurstingPc&) = delete;
    BurstingPc& operator=(const BurstingPc&) = delete;

    bool Connected() const { return fd_ >= 0; }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

// Requests for the file list of a folder, about a megabyte of them.
std::string FilesBurst()
{
    const std::string request = ExchangePeer::DPacket(0, "FXTO", "FILES\n/User\n");
    std::string burst;
    while (burst.size() < (1u << 20))
        burst += request;
    return burst;
}

}  // namespace

TEST(RequestBursts, KeysAndPowerOffAreServedWhileABurstIs)
{
    const int offset = ExchangePeer::FreeOffset();
    // A folder of 500 files, whose list takes a while to build.
    DriverSession::Files files{{"/Sys/autost", ":FCT main { \"ready\\n\" PRINT LOOP GETKEY \"key %d\\n\" PRINT ENDLOOP }"}};
    for (int i = 0; i < 500; ++i)
        files.push_back({"/User/file" + std::to_string(i) + ".txt", "x"});
    DriverSession driver(files, {"--no-probe", "--port-offset", QString::number(offset)});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");
    ASSERT_EQ(driver.command("wait-text 20000 ready"), "OK");

    BurstingPc pc(7300 + offset, FilesBurst());
    ASSERT_TRUE(pc.Connected());
    // The burst is still being served: it takes many seconds.
    ASSERT_EQ(driver.command("sleep 300"), "OK");
    ASSERT_EQ(driver.command("key 65"), "OK");
    EXPECT_EQ(driver.command("wait-text 5000 key 65"), "OK");

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(driver.command("power off"), "OK");
    EXPECT_LT(clock.elapsed(), kPowerOffMs);
}
