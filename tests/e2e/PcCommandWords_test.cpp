// Every PC command word on each transport, end to end: what each answers
// byte for byte, how its ID line is read and which packet queue it uses.
// Over TCP the test is a PC program on port 7300 (ExchangePeer); over the
// serial link a PC program on a pseudo-terminal while the instrument shows
// its terminal monitor, whose "Latest Cmd" line tells what it served.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "BlockTransferPeer.h"
#include "DriverSession.h"
#include "ExchangePeer.h"
#include "PseudoTerminal.h"

namespace {

// A reply as the tables write it: the file times (six numbers after a
// header's size, a catalog line's date and time) and the D/A report's
// seconds as <t>, a run of more than 16 equal bytes as <count x byte>, and
// other bytes that are neither printable nor line ends as <hex>.
std::string WordReplyShown(const std::string& bytes)
{
    std::string text = std::regex_replace(bytes, std::regex("(\"  [0-9]+ )( [0-9]+){6}"), "$1<t>");
    text = std::regex_replace(text, std::regex(" [0-9]{6} [0-9]{2}:[0-9]{2}:[0-9]{2}\n"), " <t>\n");
    if (text.find("\nD2ASTATUS\n") != std::string::npos)
        text = std::regex_replace(text, std::regex("(\n[0-9]+\t[-0-9.]+\t)[0-9]+"), "$1<t>");
    std::string shown;
    char hex[16];
    for (size_t at = 0; at < text.size();) {
        size_t run = 1;
        while (at + run < text.size() && text[at + run] == text[at])
            ++run;
        const auto c = static_cast<unsigned char>(text[at]);
        if (run > 16) {
            std::snprintf(hex, sizeof hex, "%02X", c);
            shown += "<" + std::to_string(run) + " x " + hex + ">";
            at += run;
            continue;
        }
        if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
            shown += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            shown += hex;
        }
        ++at;
    }
    return shown;
}

// The catalog and folder list of the device the cases start from (with the
// line recall's store, which the OS may write at any time).
const DriverSession::Files kWordFiles{
    {"/User/f.txt", std::string(5000, 'f')}, {"/User/sub/b.txt", "b"}, {"/dev/recall", ""}};

std::string Joined(const std::vector<std::string>& replies)
{
    std::string all;
    for (const auto& reply : replies)
        all += "[" + reply + "]\n";
    return all;
}

// ---- TCP ---------------------------------------------------------------------------

class PcWordsTcp : public ::testing::Test {
protected:
    // Answered by every state of the instrument the cases leave.
    static constexpr const char* kSync = "ID:SYNC\nA2DSTATUS\n";
    static constexpr const char* kSyncReply = "ID:SYNC\nA2DSTATUS\nA/D not defined";

    // The FXFR replies to the FXTO body, up to the next command's.
    std::vector<std::string> Ask(ExchangePeer& pc, const std::string& body, uint32_t sequence = 0)
    {
        pc.SendD(sequence, "FXTO", body);
        pc.SendD(0, "FXTO", kSync);
        std::vector<std::string> replies;
        for (;;) {
            ExchangePeer::Packet reply;
            if (!pc.NextWith("FXFR", reply)) {
                replies.push_back("<time-out>");
                return replies;
            }
            if (reply.body == kSyncReply)
                return replies;
            replies.push_back(WordReplyShown(reply.body));
        }
    }
};

