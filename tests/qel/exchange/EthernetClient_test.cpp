// The TCP remote-control client on its own: what it answers to the PC's D
// packets and back-channel commands, and the packets it builds.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "ExchangeClientFixture.h"
#include "device/fs/HostFileSystem.h"
#include "graphics/rtg/RTGManager.h"

namespace {

class EthernetClientTest : public ExchangeClientFixture {};

std::string Bytes(size_t count, char seed)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += char(seed + i * 7);
    return bytes;
}

// Bytes that do not repeat within a file's packets.
std::string Varied(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return bytes;
}

}  // namespace

// Codes and their acknowledgement: keys never (and they end the poll), chat
// and the rest when numbered, an acknowledgement and a payload too short for
// a code (which matches nothing) as the table says.
TEST_F(EthernetClientTest, AcknowledgementsFollowTheCodeAndNumber)
{
    EXPECT_TRUE(client->Receive(7, "KEYS", std::string("\x12\x34\x00\x41\x7F", 5)));
    EXPECT_TRUE(client->Take().empty());

    EXPECT_FALSE(client->Receive(7, "CHAT", "hi"));
    auto sent = client->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, "CHAT");
    EXPECT_EQ(sent[0].body, "Sorry - no one listening.");
    EXPECT_EQ(sent[1].raw, std::string("\x3C\x44\x3E\x00\x00\x00\x0C\x00\x00\x00\x00\x41\x43\x4B\x4E\x00\x00\x00\x07", 19));

    EXPECT_FALSE(client->Receive(0, "COMI", "xy"));
    EXPECT_FALSE(client->Receive(5, "ACKN", ""));
    EXPECT_FALSE(client->Receive(6, "WHAT", "ever"));
    std::string shortPayload("\0\0\0\x09" "CH", 6);
    EXPECT_FALSE(client->HandleDPacket(shortPayload));
    sent = client->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, EthernetClient::FourByteValue(6));
    EXPECT_EQ(sent[1].body, EthernetClient::FourByteValue(9));

    std::deque<uint8_t> queue;
    EXPECT_TRUE(client->FromCommIn(queue));
    EXPECT_EQ(std::string(queue.begin(), queue.end()), "xy");
}

// Bundles are numbered from 1 whatever the mode; a text bundle holds T, A
// and R (the level in the cursor record's byte 4), then C with the comm
// output, which is emptied.
TEST_F(EthernetClientTest, BundlesAreNumberedAndCarryTheCommOutput)
{
    std::vector<char> text(320, 'x');
    std::vector<char> attributes(320, 0);
    std::vector<char> cursor{1, 5, 2, 3, 0, 0};
    client->SendText(text, attributes, cursor);
    auto sent = client->Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].raw.substr(0, 7), std::string("<D>\0\0\x02\x9D", 7));
    EXPECT_EQ(sent[0].sequence, 1u);
    EXPECT_EQ(sent[0].code, "BNDL");
    EXPECT_EQ(sent[0].body.substr(650), std::string("R\0\0\0\x06\x01\x05\x02\x03\x02\x00", 11));

    client->ForCommOut("ab");
    client->ForCommOut(uint8_t('c'));
    client->SendGraph(std::vector<char>(1920, 0));
    sent = client->Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sequence, 2u);
    EXPECT_EQ(sent[0].body.size(), 5u + 1920 + 5 + 3);
    EXPECT_EQ(sent[0].body.substr(1925), std::string("C\0\0\0\x03" "abc", 8));

    client->SendText(text, attributes, cursor);
    sent = client->Take();
    EXPECT_EQ(sent[0].sequence, 3u);
    EXPECT_EQ(sent[0].body.size(), 661u);  // no C: the output went with the last bundle
}

