#include <gtest/gtest.h>

#include <string>

#include "ProgramFixture.h"
#include "exchange/RemoteManager.h"
#include "exchange/CommPath.h"
#include "exchange/NetPath.h"

namespace {

// The paths under an OS object, whose exchange manager holds the network
// paths' registrations.
class LinkPaths : public ProgramFixture {
protected:
    RemoteManager& exchange() { return os->GetRemoteMgr(); }

    static std::string ReadAll(IOPath& path)
    {
        std::string text;
        for (short c; (c = path.GetChar()) >= 0;)
            text += static_cast<char>(c);
        return text;
    }
};

}  // namespace

TEST_F(LinkPaths, ANetworkPathReadsWhatArrivedInOrder)
{
    NetPath path(&exchange(), 0, 7400);
    EXPECT_TRUE(path.IsEmpty());
    path.Incoming("ab");
    path.Incoming(std::string("cd\xff", 3));
    EXPECT_EQ(path.BytesReady(), 5);
    EXPECT_EQ(path.GetFill(), 5u);
    EXPECT_EQ(ReadAll(path), std::string("abcd\xff", 5));
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.GetError(), peNothingToRead);

    path.Incoming("xy");
    path.Reset();
    EXPECT_TRUE(path.IsEmpty());
}

// Text a client sends reaches, in the order they were opened, the paths of
// its service that are bound to it or to every client; nothing else.
TEST_F(LinkPaths, ClientTextGoesToThePathsBoundToItsServiceAndClient)
{
    NetPath anyClient(&exchange(), 0, 7400);
    NetPath clientThree(&exchange(), 3, 7400);
    NetPath clientFour(&exchange(), 4, 7400);
    NetPath otherService(&exchange(), 0, 7401);
    exchange().SendToNetPaths(3, 7400, "a");
    exchange().SendToNetPaths(4, 7400, "b");
    exchange().SendToNetPaths(5, 7402, "c");
    EXPECT_EQ(ReadAll(anyClient), "ab");
    EXPECT_EQ(ReadAll(clientThree), "a");
    EXPECT_EQ(ReadAll(clientFour), "b");
    EXPECT_EQ(ReadAll(otherService), "");
    EXPECT_EQ(clientThree.localPort(), 3);
}

TEST_F(LinkPaths, ADestroyedNetworkPathIsNoLongerReached)
{
    auto path = std::make_unique<NetPath>(&exchange(), 0, 7400);
    NetPath stays(&exchange(), 0, 7400);
    path.reset();
    exchange().SendToNetPaths(1, 7400, "z");   // must not touch the path gone
    EXPECT_EQ(ReadAll(stays), "z");
}

TEST_F(LinkPaths, ASerialPathOpensOnlyOnAnExistingPort)
{
    for (const int port : {0, 2, -1}) {
        CommPath path(&exchange(), port, 10, 10);
        EXPECT_FALSE(path.IsValid()) << port;
        EXPECT_EQ(path.AddChar('a'), -1) << port;
        EXPECT_EQ(path.GetChar(), -1) << port;
    }
    CommPath path(&exchange(), 1, 10, 10);
    EXPECT_TRUE(path.IsValid());
    EXPECT_EQ(path.Type(), ptSerial);
    std::string letters;
    path.GetConvertIn(letters);
    EXPECT_EQ(letters, "E");
    // Nothing received: nothing to read, and it says so at once.
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.BytesReady(), 0);
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.GetError(), peNothingToRead);
}

TEST_F(LinkPaths, AnOSHasItsSerialPathOnPort1)
{
    IOPath* comm = os->GetCommPath();
    ASSERT_NE(comm, nullptr);
    EXPECT_TRUE(comm->IsValid());
    EXPECT_EQ(static_cast<CommPath*>(comm)->Port(), 1);
}