// Each row: the FXTO body and the FXFR packets it is answered with. Words
// that only set state are followed by one whose answer shows it.
TEST_F(PcWordsTcp, EveryWordAnswersAsPinned)
{
    const int offset = ExchangePeer::FreeOffset();
    ASSERT_NE(offset, 0);
    DriverSession driver(kWordFiles, QStringList{"--port-offset", QString::number(offset)});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");
    ExchangePeer pc;
    ASSERT_TRUE(pc.Connect(7300 + offset));
    ExchangePeer comm;  // the serial comm path's traffic, where unknown words are reported
    ASSERT_TRUE(comm.Connect(7309 + offset));

    const std::string dirs = "\nDIRS\n\"/\"\n\"/dev\"\n\"/Flash\"\n\"/Sys\"\n\"/User\"\n\"/User/sub\"\n";
    const std::string files = "\nFiles\n\"/User\"\n \"f.txt\"   5000 <t>\n";
    const std::string first = "\nFILEFROMVell\n\"/User/f.txt\"  5000 <t> 1 4096\n<4096 x 66>";
    const std::string second = "\nFILEFROMVell\n\"/User/f.txt\"  5000 <t> 2 904\n<904 x 66>";
    const std::string end = "\nFILEFROMVell\n\"/User/f.txt\"  5000 <t> 0 0\n";
    std::string d2a = "\nD2ASTATUS\nPort\tValue\tTime\n";
    for (int channel = 0; channel < 20; ++channel)
        d2a += std::to_string(channel) + "\t0.0\t<t>\n";
    std::vector<std::string> graphs;
    for (int port = 0; port < 10; ++port)
        graphs.push_back("ID:G1\nGRAPH\n" + std::to_string(port) + " 240 64\n<1920 x 00>");
    const std::string upload = "CATCH\nFILETOVell\n\"/User/up.txt\" 3 2024 5 6 7 8 9 ";
    struct Row {
        std::string body;
        std::vector<std::string> replies;
    };
    const std::vector<Row> rows{
        // The ID line: given (exact case), or "ID:RMT"; any case of the
        // word; lines ended by LF, CR or CR LF.
        {"DIRS", {"ID:RMT" + dirs}},
        {"ID:X1\r\ndirs\r\n", {"ID:X1" + dirs}},
        {"ID:X2\rDiRs\r", {"ID:X2" + dirs}},
        {"ID:\nDIRS\n", {"ID:" + dirs}},
        {"id:X\nDIRS\n", {}},
        {"FILES\n/User\n", {"ID:RMT" + files}},
        {"ID:F\nfiles\n/User/sub\n", {"ID:F\nFiles\n\"/User/sub\"\n \"b.txt\"      1 <t>\n"}},
        {"FILES", {"ID:RMT\nFiles\n\"\"\n"}},
        {"A2DSTATUS", {"ID:RMT\nA2DSTATUS\nA/D not defined"}},
        {"ID:Q\nd2astatus\n", {"ID:Q" + d2a}},
        {"DIGSTATUS", {"ID:RMT\nDIGSTATUS\n0\t8\t0\n1\t8\t31\n2\t4\t15\n3\t4\t0\n4\t8\t0\n"}},
        // The queues: the fourth letter L the local one, else the remote.
        {"ID:L7\nFILEFROMVell\n/User/f.txt\n", {"ID:L7" + first}},
        {"NEXTPACKET", {}},
        {"ID:R\nNEXTPACKET\n", {}},
        {"ID:Lx\nnextpacket\n", {"ID:L7" + second}},
        {"ID:\nFILEFROMVELL\n/User/f.txt\n", {"ID:" + first}},
        {"ID:L\nNEXTPACKET\n", {"ID:L7" + end}},
        {"ID:L\nNEXTPACKET\n", {}},
        {"NEXTPACKET", {"ID:" + second}},
        {"ID:RMT\nNEXTPACKET\n", {"ID:" + end}},
        {"NEXTPACKET", {}},
        {"FILEFROMVell\n/User/none.txt\n", {"ID:RMT\nFILEFROMVell\n"}},
        {"FILEFROMVell", {"ID:RMT\nFILEFROMVell\n"}},
        // A file sent inline: a packet, then the end packet.
        {"ID:U\n" + upload + "1 3\nabc", {"ID:U\nNEXTPACKET\n"}},
        {"ID:U\n" + upload + "0 0\n", {"ID:U\nFiles\n\"/User\"\n \"f.txt\"   5000 <t>\n \"up.txt\"      3 <t>\n",
                                       "ID:U\nNEXTPACKET\n"}},
        // The level: CONTEXT answers above 2 only; VERSION keeps it in a
        // byte, a missing number is 0.
        {"CONTEXT", {}},
        {"VERSION\n3\n", {}},
        {"ID:C\ncontext\n", {"ID:C"}},
        {"VERSION\n 259\n", {}},
        {"CONTEXT", {"ID:RMT"}},
        {"VERSION", {}},
        {"CONTEXT", {}},
        {"VERSION\n2\n", {}},
        // VARS reads its two lines and changes nothing.
        {"VARS\nOPEN_USER&SYS\n0\n", {}},
        // GRAPHS: ON sends every port at once under its ID line, OFF and
        // other words send nothing.
        {"ID:G1\ngraphs\non\n", graphs},
        {"ID:G2\nGRAPHS\nmaybe\n", {}},
        {"GRAPHS\nOFF\n", {}},
        // The real-time graph words with no graph registered.
        {"RTGQUERY\n5\n", {"ID:RMT\nRTG_LIST\n"}},
        {"ID:T\nRTGQUERY\n", {"ID:T\nRTG_LIST\n"}},
        {"RTGZOOM\n5 30\n", {}},
        {"RTGCONFIG\n5   text\n", {}},
        // Unknown words answer nothing here (their report is below).
        {"NOSUCH\nDIRS\n", {}},
        {"ID:Z\nCATCHES\n", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Joined(Ask(pc, row.body)), Joined(row.replies)) << row.body;
    EXPECT_EQ(driver.fileSystem().read("User/up.txt"), "abc");

    // A numbered unknown word is still acknowledged.
    EXPECT_EQ(Joined(Ask(pc, "Whatever\n", 5)), "");
    bool acknowledged = false;
    for (const auto& packet : pc.skipped)
        acknowledged = acknowledged || (packet.code == "ACKN" && packet.body == ExchangePeer::U32(5));
    EXPECT_TRUE(acknowledged);
    EXPECT_EQ(comm.Drain(1500), "unknown backchannel:'id:X'unknown backchannel:'NOSUCH'"
                                "unknown backchannel:'CATCHES'unknown backchannel:'Whatever'");
}

// ---- the serial link -----------------------------------------------------------------

using WordClock = std::chrono::steady_clock;

class PcWordsSerial : public ::testing::Test {
protected:
    static constexpr const char* kSync = "ID:S\nA2DSTATUS\n";
    static constexpr const char* kSyncReply = "ID:S\nA2DSTATUS\nA/D not defined";

    // The instrument at its terminal monitor with the remote echo on.
    void Start()
    {
        ASSERT_TRUE(line.ok());
        driver = std::make_unique<DriverSession>(kWordFiles, QStringList{"--serial", QString::fromStdString(line.slaveName())});
        ASSERT_EQ(driver->startError(), "");
        ASSERT_EQ(driver->command("power on"), "OK");
        ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
        ASSERT_EQ(driver->command("type L"), "OK");
        ASSERT_EQ(driver->command("type X"), "OK");
        ASSERT_EQ(driver->command("wait-text 20000 KivTerm Monitor"), "OK");
    }

    // The next frame of the type within ms, others skipped; type 0 on
    // time-out.
    std::pair<char, std::string> NextOf(char type, int ms = 10000)
    {
        const auto start = WordClock::now();
        for (;;) {
            const int left = ms - int(std::chrono::duration_cast<std::chrono::milliseconds>(WordClock::now() - start).count());
            const int first = left > 0 ? line.readByte(left) : -1;
            if (first < 0)
                return {0, ""};
            const int lf = line.readByte(2000);
            const int high = line.readByte(2000);
            const int low = line.readByte(2000);
            if (lf != '\n' || high < 0 || low < 0)
                return {0, "<bad frame>"};
            std::string payload;
            for (int i = 0; i < high * 256 + low; ++i)
                payload += char(line.readByte(2000));
            if (first == type)
                return {char(first), payload};
        }
    }
    void Message(char type, const std::string& payload)
    {
        line.write(std::string{type, char(payload.size() >> 8), char(payload.size() & 0xFF)} + payload);
    }
    // The next byte of a block transfer inside X frames; -1 on time-out.
    int FxByte()
    {
        if (fx.empty()) {
            const auto frame = NextOf('X', 12000);
            if (frame.first != 'X')
                return -1;
            fx = frame.second;
        }
        const int b = static_cast<unsigned char>(fx.front());
        fx.erase(0, 1);
        return b;
    }
    // One block transfer from the instrument inside X frames; "<failed>"
    // when it broke off.
    std::string ReceiveTransfer()
    {
        return blockpeer::ReceiveFramed([this] { return FxByte(); },
                                        [this](char b) { Message('X', std::string(1, b)); });
    }
    // One block transfer to the instrument inside X messages: one packet
    // and the empty one.
    bool SendTransfer(const std::string& data)
    {
        Message('X', std::string(1, char(blockpeer::kEnq)));
        if (FxByte() != blockpeer::kAck)
            return false;
        for (const std::string& chunk : {data, std::string()}) {
            std::string packet{0, char(chunk.empty() ? 2 : 1), char((chunk.size() + 2) >> 8), char((chunk.size() + 2) & 0xFF)};
            packet += chunk;
            const uint16_t crc = blockpeer::Crc16(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
            Message('X', char(blockpeer::kGs) + packet + char(crc >> 8) + char(crc & 0xFF));
            if (FxByte() != 0)
                return false;
        }
        return true;
    }

    // What the Y message is answered with up to the next command's answer:
    // each transfer as its announcement letter, ":" and the data sent, or
    // "<" and the upload given, for a transfer to the instrument.
    std::vector<std::string> Ask(const std::string& command, const std::string& upload = {})
    {
        Message('Y', command);
        Message('Y', kSync);
        std::vector<std::string> replies;
        bool uploaded = upload.empty();
        for (;;) {
            const auto announced = NextOf('X');
            if (announced.first != 'X' || announced.second.size() != 1) {
                replies.push_back("<time-out>");
                return replies;
            }
            const std::string letter = WordReplyShown(announced.second);
            if (!uploaded) {
                uploaded = true;
                replies.push_back(letter + "<" + (SendTransfer(upload) ? upload : "<failed>"));
                continue;
            }
            const std::string data = ReceiveTransfer();
            if (data == kSyncReply)
                return replies;
            replies.push_back(letter + ":" + WordReplyShown(data));
        }
    }
    // Sends a command that answers nothing; true once the monitor shows it
    // served as "Latest Cmd: <served>".
    bool Served(const std::string& command, const std::string& served)
    {
        Message('Y', command);
        return driver->command("wait-text 10000 Latest Cmd: " + served) == "OK";
    }

    PseudoTerminal line;
    std::unique_ptr<DriverSession> driver;
    std::string fx;
};

// Each row: the Y message, the upload a CATCH sends, and the transfers it is
// answered with; then the words that answer nothing, each seen served on
// the monitor (a stray answer would show in the next row's).
TEST_F(PcWordsSerial, EveryWordAnswersAsPinned)
{
    Start();
    const std::string dirs = "\nDIRS\n\"/\"\n\"/dev\"\n\"/Flash\"\n\"/Sys\"\n\"/User\"\n\"/User/sub\"\n";
    const std::string first = "\nFILEFROMVell\n\"/User/f.txt\"  5000 <t> 1 4096\n<4096 x 66>";
    const std::string second = "\nFILEFROMVell\n\"/User/f.txt\"  5000 <t> 2 904\n<904 x 66>";
    const std::string end = "\nFILEFROMVell\n\"/User/f.txt\"  5000 <t> 0 0\n";
    std::string d2a = "\nD2ASTATUS\nPort\tValue\tTime\n";
    for (int channel = 0; channel < 20; ++channel)
        d2a += std::to_string(channel) + "\t0.0\t<t>\n";
    const std::string upload = "FILETOVell\n\"/User/up.txt\" 3 2024 5 6 7 8 9 ";
    struct Row {
        std::string command;
        std::string upload;
        std::vector<std::string> replies;
    };
    const std::vector<Row> rows{
        {"ID:R\nDIRS\n", "", {"R:ID:R" + dirs}},
        {"ID:Rest\ndirs\n", "", {"R:ID:Rest" + dirs}},
        {"ID:\nDiRs\n", "", {"<00>:ID:" + dirs}},
        {"ID:R\nFILES\n/User\n", "", {"R:ID:R\nFiles\n\"/User\"\n \"f.txt\"   5000 <t>\n"}},
        {"ID:R\nFILES\n\n", "", {"R:ID:R\nFiles\n\"\"\n"}},
        {"ID:A\nA2DSTATUS\n", "", {"A:ID:A\nA2DSTATUS\nA/D not defined"}},
        {"ID:R\nd2astatus\n", "", {"R:ID:R" + d2a}},
        {"ID:R\nDIGSTATUS\n", "", {"R:ID:R\nDIGSTATUS\n0\t8\t0\n1\t8\t31\n2\t4\t15\n3\t4\t0\n4\t8\t0\n"}},
        // The queues.
        {"ID:L\nfilefromvell\n/User/f.txt\n", "", {"L:ID:L" + first}},
        {"ID:R\nNEXTPACKET\n", "", {}},
        {"ID:Lx\nNEXTPACKET\n", "", {"L:ID:L" + second}},
        {"ID:\nFILEFROMVell\n/User/f.txt\n", "", {"<00>:ID:" + first}},
        {"ID:Q\nNEXTPACKET\n", "", {"Q:ID:" + second}},
        {"ID:L\nNEXTPACKET\n", "", {"L:ID:L" + end}},
        {"ID:L\nNEXTPACKET\n", "", {}},
        {"ID:R\nNEXTPACKET\n", "", {"R:ID:" + end}},
        {"ID:R\nFILEFROMVell\n/User/none.txt\n", "", {"R:ID:R\nFILEFROMVell\n"}},
        // A file from the PC: one block transfer per packet, announced by
        // the letter before the ID letter.
        {"ID:L\nCATCH\n", upload + "1 3\nabc", {"K<" + upload + "1 3\nabc", "L:ID:L\nNEXTPACKET\n"}},
        {"ID:L\ncatch\n", upload + "0 0\n",
         {"K<" + upload + "0 0\n", "L:ID:L\nFiles\n\"/User\"\n \"f.txt\"   5000 <t>\n \"up.txt\"      3 <t>\n",
          "L:ID:L\nNEXTPACKET\n"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Joined(Ask(row.command, row.upload)), Joined(row.replies)) << row.command;
    EXPECT_EQ(driver->fileSystem().read("User/up.txt"), "abc");

    // The abort letter L empties the local queue.
    Ask("ID:L\nFILEFROMVell\n/User/f.txt\n");
    Message('Z', "L");
    EXPECT_EQ(Joined(Ask("ID:L\nNEXTPACKET\n")), "");

    // Words that answer nothing here: those of TCP alone and unknown ones
    // are served as they stand, without their argument lines, which are
    // read as first lines and dropped; VARS takes its two lines.
    EXPECT_TRUE(Served("ID:G\ngraphs\non\n", "on - graphs"));
    EXPECT_TRUE(Served("ID:C\nCONTEXT\n", "ID:C - CONTEXT"));
    EXPECT_TRUE(Served("ID:T\nRTGQUERY\n5\n", "5 - RTGQUERY"));
    EXPECT_TRUE(Served("ID:T\nRTGZOOM\n5 30\n", "5 30 - RTGZOOM"));
    EXPECT_TRUE(Served("ID:T\nRTGCONFIG\n5 x\n", "5 x - RTGCONFIG"));
    EXPECT_TRUE(Served("ID:N\nNoSuch\n", "ID:N - NoSuch"));
    EXPECT_TRUE(Served("ID:V\nvars\nOPEN_USER&SYS\n1\n", "ID:V - vars"));
    EXPECT_TRUE(Served("hello\n", "hello - vars"));
    // A word ended by CR LF keeps the CR and matches nothing.
    EXPECT_EQ(Joined(Ask("ID:R\r\nDIRS\r\n")), "");
    EXPECT_EQ(Joined(Ask("ID:A\nA2DSTATUS\n")), "[A:ID:A\nA2DSTATUS\nA/D not defined]\n");

    // VERSION 3 raised the level the cursor record shows.
    EXPECT_TRUE(Served("ID:E\nVERSION\n3\n", "ID:E - VERSION"));
    std::pair<char, std::string> cursor;
    for (int i = 0; i < 10 && (cursor.second.size() != 6 || cursor.second[4] != 3); ++i)
        cursor = NextOf('R');
    ASSERT_EQ(cursor.second.size(), 6u);
    EXPECT_EQ(cursor.second[4], 3);
}

}  // namespace
