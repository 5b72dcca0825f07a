// The simulated A/D converter: set-ups, groups, readings and takes.
#include <gtest/gtest.h>

#include <array>

#include "device/instruments/AnalogWorld.h"

namespace {

// What a world announces, in order.
struct Announced {
    // The tests read these lists straight after a call without turning an event loop, so they rely
    // on the signals being delivered directly, in the thread that makes the call.
    explicit Announced(AnalogWorld& world)
    {
        QObject::connect(&world, &AnalogWorld::stateChanged, &context, [this](int state) { states.push_back(state); });
        QObject::connect(&world, &AnalogWorld::groupsDefined, &context,
                         [this](const QVector<int>& g) { groups.push_back(g); });
        QObject::connect(&world, &AnalogWorld::groupNewReading, &context,
                         [this](int grp, int avail, int missed, long total, double) {
                             readings.push_back({grp, avail, missed, total});
                         });
    }
    QObject context;   // ends the connections with this recorder
    std::vector<int> states;
    std::vector<QVector<int>> groups;
    // Each entry is group, readings waiting, readings missed and total; the signal's last
    // argument, a double, is dropped.
    std::vector<std::array<long, 4>> readings;
};

// A world with one set-up made current; the world deletes it on Close.
class Converter : public ::testing::Test {
protected:
    Converter() { setup = new a2d_struct; }
    // Runs for set-ups that were never made current too, and with null after a test that has
    // closed its own, so Close has to take both. The world is still alive here because members go
    // only after this body.
    ~Converter() override { world.Close(setup); }

    AnalogWorld world;
    a2d_struct* setup;
};

}  // namespace

TEST(AnalogWorldStart, ChannelsReadZeroButFuseDetect)
{
    AnalogWorld world;
    // Channel 18 is the one input that does not start at 0. Channels run from 0 to 23, so 24 below
    // is the first number past the end, and it reads 0.
    for (uint ch = 0; ch < 24; ++ch)
        EXPECT_EQ(world.Get(ch), ch == 18 ? 5000.0 : 0.0) << ch;
    EXPECT_EQ(world.Get(24), 0.0);
    EXPECT_FALSE(world.IsDefined());
    EXPECT_EQ(AnalogWorld::channelNames().at(18), "18:Fuse Detect");
}

TEST_F(Converter, GroupDefinitionsOutOfRangeLeaveTheGroupUndefined)
{
    // A group number out of range is refused with false. Bad timings for a valid number return
    // true instead, so only NumGroups shows that no group came of them.
    EXPECT_FALSE(world.DefineGroup(setup, 5, 1.0, 1, 0, 3));
    struct Case {
        double period;
        int first, second;
    };
    // One fault at a time: a period of 0, then both counts 0, then a negative second count. The
    // values 1.0, 1 and 0 together are accepted in other tests.
    for (const Case& c : {Case{0.0, 1, 0}, Case{1.0, 0, 0}, Case{1.0, 1, -1}}) {
        EXPECT_TRUE(world.DefineGroup(setup, 2, c.period, c.first, c.second, 3));
        EXPECT_EQ(setup->NumGroups(), 0) << c.period << " " << c.first << " " << c.second;
    }
    // A channel needs a defined group; defined again it only changes ground.
    EXPECT_FALSE(world.DefineChannel(setup, 4, 2, 0));
    // The same channel call that failed above succeeds once group 2 exists. The second call for
    // channel 4 replaces ground 0 by 5 and adds no second entry, so both lists end with one
    // element.
    ASSERT_TRUE(world.DefineGroup(setup, 2, 0.25, 1, 0, 3));
    EXPECT_TRUE(world.DefineChannel(setup, 4, 2, 0));
    EXPECT_TRUE(world.DefineChannel(setup, 4, 2, 5));
    EXPECT_FALSE(world.DefineChannel(setup, 24, 2, 0));
    std::vector<short> channels, grounds;
    setup->GetChanList(2, channels, grounds);
    EXPECT_EQ(channels, std::vector<short>{4});
    EXPECT_EQ(grounds, std::vector<short>{5});
    // Redefining the group drops its channels.
    world.DefineGroup(setup, 2, 0.5, 1, 0, 3);
    // The vector still holds 4 from the call before, so an empty result also shows that
    // GetChanList replaces the contents and does not append.
    setup->GetChanList(2, channels);
    EXPECT_TRUE(channels.empty());
}

TEST_F(Converter, SetupAnnouncesTheStateAndTheGroups)
{
    Announced seen(world);
    world.DefineGroup(setup, 3, 1.0, 1, 0, 3);
    world.DefineGroup(setup, 1, 1.0, 1, 0, 3);
    world.Setup(setup);
    EXPECT_EQ(seen.states, std::vector<int>{AnalogWorld::Defined});
    ASSERT_EQ(seen.groups.size(), 1u);
    // Groups are announced in the order of their definition, 3 before 1, not by number.
    EXPECT_EQ(seen.groups[0], (QVector<int>{3, 1}));

    world.Stop();
    world.Close(setup);
    // Close has deleted the set-up; without this the fixture's destructor would hand the dangling
    // pointer to Close again.
    setup = nullptr;
    EXPECT_EQ(seen.states, (std::vector<int>{AnalogWorld::Defined, AnalogWorld::Defined, AnalogWorld::NotDefined}));
    // The starting values tell cleared from untouched: a failing ChanList empties the channel list
    // but leaves the capacity at -1.
    std::vector<short> channels{1}, grounds;
    int capacity = -1;
    double period = -1;
    EXPECT_FALSE(world.ChanList(3, channels, grounds, capacity, period));
    EXPECT_TRUE(channels.empty());
    EXPECT_EQ(capacity, -1);
    EXPECT_EQ(world.Avail(3), 0);
}

