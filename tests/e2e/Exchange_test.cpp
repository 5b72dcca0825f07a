// The PC exchange over TCP, end to end: the driver's exchange ports listen
// on loopback (moved by a port offset), and the test is the PC program,
// written from the protocol (ExchangePeer).

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "DriverSession.h"
#include "ExchangePeer.h"
#include "ProcessMemory.h"

namespace {

using Packet = ExchangePeer::Packet;

// Bytes of every value in a pattern that does not repeat within a packet.
std::string TestBytes(size_t count, unsigned seed)
{
    std::string bytes;
    unsigned state = seed;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char((state >> 16) & 0xFF);
    }
    return bytes;
}

// The 8 rows of a 40-column text plane, trailing blanks removed, each with a
// line end (the form DriverSession::screen gives).
std::string Rows(const std::string& plane)
{
    std::string rows;
    for (size_t row = 0; row < 8; ++row) {
        std::string text = plane.substr(row * 40, 40);
        for (char& c : text)
            if (c == '\0')
                c = ' ';
        const auto last = text.find_last_not_of(' ');
        rows += (last == std::string::npos ? std::string() : text.substr(0, last + 1)) + "\n";
    }
    return rows;
}

class TcpExchange : public ::testing::Test {
protected:
    void Start(DriverSession::Files files)
    {
        offset = ExchangePeer::FreeOffset();
        ASSERT_NE(offset, 0);
        driver = std::make_unique<DriverSession>(files, QStringList{"--port-offset", QString::number(offset)});
        ASSERT_EQ(driver->startError(), "");
        ASSERT_EQ(driver->command("power on"), "OK");
    }

    // A PC program connected to the remote-control port, past the soft keys
    // it is welcomed with.
    void Connect(ExchangePeer& pc)
    {
        ASSERT_TRUE(pc.Connect(7300 + offset));
        Packet soft;
        ASSERT_TRUE(pc.NextWith("SOFT", soft));
        EXPECT_EQ(soft.sequence, 0u);
    }

    // The FXFR answer to a back-channel command.
    Packet Ask(ExchangePeer& pc, const std::string& command, int ms = 10000)
    {
        pc.SendD(0, "FXTO", command);
        Packet reply;
        EXPECT_TRUE(pc.NextWith("FXFR", reply, ms)) << command;
        return reply;
    }

    // The screen once it begins with the text, or as it is after 20 s.
    std::string ScreenBeginningWith(const std::string& text)
    {
        std::string shown;
        for (int tries = 0; tries < 200; ++tries) {
            shown = driver->screen();
            if (shown.rfind(text, 0) == 0)
                break;
            driver->command("sleep 100");
        }
        return shown;
    }

    int offset = 0;
    std::unique_ptr<DriverSession> driver;
};

}  // namespace

// A new client is welcomed with the soft keys, then gets the text screen as
// numbered bundles: T, A and R sub-bundles of 320, 320 and 6 bytes, the text
// as the LCD shows it and the cursor record with host version 3 and level 2.
// Keys it sends reach the program at once, in order, unacknowledged, and
// drive the opening menu once the program has ended.
TEST_F(TcpExchange, BundlesMirrorTheScreenAndKeysDriveTheInstrument)
{
    Start({{"/Sys/autost", ":FCT main { \"Mirror me\\n\" PRINT GETKEY GETKEY \"%x %x\\n\" PRINT GETKEY DROP }"}});
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    ExchangePeer pc;
    Connect(pc);

    Packet first;
    ASSERT_TRUE(pc.NextWith("BNDL", first));
    EXPECT_EQ(first.raw.substr(0, 7), std::string("<D>\x00\x00\x02\x9D", 7));
    EXPECT_EQ(first.sequence, 1u);
    const auto parts = ExchangePeer::SubBundles(first.body);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts.at('T').size(), 320u);
    EXPECT_EQ(parts.at('A').size(), 320u);
    ASSERT_EQ(parts.at('R').size(), 6u);
    EXPECT_EQ(Rows(parts.at('T')), driver->screen());
    EXPECT_EQ(parts.at('R')[3], 3);
    EXPECT_EQ(parts.at('R')[4], 2);
    EXPECT_EQ(parts.at('R')[5], 0);
    Packet second;
    ASSERT_TRUE(pc.NextWith("BNDL", second));
    EXPECT_EQ(second.sequence, 2u);

    // Keys numbered 7, then a chat numbered 8: the first acknowledgement is
    // the chat's.
    pc.SendD(7, "KEYS", std::string("\x12\x34\x00\x41", 4));
    pc.SendD(8, "CHAT", "anyone?");
    Packet ack;
    ASSERT_TRUE(pc.NextWith("ACKN", ack));
    EXPECT_EQ(ack.body, std::string("\0\0\0\x08", 4));
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    EXPECT_EQ(driver->screen().substr(0, 20), "Mirror me\n41 1234\n\n\n");

    pc.SendD(0, "KEYS", std::string("\x00\x0D\x00\x45", 4));  // end the program, then E(dit)
    EXPECT_EQ(ScreenBeginningWith("Edit what file: ").substr(0, 16), "Edit what file: ");
}

