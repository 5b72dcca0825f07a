// The PC exchange on the serial port, end to end: the driver bridges the
// simulated port to a pseudo-terminal, and the test is the PC program on
// its other side, written from the protocol.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string>

#include "BlockTransferPeer.h"
#include "DriverSession.h"
#include "PseudoTerminal.h"
#include "TestEnvironment.h"

namespace {

class LegacyExchange : public ::testing::Test {
protected:
    void Start(const QStringList& options = {})
    {
        ASSERT_TRUE(line.ok());
        driver = std::make_unique<DriverSession>(
            DriverSession::Files{{"/User/old.txt", "old\n"}},
            QStringList{"--serial", QString::fromStdString(line.slaveName())} + options);
        ASSERT_EQ(driver->startError(), "");
    }

    // One command or argument block to the instrument.
    void Send(const std::string& block)
    {
        const auto sent = blockpeer::Send(line, block, 0);
        ASSERT_TRUE(sent.done) << block << ": " << sent.failure;
    }
    // One reply block from the instrument.
    std::string Reply()
    {
        const auto received = blockpeer::Receive(line, 0, 20000);
        EXPECT_TRUE(received.done) << received.failure;
        return received.data;
    }

    // Escape while the mode waits for a command. (An Escape that comes while
    // the last reply's transfer finishes aborts that transfer instead.)
    void Leave()
    {
        driver->command("sleep 500");
        ASSERT_EQ(driver->command("type \\e"), "OK");
    }

    // The screen once it holds the text, or as it is after 20 s.
    std::string ScreenWith(const std::string& text)
    {
        std::string shown;
        for (int tries = 0; tries < 200; ++tries) {
            shown = driver->screen();
            if (shown.find(text) != std::string::npos)
                break;
            driver->command("sleep 100");
        }
        return shown;
    }

    PseudoTerminal line;
    std::unique_ptr<DriverSession> driver;
};

}  // namespace

// An ENQ while the instrument listens after power-on enters the mode: its
// status screen, the version, a file received with and without the
// line-end conversion (each answered "ok" twice), the file sent back, an
// unknown code shown on the display; Escape leaves.
TEST_F(LegacyExchange, EnteredByTheProbeAndServed)
{
    Start({"--probe"});
    ASSERT_EQ(driver->command("power on"), "OK");
    line.write("\x05");
    EXPECT_EQ(ScreenWith("<esc> to quit"),
              "File Exchange Mode\n9600 8 1 N\nWaiting to establish communications...\n<esc> to quit\n\n\n\n\n");

    Send("$M");
    EXPECT_EQ(Reply(), "2.00");

    Send("$A");
    Send("\"/User/crlf.txt\" 6 2024 1 2 3 4 5 0");
    EXPECT_EQ(Reply(), "ok");
    Send("a\r\nb\r\n");
    EXPECT_EQ(Reply(), "ok");
    EXPECT_EQ(driver->fileSystem().read("User/crlf.txt"), "a\r\nb\r\n");

    Send("$A");
    Send("\"/User/old.txt\" 6 2024 1 2 3 4 5 1");
    EXPECT_EQ(Reply(), "ok");
    Send("a\r\nb\r\n");
    EXPECT_EQ(Reply(), "ok");
    EXPECT_EQ(driver->fileSystem().read("User/old.txt"), "a\nb\n");

    Send("$B");
    Send("\"/User/crlf.txt\" 1");
    EXPECT_EQ(Reply(), "ok");
    EXPECT_EQ(Reply(), "a\r\nb\r\n");

    Send("$N");
    // The text wraps at the screen's last column.
    const std::string unknown = ScreenWith("Unknown '244e\n'");
    EXPECT_NE(unknown.find("Sending '/User/crlf.txt'...Unknown '244e\n'"), std::string::npos) << unknown;

    Leave();
    const std::string after = ScreenWith("Xchng");
    EXPECT_EQ(after.rfind("Editor Filer", 0), 0u) << after;
}

