// The serial remote-control client, its frames read back from a client
// whose port output is kept, and its commands fed as the PC frames them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunFixture.h"
#include "device/KeyboardFunctions.h"
#include "exchange/SerialClient.h"

namespace {

class KeptSerialClient : public SerialClient {
public:
    explicit KeptSerialClient(RemoteManager& manager) : SerialClient(manager, -1) {}
    void _SendBytes(const std::string& bytes) override { sent += bytes; }
    bool FX2Send(const std::string& text) override
    {
        replies.push_back(std::string(1, IdLetter()) + ":" + text);
        return true;
    }

    // The frames sent since the last call, as "type:payload".
    std::vector<std::string> Frames()
    {
        std::vector<std::string> frames;
        size_t at = 0;
        while (at + 4 <= sent.size()) {
            EXPECT_EQ(sent[at + 1], '\n');
            const size_t length = (static_cast<uint8_t>(sent[at + 2]) << 8) | static_cast<uint8_t>(sent[at + 3]);
            frames.push_back(std::string(1, sent[at]) + ":" + sent.substr(at + 4, length));
            at += 4 + length;
        }
        EXPECT_EQ(at, sent.size());
        sent.clear();
        return frames;
    }
    // The PC's message of the type.
    void FromPc(char type, const std::string& payload)
    {
        Incoming(std::string{type, char(payload.size() >> 8), char(payload.size() & 0xFF)} + payload);
    }

    int32_t MsCount() const override { return now; }

    std::string sent;
    std::vector<std::string> replies;
    int32_t now = 0;
};

class SerialClientTest : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        text.assign(320, 'x');
        attributes.assign(320, '\0');
        cursor = {1, 5, 2, 3, 2, 0};
    }

    std::vector<char> text;
    std::vector<char> attributes;
    std::vector<char> cursor;
};

std::vector<int> TakeKeys()
{
    std::vector<int> keys;
    while (iskeyready())
        keys.push_back(static_cast<uint16_t>(get_key()));
    return keys;
}

}  // namespace

// At level 1 the text mirror is T, A and R with the level in the cursor
// record, then C when programs wrote to the port; soft keys are not sent.
// VERSION 3 raises the level, after which they are.
TEST_F(SerialClientTest, TextMirrorAndLevels)
{
    KeptSerialClient client(os->GetRemoteMgr());
    client.SendSoftKeys("keys");
    client.ForCommOut("to pc");
    client.SendText(text, attributes, cursor);
    const auto frames = client.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(client.sent, "");
    EXPECT_EQ(frames[0], "T:" + std::string(320, 'x'));
    EXPECT_EQ(frames[1], "A:" + std::string(320, '\0'));
    EXPECT_EQ(frames[2], std::string("R:\x01\x05\x02\x03\x01\x00", 8));
    EXPECT_EQ(frames[3], "C:to pc");
    client.SendText(text, attributes, cursor);
    EXPECT_EQ(client.Frames().size(), 3u);

    client.FromPc('Y', "ID:R\nVERSION\n  3\n");
    client.Process();
    EXPECT_EQ(client.Level(), 3);
    EXPECT_EQ(client.LatestCommand(), "VERSION");
    client.SendSoftKeys("keys");
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"S:keys"});
}

// Keys are delivered one per service, each ending the poll; serial data
// goes to the client's comm input; chat that nobody takes is answered.
TEST_F(SerialClientTest, KeysCommAndChat)
{
    KeptSerialClient client(os->GetRemoteMgr());
    client.FromPc('K', std::string("\x00\x41\x00\x42", 4));
    EXPECT_EQ(TakeKeys(), std::vector<int>{0x41});
    EXPECT_TRUE(client.Process());
    EXPECT_EQ(TakeKeys(), std::vector<int>{0x42});
    client.FromPc('C', "ab");
    client.FromPc('M', "anyone?\n");
    EXPECT_FALSE(client.Process());
    std::deque<uint8_t> queue;
    EXPECT_TRUE(client.FromCommIn(queue));
    EXPECT_EQ(std::string(queue.begin(), queue.end()), "ab");
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"M:Sorry - no one listening."});
}

