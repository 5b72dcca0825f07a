/*
 * Drives the RS-232 port of a thread object: its settings, the bytes going in and out, and the
 * bridge to a host serial port. Bytes from Incoming or from a bridged port wait in an input buffer
 * until get_rs232_in takes them; serialsendchar reports each byte to the window and, while
 * bridged, passes it on to the host. Reports and port traffic depend on the test's event loop, so
 * checks wait with waitFor, which turns it. A pseudo-terminal takes the place of the host port,
 * letting the tests see both the bytes and the terminal settings that arrive.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "device/link/CommFunctions.h"
#include "device/link/CommWorld.h"
#include "device/QelThread.h"

namespace {

// The condition is checked before the time, so one that already holds succeeds even with a limit
// of 0. It runs again on every round and may have effects of its own, such as collecting bytes.
bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        // Queued signals and port traffic are delivered here; a plain sleep would wait for reports
        // that could not arrive.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

// The serial world as the thread object holds it, with what it reports to
// the RS-232 window. The test's thread plays the GUI thread.
class SerialPort : public ::testing::Test {
protected:
    SerialPort()
    {
        world = thread.commWorld();
        // With window as the receiver, the handlers run in the test's thread even when the
        // language thread raises the signal, so the lists need no lock.
        QObject::connect(world, &CommWorld::newConfig, &window, [this](QString text) { configs.push_back(text); });
        QObject::connect(world, &CommWorld::sending, &window, [this](char c) { sent.push_back(c); });
        QObject::connect(world, &CommWorld::portMessage, &window, [this](QString text) { messages.push_back(text); });
    }

    std::string received()
    {
        std::string bytes;
        // The 16-bit type keeps the byte 0xFF, read as 255, apart from -1 for an empty buffer; a
        // char would end the loop at that byte.
        for (int16_t c; (c = get_rs232_in(1)) != -1;)
            bytes.push_back(char(c));
        return bytes;
    }

    qel_thread thread;
    CommWorld* world = nullptr;
    QObject window;
    std::vector<QString> configs;
    std::string sent;
    std::vector<QString> messages;
};

// A pseudo-terminal pair: the test holds the controlling side; the world
// bridges the terminal side by its path.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        // If any step here fails, name_ stays empty and ok() returns false.
        fd_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0)
            return;
        if (const char* name = ptsname(fd_))
            name_ = name;
        // Raw on this side too, so no byte is changed on the way.
        termios t{};
        if (tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
        // Without O_NONBLOCK a read with nothing waiting would block inside the condition of
        // waitFor, and its time limit would not be reached.
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0 && !name_.empty(); }
    // The terminal settings the bridged side has made (one set for the pair).
    termios settings() const
    {
        termios t{};
        tcgetattr(fd_, &t);
        return t;
    }
    speed_t speed() const
    {
        const termios t = settings();
        return cfgetospeed(&t);
    }
    const std::string& name() const { return name_; }

    // A short write counts as a failure; the rest is not sent later.
    bool write(const std::string& bytes) { return ::write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    // What arrived within ms, up to count bytes; turns the test's event loop
    // meanwhile, since the world writes from it.
    std::string read(size_t count, int ms)
    {
        std::string bytes;
        // The result of waitFor is dropped on purpose: on a timeout the caller gets what has come
        // so far. A read that expects nothing therefore takes its full time.
        waitFor(
            [&] {
                char buffer[256];
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                // Nothing waiting gives -1, which just leads to another round. One read can append
                // up to 256 bytes, so the result may be longer than count.
                if (n > 0)
                    bytes.append(buffer, size_t(n));
                return bytes.size() >= count;
            },
            ms);
        return bytes;
    }

private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace

TEST(CommConfig, TextFormsAndHostSettings)
{
    CommConfig c;
    EXPECT_EQ(c.Config(), "Baud= 9600, DataBits= 8, StopBits= 1, Parity= None, Handshaking= None");
    // A rate the host lacks keeps its number in the text but maps to 115200 for the host port.
    c.baud = 12345;
    EXPECT_EQ(c.Config(), "Baud= 12345, DataBits= 8, StopBits= 1, Parity= None, Handshaking= None");
    EXPECT_EQ(c.qextBaud(), 115200);

    const char* parities[] = {"None", "Even", "Odd", "Mark", "Space", "???"};
    // The last entry stands for a number outside the list: 5 has no name, yet still maps to space
    // parity.
    const QSerialPort::Parity hostParities[] = {QSerialPort::NoParity,   QSerialPort::EvenParity,
                                                QSerialPort::OddParity,  QSerialPort::MarkParity,
                                                QSerialPort::SpaceParity, QSerialPort::SpaceParity};
    for (int i = 0; i <= 5; ++i) {
        c.parity = i;
        EXPECT_EQ(c.ParityName(), parities[i]);
        EXPECT_EQ(c.qextParity(), hostParities[i]);
    }
    c.parity = -1;
    EXPECT_EQ(c.ParityName(), "???");

    const char* handshakes[] = {"None", "Hardware", "Software", "Hardware&Software", "???"};
    // Value 3 asks for both kinds, but a host port takes one flow control, and software is chosen.
    // The unnamed value 4 ends there too.
    const QSerialPort::FlowControl flows[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                              QSerialPort::SoftwareControl, QSerialPort::SoftwareControl,
                                              QSerialPort::SoftwareControl};
    for (int i = 0; i <= 4; ++i) {
        c.handshake = i;
        EXPECT_EQ(c.HandshakeName(), handshakes[i]);
        EXPECT_EQ(c.qextFlow(), flows[i]);
    }

    for (long baud : {300L, 1200L, 2400L, 4800L, 9600L, 19200L, 38400L, 57600L}) {
        c.baud = baud;
        EXPECT_EQ(c.qextBaud(), baud);
    }
    c.baud = 115200;
    EXPECT_EQ(c.qextBaud(), 115200);
    // Rates above 115200 come down to it as well.
    c.baud = 230400;
    EXPECT_EQ(c.qextBaud(), 115200);
    c.dataBits = 5;
    EXPECT_EQ(c.qextData(), QSerialPort::Data5);
    // Out-of-range values fall to the upper choice: 9 data bits become 8, and 3 stop bits become
    // 2.
    c.dataBits = 9;
    EXPECT_EQ(c.qextData(), QSerialPort::Data8);
    c.stopBits = 1;
    EXPECT_EQ(c.qextStop(), QSerialPort::OneStop);
    c.stopBits = 3;
    EXPECT_EQ(c.qextStop(), QSerialPort::TwoStop);
}

TEST_F(SerialPort, SettingsAreKeptAsGivenAndReported)
{
    EXPECT_EQ(rs232_config(1, 12345, 8, 1, 0, 0), 0);
    long baud = 0;
    int16_t data = 0, stop = 0, parity = 0, handshake = 0;
    get_rs232_cfg(7, &baud, &data, &stop, &parity, &handshake);   // every number is the one port
    EXPECT_EQ(baud, 12345);
    EXPECT_EQ(data, 8);
    EXPECT_EQ(stop, 1);
    // The settings can be read back at once, while the report to the window is waited for.
    ASSERT_TRUE(waitFor([this] { return !configs.empty(); }));
    EXPECT_EQ(configs.back(), "Baud= 12345, DataBits= 8, StopBits= 1, Parity= None, Handshaking= None");

    EXPECT_EQ(rs232_config(1, 9600, 8, 1, 0, 3), 0);
    // A null pointer skips that value, so a caller can ask for the handshake alone.
    get_rs232_cfg(1, nullptr, nullptr, nullptr, nullptr, &handshake);
    EXPECT_EQ(handshake, 3);
    ASSERT_TRUE(waitFor([this] { return configs.size() == 2; }));
    EXPECT_EQ(configs.back(), "Baud= 9600, DataBits= 8, StopBits= 1, Parity= None, Handshaking= Hardware&Software");

    // Nonsense is kept too: settings are never refused.
    EXPECT_EQ(rs232_config(1, -5, 99, 0, 7, 9), 0);
    get_rs232_cfg(1, &baud, &data, &stop, &parity, &handshake);
    EXPECT_EQ(baud, -5);
    EXPECT_EQ(parity, 7);
}

TEST_F(SerialPort, BytesFedInAreReadOldestFirst)
{
    EXPECT_EQ(iscomminempty(1), 1);
    EXPECT_EQ(get_rs232_in(1), -1);
    world->Incoming(QByteArray("AB"));
    // The highest byte must come back as 255 and not as -1, which would look like an empty buffer.
    world->Incoming(char(0xFF));
    EXPECT_EQ(iscomminempty(1), 0);
    EXPECT_EQ(get_rs232_in(1), 65);
    EXPECT_EQ(get_rs232_in(1), 66);
    EXPECT_EQ(get_rs232_in(1), 255);
    EXPECT_EQ(get_rs232_in(1), -1);

    // Sent bytes reach the window; the low byte only, as 0 to 255.
    EXPECT_EQ(serialsendchar(1, 0x1FF), 255);
    EXPECT_EQ(serialsendchar(1, 'x'), 'x');
    ASSERT_TRUE(waitFor([this] { return sent.size() == 2; }));
    // The escape ends before x, which is no hex digit, so the string has two bytes: 0xFF and x.
    EXPECT_EQ(sent, std::string("\xFFx"));

    EXPECT_EQ(NumSerialPorts(), 1);
    EXPECT_EQ(comm_Type(1), 3);
    EXPECT_EQ(iscommoutempty(1), 1);
    EXPECT_EQ(commoutqueuesize(1), 1000);
    EXPECT_EQ(comm_uartstatus(1), 0xFFFF);
    EXPECT_EQ(comm_linestatus(1), 0xFFFF);
}

TEST_F(SerialPort, ClosingWithoutABridgeOnlyReportsInactive)
{
    world->closePort();
    ASSERT_TRUE(waitFor([this] { return !messages.empty(); }));
    // Closing reports even when nothing was open, and does so exactly once.
    EXPECT_EQ(messages, std::vector<QString>{"Inactive"});
    EXPECT_FALSE(world->IsBridged());
}

TEST_F(SerialPort, AFailedOpenLeavesNoBridge)
{
    world->openPort("/dev/no-such-serial-port-here");
    ASSERT_TRUE(waitFor([this] { return !messages.empty(); }));
    EXPECT_TRUE(messages.back().startsWith("Cannot open port: ")) << messages.back().toStdString();
    // Some text must follow the prefix, so that the window can show a reason.
    EXPECT_GT(messages.back().size(), QString("Cannot open port: ").size());
    EXPECT_FALSE(world->IsBridged());
    serialsendchar(1, 'a');   // only reported to the window
    EXPECT_TRUE(waitFor([this] { return sent == "a"; }));
}

TEST_F(SerialPort, TheBridgeCarriesEveryByteBothWays)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    world->openPort(QString::fromStdString(pty.name()));
    ASSERT_TRUE(waitFor([this] { return !messages.empty(); }));
    ASSERT_EQ(messages.back(), "Active");
    ASSERT_TRUE(world->IsBridged());

    // All 256 values, because a terminal that is not raw would swallow or change some of them,
    // such as the flow control bytes 0x11 and 0x13 or the line ends.
    const std::string all = [] {
        std::string bytes;
        for (int i = 0; i < 256; ++i)
            bytes.push_back(char(i));
        return bytes;
    }();

    // From the host into the device's input buffer.
    ASSERT_TRUE(pty.write(all));
    std::string in;
    // The bytes may come in several pieces, so each round adds what has arrived; the comparison
    // below then checks order and content.
    EXPECT_TRUE(waitFor(
        [&] {
            in += received();
            return in.size() >= all.size();
        },
        3000));
    EXPECT_EQ(in, all);

    // From the device out to the host, from the language thread.
    std::atomic<bool> done{false};
    // The session runs in the language thread once powerOn starts it, so the bytes cross from
    // there to the port served by the test's thread.
    thread.setSession([&all, &done] {
        for (char c : all)
            serialsendchar(1, static_cast<unsigned char>(c));
        done = true;
    });
    ASSERT_TRUE(thread.powerOn());
    ASSERT_TRUE(waitFor([&done] { return done.load(); }));
    EXPECT_EQ(pty.read(all.size(), 3000), all);
    // The window hears of each byte through a queued signal, which may come
    // after the bytes reached the host.
    EXPECT_TRUE(waitFor([this, &all] { return sent.size() >= all.size(); }));
    EXPECT_EQ(sent, all);

    world->closePort();
    ASSERT_TRUE(waitFor([this] { return messages.back() == "Inactive"; }));
    EXPECT_FALSE(world->IsBridged());
    // With the bridge closed the byte is still accepted, but must not reach the host within 300
    // ms.
    serialsendchar(1, 'z');
    EXPECT_EQ(pty.read(1, 300), "");
}

TEST_F(SerialPort, ANewOpenClosesTheOldBridge)
{
    PseudoTerminal first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    world->openPort(QString::fromStdString(first.name()));
    ASSERT_TRUE(waitFor([this] { return !messages.empty(); }));
    ASSERT_EQ(messages.back(), "Active");
    world->openPort(QString::fromStdString(second.name()));
    // Replacing a bridge reports one more Active and no Inactive in between, so the second message
    // is already the new port's.
    ASSERT_TRUE(waitFor([this] { return messages.size() == 2; }));
    EXPECT_EQ(messages.back(), "Active");

    serialsendchar(1, 'q');
    EXPECT_EQ(second.read(1, 2000), "q");
    EXPECT_EQ(first.read(1, 300), "");
    // The write on the controlling side still succeeds after the world has let go of the terminal;
    // the bytes must just not turn up in the device's input.
    ASSERT_TRUE(first.write("old"));
    ASSERT_TRUE(second.write("new"));
    std::string in;
    EXPECT_TRUE(waitFor(
        [&] {
            in += received();
            return in.size() >= 3;
        },
        2000));
    // The wait above ends at three bytes. This pause and one more turn of the loop give stray
    // bytes from the first port time to show up before the comparison.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    in += received();
    EXPECT_EQ(in, "new");

    // A failed open after a good one ends the old bridge too.
    world->openPort("/dev/no-such-serial-port-here");
    // The old bridge ends without a message of its own: the third one is the failure.
    ASSERT_TRUE(waitFor([this] { return messages.size() == 3; }));
    EXPECT_TRUE(messages.back().startsWith("Cannot open port: "));
    EXPECT_FALSE(world->IsBridged());
}

TEST_F(SerialPort, SettingsFromTheLanguageThreadReachTheBridgedPort)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    world->openPort(QString::fromStdString(pty.name()));
    ASSERT_TRUE(waitFor([this] { return !messages.empty(); }));
    ASSERT_EQ(messages.back(), "Active");
    // The default rate is applied on opening, before any call to rs232_config.
    EXPECT_EQ(pty.speed(), speed_t(B9600));

    // Passes the turn between the threads: 1 means the first settings are made, 2 that the test
    // has checked them, 3 that the second ones are made. Without the wait for 2, the second call
    // could replace the first settings before they were seen.
    std::atomic<int> step{0};
    thread.setSession([&step] {
        rs232_config(1, 12345, 7, 2, 1, 0);
        step = 1;
        while (step != 2)
            HookOS(5);
        rs232_config(1, 19200, 8, 1, 0, 3);
        step = 3;
    });
    ASSERT_TRUE(thread.powerOn());
    // 12345 is no rate the host port has: it runs at 115200.
    ASSERT_TRUE(waitFor([&] { return step == 1 && pty.speed() == speed_t(B115200); }));
    // (A pseudo-terminal keeps 8 data bits and no parity whatever it is
    // asked; its stop bits and flow control show.)
    termios t = pty.settings();
    // Two stop bits set CSTOPB, and handshake 0 leaves IXON off; the second settings turn both
    // around.
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_iflag & IXON, 0u);
    step = 2;
    // Handshake 3: software flow control on the host port.
    ASSERT_TRUE(waitFor([&] { return step == 3 && pty.speed() == speed_t(B19200); }));
    t = pty.settings();
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t.c_iflag & IXON, 0u);
    // Handshake 3 names hardware as well, but the host port gets software flow control only, so
    // CRTSCTS stays clear.
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // One report for each call to rs232_config, in the order of the calls.
    ASSERT_TRUE(waitFor([this] { return configs.size() == 2; }));
    EXPECT_EQ(configs.back(), "Baud= 19200, DataBits= 8, StopBits= 1, Parity= None, Handshaking= Hardware&Software");
}