// The opening menu's X key enters the mode; a receive whose transfer is cut
// leaves the file as it was and answers with an error; a program sent is
// run.
TEST_F(LegacyExchange, EnteredFromTheMenu)
{
    Start();
    ASSERT_EQ(driver->command("power on"), "OK");
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    ASSERT_EQ(driver->command("type X"), "OK");
    ScreenWith("<esc> to quit");
    Send("$M");
    EXPECT_EQ(Reply(), "2.00");

    Send("$A");
    Send("\"/User/old.txt\" 6 2024 1 2 3 4 5 0");
    EXPECT_EQ(Reply(), "ok");
    // The content's transfer starts and is cut in its first packet: the
    // instrument gives up, and the file keeps what it held.
    line.write("\x05");
    EXPECT_EQ(line.readByte(5000), 0x06);
    line.write(std::string("\x1d\x00\x01\x00", 4));
    EXPECT_EQ(Reply(), "ERROR: Receive file failed");
    EXPECT_EQ(driver->fileSystem().read("User/old.txt"), "old\n");

    // A program sent with "$P" is built and run; the mode goes on after it.
    Send("$P");
    Send(":FCT main { \"\\nfrom the pc\\n\" PRINT }\n");
    EXPECT_NE(ScreenWith("from the pc").find("from the pc"), std::string::npos);
    Send("$M");
    EXPECT_EQ(Reply(), "2.00");

    Leave();
    const std::string after = ScreenWith("Xchng");
    EXPECT_EQ(after.rfind("Editor Filer", 0), 0u) << after;
}

// A refused upload answers with its reason as an error text, and the reason
// also reaches the driver's standard error: a file without a name, and a
// file whose place is a link leading out of the file system.
TEST_F(LegacyExchange, ARefusedFileAnswersWhy)
{
    vell::test::TempFolder outside;
    outside.write("away.txt", "outside");
    Start();
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.path() + "/away.txt"),
                            QString::fromStdString(driver->fileSystem().path() + "/User/away.txt")));
    ASSERT_EQ(driver->command("power on"), "OK");
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    ASSERT_EQ(driver->command("type X"), "OK");
    ScreenWith("<esc> to quit");

    Send("$A");
    Send("\"\" 6 2024 1 2 3 4 5 0");
    EXPECT_EQ(Reply(), "ERROR: Receive file failed: no file name");

    Send("$A");
    Send("\"/User/away.txt\" 4 2024 1 2 3 4 5 0");
    EXPECT_EQ(Reply(), "ok");
    Send("data");
    EXPECT_EQ(Reply(), "ERROR: Receive file failed: the file cannot be replaced");
    EXPECT_EQ(outside.read("away.txt"), "outside");

    const std::string said =
        "vellsim-headless: Upload of \"/User/away.txt\" failed: the file cannot be replaced\n";
    const std::string errors = driver->errorsWith(said);
    EXPECT_NE(errors.find("vellsim-headless: Upload of \"\" failed: no file name\n"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(said), std::string::npos) << errors;
    Leave();
}

// A PC that asks to rename or remove a volume is refused as for any failed
// request, and the volume stays; a folder below a volume is renamed.
TEST_F(LegacyExchange, AVolumeStaysWhateverThePcAsks)
{
    Start();
    const QString base = QString::fromStdString(driver->fileSystem().path());
    ASSERT_TRUE(QDir().mkpath(base + "/Flash") && QDir().mkpath(base + "/User/Data"));
    ASSERT_EQ(driver->command("power on"), "OK");
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    ASSERT_EQ(driver->command("type X"), "OK");
    ScreenWith("<esc> to quit");

    struct Request {
        const char* code;
        std::string body;
        const char* reply;
    };
    const Request requests[] = {
        {"$K", std::string("/Flash\0Card", 11), "ERROR: Rename failed"},
        {"$K", std::string("/User\0Home", 10), "ERROR: Rename failed"},
        {"$J", "/Flash", "ERROR: Remove directory failed"},
    };
    for (const Request& request : requests) {
        Send(request.code);
        Send(request.body);
        EXPECT_EQ(Reply(), request.reply) << request.code << " " << request.body;
    }
    Send("$K");
    Send(std::string("/User/Data\0Kept", 15));
    EXPECT_EQ(Reply(), "ok");
    EXPECT_TRUE(QFileInfo(base + "/Flash").isDir());
    EXPECT_TRUE(QFileInfo(base + "/User/Kept").isDir());
    EXPECT_FALSE(QFileInfo::exists(base + "/Card") || QFileInfo::exists(base + "/Home"));
    Leave();
}
