// The simulated digital I/O: fixed ports, pin writes, counters, and the
// window's toggles.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "device/instruments/DigitalWorld.h"

namespace {

// The pin changes a world announces.
struct PinChanges {
    explicit PinChanges(DigitalWorld& world)
    {
        QObject::connect(&world, &DigitalWorld::portPinChanged, &context,
                         [this](uint port, uint pin, bool state) { seen.emplace_back(port, pin, state); });
    }
    QObject context;   // ends the connections with this recorder
    std::vector<std::tuple<uint, uint, bool>> seen;
};

}  // namespace

TEST(DigitalWorld, PortsHaveFixedPinsAndDirections)
{
    DigitalWorld world;
    const int pins[] = {8, 8, 4, 4, 8};
    const int status[] = {2, 5, 5, 2, 2};
    for (int port = 0; port < 5; ++port) {
        EXPECT_EQ(world.NumPins(port), pins[port]) << port;
        EXPECT_EQ(world.PortStatus(port), status[port]) << port;
    }
    EXPECT_EQ(world.NumPins(5), 0);
    EXPECT_EQ(world.PortStatus(-1), 0);
    EXPECT_FALSE(world.SetPortDirection(0, true));   // port 0 can only be an output
}

TEST(DigitalWorld, PortWritesRespectDirectionMaskAndPinCount)
{
    DigitalWorld world;
    // An input port refuses a port write, but a pin write goes through.
    EXPECT_FALSE(world.SetPort(1, 0xFF, 0xFF));
    EXPECT_EQ(world.GetPort(1, 0xFF), 0u);
    EXPECT_TRUE(world.SetPin(1, 0, true));
    EXPECT_EQ(world.GetPort(1, 0xFF), 1u);

    world.SetPort(0, 0xFF, 0xF0);
    EXPECT_TRUE(world.SetPort(0, 0x0F, 0x05));
    EXPECT_EQ(world.GetPort(0, 0xFF), 0xF5u);   // pins 4 to 7 left as they were

    world.SetPort(3, 0xFF, 0xFF);
    EXPECT_EQ(world.GetPort(3, 0xFFFF), 0x0Fu);  // four pins only
    EXPECT_FALSE(world.SetPin(2, 4, true));
    EXPECT_FALSE(world.GetPin(2, 4));
}

TEST(DigitalWorld, CountersCountRealChangesInBothDirections)
{
    DigitalWorld world;
    PinChanges changes(world);
    ASSERT_TRUE(world.DefineCounter(3, 1, true));
    world.SetPin(3, 1, true);
    world.SetPin(3, 1, true);   // no change: neither counted nor announced
    world.SetPin(3, 1, false);
    EXPECT_EQ(changes.seen.size(), 2u);
    EXPECT_EQ(world.SampleAndClear(3, 1), 2u);
    EXPECT_EQ(world.SampleAndClear(3, 1), 0u);

    // Defining it again keeps the count; a pin without a counter reads 0.
    world.SetPin(3, 1, true);
    world.DefineCounter(3, 1, true);
    EXPECT_EQ(world.CountGet(3, 1), 1u);
    EXPECT_EQ(world.SampleAndClear(3, 2), 0u);
    world.DefineCounter(3, 1, false);
    EXPECT_FALSE(world.IsCounter(3, 1));
    EXPECT_FALSE(world.DefineCounter(2, 4, true));
}

TEST(DigitalWorld, TheWindowsToggleFlipsAnInputAndIsCounted)
{
    DigitalWorld world;
    PinChanges changes(world);
    world.DefineCounter(1, 2, true);
    world.inputToggled(1, 2);
    EXPECT_TRUE(world.GetPin(1, 2));
    world.inputToggled(1, 2);
    world.inputIsThis(1, 2, false);   // already low
    EXPECT_FALSE(world.GetPin(1, 2));
    EXPECT_EQ(world.CountGet(1, 2), 2u);
    ASSERT_EQ(changes.seen.size(), 2u);
    EXPECT_EQ(changes.seen[0], std::make_tuple(1u, 2u, true));
    EXPECT_EQ(changes.seen[1], std::make_tuple(1u, 2u, false));
}
