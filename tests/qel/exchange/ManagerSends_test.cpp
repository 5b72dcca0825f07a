// What the exchange manager hands its remote-control clients, read back
// through a client that takes the serial client's place (made by the
// echo): welcome, soft keys, chat, variables, context; and the manager's
// own bookkeeping: one client per id, clients that go while polled, the log.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ExchangeClientFixture.h"
#include "editor/RecallBuffer.h"
#include "exchange/RmtVarRegistry.h"

namespace {

class ManagerSends : public ExchangeClientFixture {};

}  // namespace

// A second echo while echo is on makes no other client; switching it off
// frees the one there is.
TEST_F(ManagerSends, OneEchoClientAtATime)
{
    int made = 0;
    RemoteManager::Kinds().makeSerial = [&](RemoteManager& manager) {
        ++made;
        return std::make_unique<KeptRemoteClient>(manager);
    };
    exchange().EnableEcho();
    exchange().EnableEcho();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(exchange().ClientCount(7300), 1);
    exchange().DisableEcho();
    EXPECT_FALSE(exchange().IsEchoActive());
    EXPECT_EQ(exchange().ClientCount(0), 0);
}

// The welcome is the latest soft keys; chat goes to every remote-control
// client but the sender, prefixed with the sender's id, and counts the
// clients that took it.
TEST_F(ManagerSends, WelcomeAndChat)
{
    exchange().EnableEcho();
    ASSERT_NE(kept, nullptr);
    exchange().NewClient(4, 7300);
    EXPECT_EQ(exchange().Chat(4, "hi"), 1);
    EXPECT_EQ(exchange().Chat(-1, "mine"), 1);  // the TCP client took it
    EXPECT_EQ(exchange().Chat(5, ""), 2);
    EXPECT_EQ(kept->log, (std::vector<std::string>{"SOFT ", "CHAT (4) hi", "CHAT (5) "}));
}

// A registry's text is built once per signal and goes to the clients that
// want variables: a TCP client always does, the serial one at level 2 or
// when asked. Its end is signalled with level 0 (through its program's OS).
TEST_F(ManagerSends, VariablesGoToClientsThatWantThem)
{
    exchange().EnableEcho();
    kept->log.clear();
    {
        QelApp owner(os.get());
        RmtVarRegistry registry(&owner, "Leaf");
        exchange().Signal(&registry, 1);
        kept->SetLevel(1);
        exchange().Signal(&registry, 2);
        kept->SetLevel(2);
    }
    exchange().Signal(nullptr, 2);
    EXPECT_EQ(kept->log, (std::vector<std::string>{"VARS Leaf 1 Leaf\t1\n", "VARS Leaf 0 Leaf\t0\n"}));
}

// A client whose connection goes while the manager polls it stays alive
// until the pass is over; the pass ends with the client that asks for a
// mirror.
TEST_F(ManagerSends, AClientGoneWhilePolledLivesToTheEndOfThePass)
{
    exchange().EnableEcho();
    auto alive = std::make_shared<bool>(true);
    // Goes with the client, which holds the only copy.
    struct Watch {
        std::shared_ptr<bool> flag;
        ~Watch()
        {
            if (flag)
                *flag = false;
        }
    };
    auto watch = std::make_shared<Watch>();
    watch->flag = alive;
    bool aliveDuringPass = false;
    kept->processed = [&, watch]() mutable {
        exchange().ClientGone(-1);
        aliveDuringPass = *alive;
        return true;
    };
    watch.reset();
    exchange().Process();
    EXPECT_TRUE(aliveDuringPass);
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(exchange().IsEchoActive());
}

// The log keeps the last 50 lines "yyyymmdd hh:mm:ss text" in
// "/dev/xchangelog", read again by the next manager; the same line twice in
// a row is kept once. A line starts with its time stamp, so a message
// repeated after the clock's second has turned is a line of its own.
TEST_F(ManagerSends, TheLogKeepsTheLast50Lines)
{
    for (int i = 0; i < 55; ++i)
        exchange().logMessage("event " + std::to_string(i));
    const auto& entries = exchange().Log().Entries();
    const std::string first = entries.back();
    exchange().logMessage("event 54");
    const bool sameSecond = entries.back() == first;
    ASSERT_EQ(entries.size(), 50u);
    const std::string oldest = sameSecond ? "event 5" : "event 6";
    EXPECT_TRUE(std::regex_match(entries.front(), std::regex("[0-9]{8} [0-9]{2}:[0-9]{2}:[0-9]{2} " + oldest)))
        << entries.front();
    EXPECT_TRUE(std::regex_match(entries.back(), std::regex("[0-9]{8} [0-9]{2}:[0-9]{2}:[0-9]{2} event 54")));
    if (!sameSecond) {
        EXPECT_EQ(entries[48], first);
    }

    RemoteManager again;
    EXPECT_EQ(again.Log().Entries(), entries);
    const std::string file = fs.read("dev/xchangelog");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 50);
}
