// The battery warnings of the keyboard poll, driven tick by tick over a
// thread object that is never started. The warnings' state is process-wide
// and each test leaves the battery OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/Battery.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"

namespace {

class BatteryWarnings : public ::testing::Test {
protected:
    BatteryWarnings()
    {
        QObject::connect(&thread, &qel_thread::startBeeper, [this](ulong ms) { beeps.push_back(ms); });
        Settle(kBatteryOK);
        thread.textInfo()->reset();
        while (TheLanguageSide->_qelHasTicked()) {
        }
    }
    ~BatteryWarnings() override
    {
        BatteryWarnEnable(1);
        Settle(kBatteryOK);
    }

    void Settle(short state)
    {
        thread.setBatteryState(state);
        BattStatusCheck();
    }
    // One second of keyboard polls: the tick, then a few checks.
    void Second()
    {
        thread.tic();
        for (int i = 0; i < 3; ++i)
            BattStatusCheck();
    }
    // The notice cells of row 1 (columns 10 to 29) and their attributes.
    std::string Notice() const { return thread.textInfo()->snapshot().rowText(1).substr(9, 20); }
    std::string NoticeAttrs() const
    {
        const TextScreenCopy copy = thread.textInfo()->snapshot();
        std::string attrs;
        for (int col = 10; col <= 29; ++col)
            attrs += char('0' + copy.attrAt(col, 1));
        return attrs;
    }

    qel_thread thread;
    std::vector<ulong> beeps;
};

const std::string kBlank(20, ' ');

TEST_F(BatteryWarnings, TheStateComesFromTheThreadObject)
{
    EXPECT_EQ(GetBatteryState(), kBatteryOK);
    thread.setBatteryState(kBatteryCritical);
    EXPECT_EQ(GetBatteryState(), kBatteryCritical);
    thread.setBatteryState(kBatteryOK);
    // OK without an earlier warning shows nothing.
    Second();
    EXPECT_EQ(Notice(), kBlank);
}

TEST_F(BatteryWarnings, LowShowsItsNoticeWithABeepEveryOtherTick)
{
    Settle(kBatteryLow);   // arms only
    EXPECT_TRUE(beeps.empty());
    Second();
    EXPECT_EQ(Notice(), kBlank);
    Second();
    EXPECT_EQ(Notice(), "   Low Battery !!   ");
    EXPECT_EQ(NoticeAttrs(), std::string(20, '3'));
    EXPECT_EQ(beeps, std::vector<ulong>{250});
    Second();
    Second();
    EXPECT_EQ(beeps, (std::vector<ulong>{250, 250}));

    // Warnings off: the last notice stays, nothing more comes.
    BatteryWarnEnable(0);
    for (int i = 0; i < 4; ++i)
        Second();
    EXPECT_EQ(beeps.size(), 2u);
    EXPECT_EQ(Notice(), "   Low Battery !!   ");
}

TEST_F(BatteryWarnings, CriticalCountsDownToThePowerOff)
{
    Settle(kBatteryCritical);
    EXPECT_EQ(Notice(), kBlank);
    Second();
    EXPECT_EQ(Notice(), " 59 s to Power Off! ");
    EXPECT_EQ(NoticeAttrs(), std::string(20, '1'));
    for (int i = 0; i < 49; ++i)
        Second();
    EXPECT_EQ(Notice(), " 10 s to Power Off! ");
    for (int i = 0; i < 9; ++i)
        Second();
    EXPECT_EQ(Notice().substr(0, 19), " 1 s to Power Off! ");
    EXPECT_EQ(beeps.size(), 59u);
    // The sixtieth tick powers off (nothing visible here), and so does every
    // later one, each with its beep.
    Second();
    Second();
    EXPECT_EQ(Notice().substr(0, 19), " 1 s to Power Off! ");
    EXPECT_EQ(beeps, std::vector<ulong>(61, 500));

    // Low in between starts the count again.
    Settle(kBatteryLow);
    Settle(kBatteryCritical);
    Second();
    EXPECT_EQ(Notice(), " 59 s to Power Off! ");
}

TEST_F(BatteryWarnings, BackToOkAfterAWarningSaysSoOnce)
{
    Settle(kBatteryCritical);
    Second();
    Settle(kBatteryOK);
    EXPECT_EQ(Notice(), "   Battery OK now   ");
    EXPECT_EQ(NoticeAttrs(), std::string(20, '1'));
    thread.textInfo()->reset();
    Second();
    EXPECT_EQ(Notice(), kBlank);
}

}  // namespace
