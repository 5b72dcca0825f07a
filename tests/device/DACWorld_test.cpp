// The simulated analog outputs: ranges, clamping and the window's texts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "device/instruments/DACWorld.h"

namespace {

// The channel texts a world announces.
struct Announcements {
    // The lambda keeps this recorder's address. The QObject member makes the struct uncopyable, so
    // no copy can leave that address pointing at the wrong recorder.
    explicit Announcements(DACWorld& world)
    {
        QObject::connect(&world, &DACWorld::dacChanged, &context,
                         [this](int ch, const QString& text) { seen.emplace_back(ch, text); });
    }
    QObject context;   // ends the connections with this recorder
    std::vector<std::pair<int, QString>> seen;
};

}  // namespace

TEST(DACWorld, ChannelsHaveTheirRangesAndResolutions)
{
    DACWorld world;
    struct Case {
        int ch;
        double min, max, res;
    };
    // Each resolution is the channel's span divided by a power of two: 10000 / 4096, 5000 / 256
    // and 10000 / 256. These quotients are exact in binary, so EXPECT_EQ needs no tolerance.
    for (const Case& c : {Case{2, -5000, 5000, 2.44140625}, Case{7, 0, 5000, 19.53125}, Case{15, -5000, 5000, 39.0625}}) {
        EXPECT_EQ(world.Minimum(c.ch), c.min) << c.ch;
        EXPECT_EQ(world.Maximum(c.ch), c.max) << c.ch;
        EXPECT_EQ(world.Resolution(c.ch), c.res) << c.ch;
        EXPECT_EQ(world.Voltage(c.ch), 0.0) << c.ch;
    }
    EXPECT_EQ(world.Resolution(20), 0.0);
    EXPECT_EQ(DACWorld::channelNames().at(6), "6:Pump Speed");
}

TEST(DACWorld, SettingsAreClampedButNotRoundedAndAnnounced)
{
    DACWorld world;
    Announcements changes(world);
    world.Set(5, 6000);
    EXPECT_EQ(world.Voltage(5), 5000.0);
    world.Set(5, -100);
    EXPECT_EQ(world.Voltage(5), 0.0);
    world.Set(0, -100);
    EXPECT_EQ(world.Voltage(0), -100.0);
    world.Set(1, 1234.5678);
    EXPECT_EQ(world.Voltage(1), 1234.5678);
    world.Set(20, 1);   // ignored, not announced
    ASSERT_EQ(changes.seen.size(), 4u);
    // The text carries six significant digits while Voltage() keeps 1234.5678, so a setting cannot
    // be recovered exactly from its announcement.
    EXPECT_EQ(changes.seen[3], std::make_pair(1, QString("1234.57")));

    changes.seen.clear();
    world.showAll();
    ASSERT_EQ(changes.seen.size(), 20u);
    // Channel 5 reads 0 because its last request, -100, was clamped to the channel's lower limit.
    EXPECT_EQ(changes.seen[5], std::make_pair(5, QString("0")));
    EXPECT_EQ(changes.seen[0], std::make_pair(0, QString("-100")));
}