TEST_F(Converter, AFullGroupMissesReadingsAndEachReadingIsNear)
{
    world.Set(7, 100.0);
    world.DefineGroup(setup, 2, 0.25, 1, 0, 3);
    world.DefineChannel(setup, 7, 2, 0);
    world.Setup(setup);
    // Connected after Setup, so only the readings below are recorded.
    Announced seen(world);
    // With a capacity of 3, the first three readings fill the group and the fourth is counted as
    // missed. The last announcement is therefore group 2, 3 waiting, 1 missed, 4 in total.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(world.Fake(2));
    EXPECT_FALSE(world.Fake(1));   // undefined group
    EXPECT_EQ(world.Avail(2), 3);
    EXPECT_EQ(world.Missed(2), 1);
    ASSERT_EQ(seen.readings.size(), 4u);
    EXPECT_EQ(seen.readings.back(), (std::array<long, 4>{2, 3, 1, 4}));
    GroupInfo record;
    ASSERT_TRUE(world.GetGroupInfo(2, record));
    EXPECT_EQ(record.total, 4);
    // A reading may differ from the value set by up to 0.5, so tests compare within that margin
    // and not for equality.
    EXPECT_GE(record.lastValues[0], 99.5);
    EXPECT_LE(record.lastValues[0], 100.5);

    world.Flush(2);
    EXPECT_EQ(world.Avail(2), 0);
    EXPECT_EQ(world.Missed(2), 0);
}

TEST_F(Converter, ACapacityOfZeroMissesEveryReading)
{
    // The capacity is the last argument. At 0 there is no room even for the first reading, so two
    // readings give 0 waiting and 2 missed.
    world.DefineGroup(setup, 0, 1.0, 1, 0, 0);
    world.DefineChannel(setup, 18, 0, 0);
    world.Setup(setup);
    world.Fake(0);
    world.Fake(0);
    EXPECT_EQ(world.Avail(0), 0);
    EXPECT_EQ(world.Missed(0), 2);
}

TEST_F(Converter, ATakeCopiesTheLatestValueNoFurtherThanEachDestinationHolds)
{
    world.Set(3, 42.0);
    world.DefineGroup(setup, 1, 0.5, 1, 0, 5);
    world.DefineChannel(setup, 3, 1, 0);
    world.DefineChannel(setup, 18, 1, 0);
    world.Setup(setup);
    for (int i = 0; i < 3; ++i)
        world.Fake(1);
    GroupInfo record;
    world.GetGroupInfo(1, record);

    // The second destination holds two readings: the float after it stays.
    std::array<float, 10> first{};
    std::array<float, 3> second{-1, -1, -1};
    std::vector<double> times;
    // Ten are asked for but three are waiting, so three are taken. Destinations follow the order
    // in which the channels were defined: channel 3 goes to the first, channel 18 to the second.
    // The second's limit of 2 shortens only its own copy, not the count returned.
    const int taken = world.GetA2D(1, 10, {{first.data(), 10}, {second.data(), 2}}, &times);
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(world.Avail(1), 0);
    // Every slot filled by one take gets the same latest value, so the first and third are exactly
    // equal although readings vary.
    EXPECT_EQ(first[0], first[2]);
    EXPECT_NEAR(first[0], 42.0, 0.5);
    EXPECT_EQ(first[3], 0.0f);
    EXPECT_NEAR(second[1], 5000.0, 0.5);
    EXPECT_EQ(second[2], -1.0f);
    // Times start at the lastTime noted before the take and step by the period of 0.5: t, t + 0.5,
    // t + 1.0.
    EXPECT_EQ(times, (std::vector<double>{record.lastTime, record.lastTime + 0.5, record.lastTime + 1.0}));

    // Nothing for a count of 0 or less, or with nothing waiting.
    world.Fake(1);
    // A refused take must not use up the waiting reading, hence the count of 1 afterwards.
    EXPECT_EQ(world.GetA2D(1, -2, {{first.data(), 10}}, nullptr), 0);
    EXPECT_EQ(world.GetA2D(1, 0, {{first.data(), 10}}, nullptr), 0);
    EXPECT_EQ(world.Avail(1), 1);
    EXPECT_EQ(world.GetA2D(4, 1, {{first.data(), 10}}, nullptr), 0);
}

TEST_F(Converter, AfterStopATickMakesNoReading)
{
    world.DefineGroup(setup, 0, 0.01, 1, 0, 5);
    world.DefineChannel(setup, 18, 0, 0);
    world.Setup(setup);
    world.Start();
    EXPECT_TRUE(world.IsRunning());
    // Called by hand in place of a timer, so the result does not hang on real time.
    world.groupReady(0);
    EXPECT_EQ(world.Avail(0), 1);
    world.Stop();
    EXPECT_FALSE(world.IsRunning());
    // The reading made before Stop stays waiting and no second one joins it. A tick for group 9,
    // which does not exist, is ignored as well.
    world.groupReady(0);
    world.groupReady(9);
    EXPECT_EQ(world.Avail(0), 1);
    world.stopTimers();
}