// The ID line: given, or "ID:RMT"; lines end at LF, CR or CR LF, and the
// command word has any case. Lists, status reports and the protocol level.
TEST_F(EthernetClientTest, BackChannelCommandsAndTheirReplies)
{
    fs.write("User/a.txt", "12345");
    fs.write("User/sub/b.txt", "x");
    EXPECT_EQ(client->Command("DIRS").rfind("ID:RMT\nDIRS\n\"/\"\n", 0), 0u);
    EXPECT_EQ(client->Command("ID:X1\r\ndirs\r\n").rfind("ID:X1\nDIRS\n\"/\"\n", 0), 0u);
    EXPECT_EQ(client->Command("ID:X2\rDiRs\r").rfind("ID:X2\nDIRS\n", 0), 0u);
    const std::string files = client->Command("FILES\n/User\n");
    EXPECT_TRUE(std::regex_match(files, std::regex("ID:RMT\nFiles\n\"/User\"\n \"a.txt\"      5 [0-9]{6} [0-9:]{8}\n")))
        << files;
    // The D/A and digital reports are the OS's keyword groups', installed
    // with its services: the D/A header and a line per channel, a line per
    // digital port.
    os->InstallServices();
    EXPECT_EQ(client->Command("A2DSTATUS"), "ID:RMT\nA2DSTATUS\nA/D not defined");
    const std::string d2a = client->Command("D2ASTATUS");
    EXPECT_EQ(d2a.rfind("ID:RMT\nD2ASTATUS\nPort\tValue\tTime\n0\t0.0\t", 0), 0u) << d2a;
    EXPECT_EQ(std::count(d2a.begin(), d2a.end(), '\n'), 23) << d2a;
    const std::string dig = client->Command("DIGSTATUS");
    EXPECT_TRUE(std::regex_match(dig, std::regex("ID:RMT\nDIGSTATUS\n(([0-4])\t[0-9]+\t[0-9]+\n){5}"))) << dig;

    // CONTEXT goes out only above level 2; VARS changes nothing.
    EXPECT_EQ(client->Command("CONTEXT"), "<none>");
    EXPECT_EQ(client->Command("VARS\nOPEN_USER&SYS\n0\n"), "<none>");
    EXPECT_TRUE(client->WantsVars());
    EXPECT_EQ(client->Command("VERSION\n 3\n"), "<none>");
    EXPECT_EQ(client->Level(), 3);
    EXPECT_EQ(client->Command("context"), "ID:RMT");  // no program runs: an empty context
    client->Command("VERSION\n259\n");
    EXPECT_EQ(client->Level(), 3);
    client->Command("VERSION");
    EXPECT_EQ(client->Level(), 0);
}

// GRAPHS ON sends every port's image headed by the request's ID line and
// turns the graph wish on; OFF turns it off; another word changes only the
// ID line of later graph messages.
TEST_F(EthernetClientTest, GraphRequests)
{
    std::string on = "ID:G\nGRAPHS\non\n";
    client->HandleBackChannel(on);
    const auto sent = client->Take();
    ASSERT_EQ(sent.size(), 10u);
    for (int port = 0; port < 10; ++port)
        EXPECT_EQ(sent[size_t(port)].body, "ID:G\nGRAPH\n" + std::to_string(port) + " 240 64\n" + std::string(1920, '\0'));
    EXPECT_TRUE(client->WantsGraphsNow());
    EXPECT_EQ(client->Command("ID:H\nGRAPHS\nmaybe\n"), "<none>");
    EXPECT_TRUE(client->WantsGraphsNow());
    client->SendThisGraph(3, std::vector<char>(2, 'i'));
    EXPECT_EQ(client->Reply(), "ID:H\nGRAPH\n3 240 64\nii");
    client->Command("GRAPHS\nOFF\n");
    EXPECT_FALSE(client->WantsGraphsNow());
}