// A chat numbered 7 is answered after it was handled by exactly one
// acknowledgement packet; numbered 0 it is not. Nobody else listening gets
// the sorry text; with a second client, that one gets "(id) text" and the
// sender nothing of its own.
TEST_F(TcpExchange, ChatIsAcknowledgedAndRelayed)
{
    Start({});
    ExchangePeer a;
    Connect(a);
    a.SendD(7, "CHAT", "hello?");
    Packet sorry;
    ASSERT_TRUE(a.NextWith("CHAT", sorry));
    EXPECT_EQ(sorry.body, "Sorry - no one listening.");
    Packet ack;
    ASSERT_TRUE(a.NextWith("ACKN", ack));
    EXPECT_EQ(ack.raw, std::string("\x3C\x44\x3E\x00\x00\x00\x0C\x00\x00\x00\x00\x41\x43\x4B\x4E\x00\x00\x00\x07", 19));

    ExchangePeer b;
    Connect(b);
    a.SendD(0, "CHAT", "hi b");
    Packet relayed;
    ASSERT_TRUE(b.NextWith("CHAT", relayed));
    EXPECT_TRUE(std::regex_match(relayed.body, std::regex("\\([0-9]+\\) hi b"))) << relayed.body;
    const std::string rest = a.Drain(1500);
    EXPECT_EQ(rest.find("ACKN"), std::string::npos);
    EXPECT_EQ(rest.find("CHAT"), std::string::npos);
}

// The back channel's file commands: the folder list, a 10000-byte file in
// packets of 4096, 4096 and 1808 bytes and the end packet, each further one
// asked for by NEXTPACKET; a file sent in three CATCH packets into a folder
// that does not exist yet, each answered NEXTPACKET, arrives byte-exact and
// is listed; GRAPHS ON sends the ten ports' images at once.
TEST_F(TcpExchange, FilesAndGraphsOverTheBackChannel)
{
    const std::string big = TestBytes(10000, 7);
    Start({{"/User/big.dat", big}});
    ExchangePeer pc;
    Connect(pc);

    const Packet dirs = Ask(pc, "DIRS");
    EXPECT_EQ(dirs.body.rfind("ID:RMT\nDIRS\n\"/\"\n", 0), 0u) << dirs.body;
    EXPECT_NE(dirs.body.find("\"/User\"\n"), std::string::npos);

    // The header: the quoted name, the size, the local time of the file as
    // six numbers, then the packet number and length.
    const std::regex header("ID:RMT\nFILEFROMVell\n\"/User/big\\.dat\"  10000  [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+"
                            " ([0-9]+) ([0-9]+)\n");
    std::string received;
    std::vector<std::string> lengths;
    Packet packet = Ask(pc, "FILEFROMVell\n/User/big.dat\n");
    for (int n = 1; n <= 5; ++n) {
        std::smatch m;
        const std::string& body = packet.body;
        const size_t line = body.find('\n', body.find('\n', body.find('\n') + 1) + 1);
        ASSERT_NE(line, std::string::npos);
        const std::string head = body.substr(0, line + 1);
        ASSERT_TRUE(std::regex_match(head, m, header)) << head;
        lengths.push_back(m[1].str() + " " + m[2].str());
        received += body.substr(line + 1);
        if (m[1] == "0")
            break;
        packet = Ask(pc, "NEXTPACKET\n");
    }
    EXPECT_EQ(lengths, (std::vector<std::string>{"1 4096", "2 4096", "3 1808", "0 0"}));
    EXPECT_TRUE(received == big);

    // Upload: three packets, then the end packet.
    const std::string up = TestBytes(9000, 11);
    const std::string head = "CATCH\nFILETOVell\n\"/User/new/up.dat\" 9000 2024 5 6 7 8 9 ";
    const std::vector<std::pair<size_t, size_t>> pieces{{0, 4096}, {4096, 4096}, {8192, 808}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto [from, count] = pieces[i];
        const Packet answer = Ask(pc, head + std::to_string(i + 1) + " " + std::to_string(count) + "\n" + up.substr(from, count));
        EXPECT_EQ(answer.body, "ID:RMT\nNEXTPACKET\n");
    }
    const Packet list = Ask(pc, head + "0 0\n");
    EXPECT_EQ(list.body.rfind("ID:RMT\nFiles\n\"/User/new\"\n \"up.dat\"   9000 ", 0), 0u) << list.body;
    Packet next;
    ASSERT_TRUE(pc.NextWith("FXFR", next));
    EXPECT_EQ(next.body, "ID:RMT\nNEXTPACKET\n");
    EXPECT_TRUE(driver->fileSystem().read("User/new/up.dat") == up);

    pc.SendD(0, "FXTO", "ID:G1\ngraphs\non\n");
    for (int port = 0; port < 10; ++port) {
        Packet graph;
        ASSERT_TRUE(pc.NextWith("FXFR", graph));
        const std::string title = "ID:G1\nGRAPH\n" + std::to_string(port) + " 240 64\n";
        EXPECT_EQ(graph.body.substr(0, title.size()), title);
        EXPECT_EQ(graph.body.size(), title.size() + 1920);
    }
}

