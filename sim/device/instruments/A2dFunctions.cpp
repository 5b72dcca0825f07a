/*
 * Passes the A/D calls of the OS layer on to the converter of the thread object, which is looked
 * up anew for each call. Building a set-up also works without a converter, directly on the
 * a2d_struct; sampling, counts and takes then do nothing or give 0. The usual order is open,
 * define groups, define their channels, set up, start, get and close.
 */
#include "device/instruments/A2dFunctions.h"

#include "device/instruments/AnalogWorld.h"
#include "device/QelThread.h"

namespace {

AnalogWorld* World()
{
    return TheQELThread ? TheQELThread->analogWorld() : nullptr;
}

}  // namespace

short a2d_num_chans()
{
    return a2d_struct::MaxChannels;
}

short a2d_num_grounds()
{
    return 8;
}

// The converter does not know the new set-up until a2d_setup passes it on.
a2d_struct* a2d_open(a2d_struct*)
{
    return new a2d_struct;
}

void a2d_close(a2d_struct* setup)
{
    if (!setup)
        return;
    // The converter deletes the set-up under its own lock and drops its pointer, so a timer tick
    // cannot reach a deleted set-up.
    if (AnalogWorld* world = World())
        world->Close(setup);
    else
        delete setup;
}

short a2d_group_def(a2d_struct* setup, short group, float period, short firstCount, short secondCount,
                    short capacity)
{
    if (!setup)
        return 1;
    // Goes through the converter when there is one, because its lock keeps a tick from reading a
    // current set-up while it changes.
    AnalogWorld* world = World();
    const bool done = world ? world->DefineGroup(setup, group, period, firstCount, secondCount, capacity)
                            : setup->DefineGroup(group, period, firstCount, secondCount, capacity);
    return done ? 0 : 1;
}

short a2d_channel_def(a2d_struct* setup, short channel, short group, short ground, short)
{
    if (!setup)
        return 1;
    AnalogWorld* world = World();
    const bool done = world ? world->DefineChannel(setup, channel, group, ground)
                            : setup->DefineChannel(channel, group, ground);
    return done ? 0 : 1;
}

short a2d_setup(a2d_struct* setup)
{
    if (AnalogWorld* world = World())
        world->Setup(setup);
    return 0;
}

short a2d_start()
{
    if (AnalogWorld* world = World())
        world->Start();
    return 0;
}

void a2d_stop()
{
    if (AnalogWorld* world = World())
        world->Stop();
}

short a2d_avail(short group)
{
    AnalogWorld* world = World();
    // A negative group becomes a huge unsigned number (-1 gives 4294967295), which the converter's
    // range check turns into 0.
    return world ? static_cast<short>(world->Avail(static_cast<uint>(group))) : 0;
}

short a2d_overflow(short group)
{
    AnalogWorld* world = World();
    return world ? static_cast<short>(world->Missed(static_cast<uint>(group))) : 0;
}

void a2d_flush(short group)
{
    if (AnalogWorld* world = World())
        world->Flush(static_cast<uint>(group));
}

short a2d_grouplist(short group, std::vector<short>& channels)
{
    // Cleared here as well, so that without a converter the list is empty and the result 0.
    channels.clear();
    if (AnalogWorld* world = World())
        world->ChanList(static_cast<uint>(group), channels);
    return static_cast<short>(channels.size());
}

short a2d_get(short group, short count, const std::vector<A2dDestination>& dests, std::vector<double>* times)
{
    AnalogWorld* world = World();
    return world ? static_cast<short>(world->GetA2D(static_cast<uint>(group), count, dests, times)) : 0;
}