// The real-time graph commands reach the graph registered under the number
// through the graph operations; an unregistered or unregistered-again
// number answers the bare list, zooms nothing and configures nothing, and a
// zoom without its two numbers does nothing.
TEST_F(EthernetClientTest, RealTimeGraphCommands)
{
    RemoteManager::GraphOperations& ops = RemoteManager::Graphs();
    std::vector<std::string> calls;
    ops.textForm = [](RTGManager*) { return std::string("graph text"); };
    ops.variablesForm = [](RTGManager*) { return std::string("{ a b }"); };
    ops.time = [&](RTGManager*, int span) { calls.push_back("time " + std::to_string(span)); };
    ops.setValue = [&](RTGManager*, const std::string& text) {
        calls.push_back("set " + text);
        return true;
    };
    auto* graph = reinterpret_cast<RTGManager*>(&calls);  // never read: only the operations see it

    EXPECT_EQ(client->Command("RTGQUERY\n5\n"), "ID:RMT\nRTG_LIST\n");
    exchange().registerRTG(5, graph);
    EXPECT_EQ(client->Command("RTGQUERY\n5\n"), "ID:RMT\nRTG_LIST\n5\tgraph text\n{ a b }\n");
    client->Command("RTGZOOM\n5 30\n");
    client->Command("RTGZOOM\n5\n");
    client->Command("RTGCONFIG\n5   new text  \n");
    EXPECT_EQ(calls, (std::vector<std::string>{"time 30", "set new text  "}));

    exchange().registerRTG(5, nullptr);
    EXPECT_EQ(client->Command("RTGQUERY\n5\n"), "ID:RMT\nRTG_LIST\n");
    client->Command("RTGZOOM\n5 30\n");
    EXPECT_FALSE(client->DoRTGConfig(5, "x"));
    EXPECT_EQ(calls.size(), 2u);
    ops = {};
}

// Without operations put in place, the commands reach a real graph bound to
// the port: its own text form, which configures it again unchanged; once
// it is gone the number has no graph.
TEST_F(EthernetClientTest, RealTimeGraphsBoundToAPort)
{
    std::string form;
    {
        RTGManager graph(os.get(), nullptr, "", "Flow", 'A', 3, 5);
        form = graph.SValue(true);
        EXPECT_EQ(client->Command("RTGQUERY\n3\n"), "ID:RMT\nRTG_LIST\n3\t" + form + "\n\n");
        EXPECT_TRUE(client->DoRTGConfig(3, form));
        EXPECT_EQ(graph.SValue(true), form);
        client->Command("RTGZOOM\n3 30\n");
    }
    EXPECT_EQ(client->Command("RTGQUERY\n3\n"), "ID:RMT\nRTG_LIST\n");
    EXPECT_FALSE(client->DoRTGConfig(3, form));
}