// The status requests carry the instrument's reports: the D/A header and
// each channel's value and seconds since it was set; per digital port its
// pin count and levels; and the running program's A/D set-up: nothing
// before it has one, a line per binding once one is prepared (also while a
// program it runs waits, which has no A/D set-up of its own), the header
// alone once its groups are defined again (which drops their bindings), and
// "A/D not defined" once no program runs.
TEST_F(TcpExchange, StatusRequestsCarryTheReports)
{
    Start({{"/User/child", ":FCT main { \"child\\n\" PRINT GETKEY DROP }"},
           {"/Sys/autost", R"(:FLOAT v 2.5
:FLOAT w[4] {0}
:PTR s s
:FCT main {
  1234.5 5 AOSET
  5 15 0 DIOSETPORT 1 0x0407 DIOSET
  "no set-up\n" PRINT GETKEY DROP
  AIOPEN DROP &s PTRSET
  3 0 1 0.25 0 s AIGDEF DROP
  3 0 1 0.25 1 s AIGDEF DROP
  &v 0 0 0 5 s AICDEF DROP
  w 0 0 1 7 s AICDEF DROP
  s AIPREP "prepared %d\n" PRINT GETKEY DROP
  "/User/child" RUN
  3 0 1 0.25 0 s AIGDEF DROP
  3 0 1 0.25 1 s AIGDEF DROP
  "unbound\n" PRINT GETKEY DROP
}
)"}});
    ASSERT_EQ(driver->command("wait-text 20000 no set-up"), "OK");
    ExchangePeer pc;
    Connect(pc);

    std::string d2a = "ID:RMT\nD2ASTATUS\nPort\tValue\tTime\n";
    for (int ch = 0; ch < 20; ++ch)
        d2a += std::to_string(ch) + (ch == 5 ? "\t1234\\.5" : "\t0\\.0") + "\t[0-9]+\n";
    const std::string d2aReply = Ask(pc, "D2ASTATUS").body;
    EXPECT_TRUE(std::regex_match(d2aReply, std::regex(d2a))) << d2aReply;
    EXPECT_EQ(Ask(pc, "ID:Q\ndigstatus\n").body, "ID:Q\nDIGSTATUS\n0\t8\t5\n1\t8\t31\n2\t4\t15\n3\t4\t0\n4\t8\t128\n");

    EXPECT_EQ(Ask(pc, "A2DSTATUS").body, "ID:RMT\nA2DSTATUS\n");
    ASSERT_EQ(driver->command("key 13"), "OK");
    ASSERT_EQ(driver->command("wait-text 10000 prepared 0"), "OK");
    const std::string bound = "ID:RMT\nA2DSTATUS\nChannel\tGroup\tValue\n5\t0\t2.5\n7\t1\t0.0\n";
    EXPECT_EQ(Ask(pc, "A2DSTATUS").body, bound);
    ASSERT_EQ(driver->command("key 13"), "OK");
    ASSERT_EQ(driver->command("wait-text 10000 child"), "OK");
    EXPECT_EQ(Ask(pc, "A2DSTATUS").body, bound);
    ASSERT_EQ(driver->command("key 13"), "OK");
    ASSERT_EQ(driver->command("wait-text 10000 unbound"), "OK");
    EXPECT_EQ(Ask(pc, "A2DSTATUS").body, "ID:RMT\nA2DSTATUS\nChannel\tGroup\tValue\n");
    ASSERT_EQ(driver->command("key 13"), "OK");
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    EXPECT_EQ(Ask(pc, "A2DSTATUS").body, "ID:RMT\nA2DSTATUS\nA/D not defined");
}

// What a program writes to its serial port reaches a client on 7309 as it
// is and a client on 7300 in the C sub-bundle of its next bundle; what the
// 7309 client sends, and a 7300 client's COMI packet, the program reads from
// its serial port.
TEST_F(TcpExchange, SerialDataReachesCommOnlyAndRemoteClients)
{
    Start({{"/Sys/autost", R"(:FCT main {
  LOOP 7309 NTCLIENTS 7300 NTCLIENTS AND BREAKIF 20 SLEEP ENDLOOP
  "to pc\n" COMM PRINT
  LOOP COMM ISEMPTY NOT BREAKIF 1 TIDLE ENDLOOP
  1 TIDLE
  "read: " PRINT
  LOOP COMM ISEMPTY BREAKIF COMM GETCH "%c" PRINT ENDLOOP
  "|\n" PRINT
  GETKEY DROP
}
)"}});
    ExchangePeer remote;
    Connect(remote);
    ExchangePeer serial;
    ASSERT_TRUE(serial.Connect(7309 + offset));
    EXPECT_EQ(serial.Drain(1500), "to pc\r\n");

    bool sawComm = false;
    for (int i = 0; i < 10 && !sawComm; ++i) {
        Packet bundle;
        ASSERT_TRUE(remote.NextWith("BNDL", bundle));
        const auto parts = ExchangePeer::SubBundles(bundle.body);
        if (parts.count('C')) {
            EXPECT_EQ(parts.at('C'), "to pc\r\n");
            sawComm = true;
        }
    }
    EXPECT_TRUE(sawComm);

    serial.Send("ab");
    remote.SendD(3, "COMI", "cd");
    // In one pass the clients' input joins the queue in the order of their
    // connection ids.
    const std::string read = ScreenBeginningWith("read: ").substr(0, 12);
    EXPECT_TRUE(read == "read: abcd|\n" || read == "read: cdab|\n") << read;
}

// A program publishes a registry: at level 2 every TCP client gets its name
// and level, then id, name and value of each entry in id order (a Double 0.1
// formatted "%.10f" shows its single-precision value); freeing it tells the
// PC with level 0.
TEST_F(TcpExchange, ProgramsPublishVariables)
{
    Start({{"/Sys/autost", R"(:DOUBLE temp 0.1
:INT flow 42
:PTR reg reg
:FCT main {
  0 "Leaf" RMTNEW &reg PTRSET
  "%d" "Flow" 2 &flow reg RMTADD
  "%.10f" "Temp" 1 &temp reg RMTADD
  LOOP 7300 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  2 reg RMTSIGNAL
  1 reg RMTSIGNAL
  reg RMTFREE
  GETKEY DROP
}
)"}});
    ExchangePeer pc;
    Connect(pc);
    Packet vars;
    ASSERT_TRUE(pc.NextWith("VARS", vars));
    EXPECT_EQ(vars.sequence, 0u);
    EXPECT_EQ(vars.body, "Leaf\t2\n1\tTemp\t0.1000000015\n2\tFlow\t42\n");
    ASSERT_TRUE(pc.NextWith("VARS", vars));
    EXPECT_EQ(vars.body, "Leaf\t1\n1\tTemp\n2\tFlow\n");
    ASSERT_TRUE(pc.NextWith("VARS", vars));
    EXPECT_EQ(vars.body, "Leaf\t0\n");
}

// Garbage, a frame declaring more than the largest message and a frame cut
// short cost the link nothing but themselves: the oversized frame is dropped
// at once, the cut one once nothing came for three seconds. A connection
// that goes in the middle of an upload leaves the file as it was and no
// partial file; the instrument runs on and serves the next client.
TEST_F(TcpExchange, GarbageAndCutTransfersLeaveTheInstrumentRunning)
{
    Start({{"/User/keep.txt", "good content\n"}});
    ExchangePeer pc;
    Connect(pc);
    std::string garbage = TestBytes(5000, 3);
    for (char& c : garbage)
        if (c == '<')
            c = '>';
    pc.Send(garbage);
    pc.Send("<D>" + ExchangePeer::U32(0x7FFFFFF0) + "CHAT");
    pc.SendD(9, "CHAT", "after the oversized frame");
    Packet ack;
    ASSERT_TRUE(pc.NextWith("ACKN", ack));
    EXPECT_EQ(ack.body, ExchangePeer::U32(9));

    pc.Send("<D>" + ExchangePeer::U32(100) + "cut short");
    pc.SendD(10, "CHAT", "swallowed by the cut frame");
    // Past the three seconds with room for a busy machine: the instrument
    // times the silence from when it took the cut frame in.
    driver->command("sleep 4500");
    pc.SendD(11, "CHAT", "after the time-out");
    ASSERT_TRUE(pc.NextWith("ACKN", ack));
    EXPECT_EQ(ack.body, ExchangePeer::U32(11));

    const Packet answer = Ask(pc, "CATCH\nFILETOVell\n\"/User/keep.txt\" 10000 2024 1 2 3 4 5 1 4096\n"
                                  + TestBytes(4096, 5));
    EXPECT_EQ(answer.body, "ID:RMT\nNEXTPACKET\n");
    // The PC's work file beside the file goes with it.
    const QDir user(QString::fromStdString(driver->fileSystem().path() + "/User"));
    const auto partials = [&user] { return user.entryList({"keep.txt?*"}, QDir::Files | QDir::Hidden); };
    EXPECT_EQ(partials().size(), 1);
    pc.Abort();
    QDeadlineTimer deadline(20000);
    while (!partials().isEmpty() && !deadline.hasExpired())
        driver->command("sleep 50");
    EXPECT_TRUE(partials().isEmpty());
    EXPECT_EQ(driver->fileSystem().read("User/keep.txt"), "good content\n");

    ExchangePeer next;
    Connect(next);
    Packet bundle;
    ASSERT_TRUE(next.NextWith("BNDL", bundle));
    EXPECT_EQ(bundle.sequence, 1u);
    EXPECT_NE(driver->screen(), "");
}

// A 200 MB file goes out packet by packet as the PCs ask: two PCs fetching
// it at once each get their first packet without waiting for the other or
// for the file to be read, and then their packets in turn; a key pressed
// meanwhile reaches the program at once, and the instrument's memory does
// not grow with the file.
TEST_F(TcpExchange, ALargeFileGoesOutAsItIsAskedFor)
{
    Start({{"/Sys/autost", ":FCT main { \"ready\\n\" PRINT LOOP GETKEY \"key %d\\n\" PRINT ENDLOOP }"}});
    ASSERT_EQ(driver->command("wait-text 20000 ready"), "OK");
    const qint64 size = 200LL << 20;
    {
        QFile huge(QString::fromStdString(driver->fileSystem().path() + "/User/huge.dat"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("start", 5);
        ASSERT_TRUE(huge.resize(size));  // the rest takes no room on the disk
    }
    const long before = vell::test::ProcessStatusKb(driver->processId(), "VmRSS");
    ExchangePeer first;
    ExchangePeer second;
    Connect(first);
    Connect(second);

    // The number and length of a packet of the file, after its size and
    // the six time fields.
    const std::regex header("ID:RMT\nFILEFROMVell\n\"/User/huge\\.dat\"  " + std::to_string(size)
                            + " ( [0-9]+){6} ([0-9]+) ([0-9]+)\n");
    const auto numberAndLength = [&](const Packet& packet) {
        std::smatch m;
        const std::string head = packet.body.substr(0, packet.body.find('\n', packet.body.find("huge")) + 1);
        return std::regex_match(head, m, header) ? m[2].str() + " " + m[3].str() : "<" + head + ">";
    };
    EXPECT_EQ(numberAndLength(Ask(first, "FILEFROMVell\n/User/huge.dat\n")), "1 4096");
    EXPECT_EQ(numberAndLength(Ask(second, "FILEFROMVell\n/User/huge.dat\n")), "1 4096");
    ASSERT_EQ(driver->command("key 65"), "OK");
    EXPECT_EQ(driver->command("wait-text 10000 key 65"), "OK");
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(numberAndLength(Ask(second, "NEXTPACKET\n")), std::to_string(n) + " 4096");
        EXPECT_EQ(numberAndLength(Ask(first, "NEXTPACKET\n")), std::to_string(n) + " 4096");
    }
    if (vell::test::kMemoryFiguresHold) {
        EXPECT_LT(vell::test::ProcessStatusKb(driver->processId(), "VmHWM") - before, 64 * 1024);
    }
}

// A download's frames on the wire, from the first packet to the end packet,
// are byte for byte those the instrument has always sent (their SHA-256 was
// taken from the build that read the whole file before its first packet).
// The file's six time fields, which depend on the host's time zone, are the
// same in every packet and stand as "<t>" in the digest.
TEST_F(TcpExchange, ADownloadsBytesOnTheWireAreAsTheyWere)
{
    struct Download {
        size_t size;
        const char* sha256;
    };
    const Download downloads[] = {
        {10000, "07579a6bdf3612c8dd2a67a39f2b11d16d78e54fa4336bf5d2a72e4c4843db1d"},
        {20u << 20, "344cf58193c7ec527af3e3c147ac0ce1621047ed1f942e0938d1ff75e7587407"},
    };
    Start({});
    ExchangePeer pc;
    Connect(pc);
    const std::regex head("ID:RMT\nFILEFROMVell\n\"/User/wire\\.dat\"  ([0-9]+) (( [0-9]+){6}) ([0-9]+) ([0-9]+)\n");
    for (const Download& d : downloads) {
        driver->fileSystem().write("User/wire.dat", TestBytes(d.size, unsigned(d.size)));
        QCryptographicHash digest(QCryptographicHash::Sha256);
        std::string time;
        size_t packets = 0;
        for (Packet packet = Ask(pc, "FILEFROMVell\n/User/wire.dat\n", 120000);; packet = Ask(pc, "NEXTPACKET\n")) {
            ++packets;
            ASSERT_EQ(packet.raw, ExchangePeer::DPacket(0, "FXFR", packet.body)) << d.size << " #" << packets;
            std::smatch m;
            const size_t line = packet.body.find('\n', packet.body.find("wire.dat"));
            const std::string first = packet.body.substr(0, line + 1);
            ASSERT_TRUE(std::regex_match(first, m, head)) << d.size << " #" << packets << ": " << first;
            ASSERT_EQ(m[1], std::to_string(d.size));
            if (time.empty())
                time = m[2];
            ASSERT_EQ(m[2], time) << d.size << " #" << packets;
            std::string body = packet.body;
            body.replace(size_t(m.position(2)), time.size(), "<t>");
            const std::string frame = ExchangePeer::DPacket(0, "FXFR", body);
            digest.addData(QByteArrayView(frame.data(), qsizetype(frame.size())));
            if (m[4] == "0" || packets > d.size / 4096 + 1)
                break;
        }
        EXPECT_EQ(packets, (d.size + 4095) / 4096 + 1) << d.size;
        EXPECT_EQ(digest.result().toHex().toStdString(), d.sha256) << d.size;
    }
}

// A second simulator finds the remote-control port taken: it runs without
// that server and says so on its standard error, naming the port.
TEST(TcpExchangePorts, ATakenPortIsReportedOnStandardError)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    const int held = holder.serverPort();
    DriverSession driver({}, QStringList{"--port-offset", QString::number(held - 7300)});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");
    const std::string said = "vellsim-headless: No PC exchange on port 7300 (host port "
                             + std::to_string(held) + "): the port is in use or not allowed\n";
    const std::string errors = driver.errorsWith(said);
    EXPECT_NE(errors.find(said), std::string::npos) << errors;
}
