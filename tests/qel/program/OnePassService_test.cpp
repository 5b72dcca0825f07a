// The event service a program gets while it waits for a key.
#include "RunFixture.h"

#include "console/QelAppKeyMgr.h"
#include "device/clock/ClockFunctions.h"

namespace {

class KeyWaitService : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        while (HasTicked(1)) {
        }
        Build(":FCT tick { 1 } :FCT main { &tick ONTIC }");
        app->Run();
        app->TimeManager().Services().a2dService = [this] {
            ++a2dPasses;
            return 0;
        };
    }

    int a2dPasses = 0;
};

TEST_F(KeyWaitService, WithoutGetkeydefTheProgramsHooksWait)
{
    thread.tic();
    app->Manager<QelAppKeyMgr>().OnePassService();
    EXPECT_EQ(a2dPasses, 0);
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(KeyWaitService, WithGetkeydefTheHooksRunUntilAKeyIsReady)
{
    app->OperandStack().Push(1L);
    app->Manager<QelAppKeyMgr>().GETKEYDEF();
    thread.tic();
    app->Manager<QelAppKeyMgr>().OnePassService();
    EXPECT_EQ(a2dPasses, 1);
    EXPECT_EQ(Numbers(), (std::vector<long>{1}));

    // A key that is ready ends the pass after the A/D groups.
    thread.tic();
    thread.keyPress('a');
    app->Manager<QelAppKeyMgr>().OnePassService();
    EXPECT_EQ(a2dPasses, 2);
    EXPECT_EQ(Numbers(), (std::vector<long>{1}));
}

}  // namespace