// Files to the PC: 10000 bytes in packets of 4096, 4096 and 1808 and the
// end packet, each sent when asked for from the queue its ID line selects;
// exactly 4096 bytes make one packet; an empty file only the end packet; a
// folder or a missing file the bare header. A new request drops what an
// earlier one left unsent.
TEST_F(EthernetClientTest, FilesGoToThePcInPackets)
{
    fs.write("User/big.dat", Bytes(10000, 'a'));
    fs.write("User/page.dat", Bytes(4096, 'b'));
    fs.write("User/empty.dat", "");
    const std::regex header("ID:L7\nFILEFROMVell\n\"/User/big.dat\"  10000 ( [0-9]+){6} ([0-9]+) ([0-9]+)\n");

    std::string content;
    std::vector<std::string> numbers;
    std::string reply = client->Command("ID:L7\nFILEFROMVell\n/User/big.dat\n");
    for (int i = 0; i < 4; ++i) {
        std::smatch m;
        const size_t end = reply.find('\n', reply.find("\"  10000"));
        const std::string head = reply.substr(0, end + 1);
        ASSERT_TRUE(std::regex_match(head, m, header)) << head;
        numbers.push_back(m[2].str() + " " + m[3].str());
        content += reply.substr(end + 1);
        EXPECT_EQ(client->Command("NEXTPACKET"), "<none>");  // the remote queue is empty
        reply = client->Command("ID:L7\nNEXTPACKET\n");
    }
    EXPECT_EQ(reply, "<none>");
    EXPECT_EQ(numbers, (std::vector<std::string>{"1 4096", "2 4096", "3 1808", "0 0"}));
    EXPECT_TRUE(content == Bytes(10000, 'a'));

    EXPECT_TRUE(
        std::regex_search(client->Command("FILEFROMVell\n/User/page.dat\n"), std::regex(" 1 4096\n")));
    EXPECT_TRUE(std::regex_search(client->Command("FILEFROMVell\n/User/empty.dat\n"), std::regex("\"  0 ( [0-9]+){6} 0 0\n$")));
    EXPECT_EQ(client->Command("NEXTPACKET"), "<none>");
    EXPECT_EQ(client->Command("FILEFROMVell\n/User\n"), "ID:RMT\nFILEFROMVell\n");
    EXPECT_EQ(client->Command("FILEFROMVell\n/User/none.dat\n"), "ID:RMT\nFILEFROMVell\n");

    client->Command("FILEFROMVell\n/User/big.dat\n");
    client->Command("FILEFROMVell\n/User/page.dat\n");
    EXPECT_TRUE(std::regex_search(client->Command("NEXTPACKET"), std::regex("page.dat.* 0 0\n$")));
}

// A file that changes while it goes to the PC: each packet is cut from the
// file as it was opened at the request, so a file replaced or removed
// meanwhile still gives its old bytes, a shortened one ends early with the
// end packet, and a grown one gives the size the header named. Never a byte
// that was not the file's.
TEST_F(EthernetClientTest, AFileChangedDuringItsDownloadGivesItsOldBytesOrEndsEarly)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& host)> change;
        size_t sent;  // the old bytes the PC receives, then the end packet
    };
    const size_t size = 100000;
    const Case cases[] = {
        {"replaced", [](const std::string& host) {
             QFile other(QString::fromStdString(host + ".new"));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write(std::string(3000, 'z').c_str(), 3000);
             other.close();
             ASSERT_EQ(std::rename((host + ".new").c_str(), host.c_str()), 0);
         }, size},
        {"removed", [](const std::string& host) { ASSERT_TRUE(QFile::remove(QString::fromStdString(host))); }, size},
        {"shortened", [](const std::string& host) { ASSERT_TRUE(QFile::resize(QString::fromStdString(host), 40000)); },
         40000},
        {"grown", [](const std::string& host) {
             QFile file(QString::fromStdString(host));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(std::string(5000, 'y').c_str(), 5000);
         }, size},
    };
    for (const Case& c : cases) {
        const std::string old = Varied(size, unsigned(c.name[0]));
        const std::string host = fs.write("User/moving.dat", old);
        std::string reply = client->Command("FILEFROMVell\n/User/moving.dat\n");
        c.change(host);
        const std::string head = "ID:RMT\nFILEFROMVell\n\"/User/moving.dat\"  100000 ";
        std::string content;
        std::string last;
        for (int packets = 0; packets < 40 && reply != "<none>"; ++packets) {
            ASSERT_EQ(reply.rfind(head, 0), 0u) << c.name << ": " << reply.substr(0, 80);
            const size_t end = reply.find('\n', head.size());
            ASSERT_NE(end, std::string::npos) << c.name;
            last = reply.substr(0, end + 1);
            content += reply.substr(end + 1);
            reply = client->Command("NEXTPACKET");
        }
        EXPECT_TRUE(std::regex_search(last, std::regex(" 0 0\n$"))) << c.name << ": " << last;
        EXPECT_EQ(content.size(), c.sent) << c.name;
        EXPECT_TRUE(content == old.substr(0, c.sent)) << c.name;
    }
}