// Commands: the ID line's fourth letter picks the packet queue ("L" the
// local one), any case of the word matches, a first line that is no ID
// line is dropped, an abort letter empties its queue, VARS switches the
// variables.
TEST_F(SerialClientTest, Commands)
{
    fs.write("User/f.txt", std::string(5000, 'f'));
    KeptSerialClient client(os->GetRemoteMgr());
    client.FromPc('Y', "ID:L\nfilefromvell\n/User/f.txt\n");
    client.Process();
    ASSERT_EQ(client.replies.size(), 1u);
    EXPECT_EQ(client.replies[0].substr(0, 24), "L:ID:L\nFILEFROMVell\n\"/Us");
    client.FromPc('Y', "ID:L\nNEXTPACKET\n");
    client.Process();
    EXPECT_EQ(client.replies.size(), 2u);
    client.FromPc('Z', "L");
    client.FromPc('Y', "ID:L\nNEXTPACKET\n");
    client.Process();
    EXPECT_EQ(client.replies.size(), 2u);

    client.FromPc('Y', "garbage\n");
    client.Process();
    EXPECT_EQ(client.LatestCommand(), "NEXTPACKET");
    EXPECT_FALSE(client.DoingFX());

    EXPECT_FALSE(client.WantsVariables());
    client.FromPc('Y', "ID:R\nVARS\nOPEN_USER&SYS\n1\n");
    client.Process();
    EXPECT_TRUE(client.WantsVariables());
    client.FromPc('Y', "ID:R\nVARS\nOther\n0\n");
    client.Process();
    EXPECT_TRUE(client.WantsVariables());
    client.FromPc('Y', "ID:R\nVARS\nOPEN_USER&SYS\n0\n");
    client.Process();
    EXPECT_FALSE(client.WantsVariables());
}

// "OPEN_USER&SYS" at level 2 waits and goes at most once a second, only
// when wanted, in place of that call's text mirror; other registries go at
// once.
TEST_F(SerialClientTest, Variables)
{
    KeptSerialClient client(os->GetRemoteMgr());
    client.SendVariables("R\t2\n", "R", 2);
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"V:R\t2\n"});
    client.SendVariables("open", "OPEN_USER&SYS", 2);
    client.SendText(text, attributes, cursor);
    EXPECT_EQ(client.Frames().size(), 3u);  // not wanted at level 1

    client.FromPc('Y', "ID:R\nVARS\nOPEN_USER&SYS\n1\n");
    client.Process();
    client.SendText(text, attributes, cursor);
    EXPECT_EQ(client.Frames().size(), 3u);  // within the clock's first second
    client.now = 1001;
    client.SendText(text, attributes, cursor);
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"V:open"});
    client.SendVariables("again", "OPEN_USER&SYS", 2);
    client.now = 2001;
    client.SendText(text, attributes, cursor);
    EXPECT_EQ(client.Frames().size(), 3u);  // within the second
    client.now = 2002;
    client.SendText(text, attributes, cursor);
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"V:again"});
}

// A payload longer than one frame holds goes as several frames of its type.
TEST_F(SerialClientTest, LongPayloadsAreSplit)
{
    KeptSerialClient client(os->GetRemoteMgr());
    const std::string chat(70000, 'c');
    client.SendChat(chat);
    const auto frames = client.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].size(), 2u + 65535);
    EXPECT_EQ(frames[1], "M:" + std::string(70000 - 65535, 'c'));
    client.SendChat("");
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"M:"});
}

// The graphics mirror goes at most once a second, with the programs'
// serial output after it; a key lets the next one go at once.
TEST_F(SerialClientTest, GraphsAtMostOnceASecond)
{
    KeptSerialClient client(os->GetRemoteMgr());
    const std::vector<char> image(1920, '\x55');
    client.now = 1500;
    client.ForCommOut("out");
    client.SendGraph(image);
    EXPECT_EQ(client.Frames(), (std::vector<std::string>{"G:" + std::string(1920, '\x55'), "C:out"}));
    client.now = 2500;
    client.SendGraph(image);
    EXPECT_TRUE(client.Frames().empty());
    client.FromPc('K', std::string("\x00\x0D", 2));
    client.SendGraph(image);
    EXPECT_EQ(client.Frames().size(), 1u);
    TakeKeys();
}
