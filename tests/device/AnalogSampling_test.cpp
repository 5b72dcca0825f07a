// Sampling on the language thread: the group timers fire while it idles,
// and each new reading ends the idle.
#include <atomic>

#include "LanguageThreadFixture.h"
#include "TimedRuns.h"
#include "device/instruments/A2dFunctions.h"
#include "device/instruments/AnalogWorld.h"

TEST_F(LanguageThread, ANewA2dReadingEndsTheIdleAndPowerOffStopsSampling)
{
    // The first reading, 50 ms after the start, ends the idle: without its
    // wake, only the first one-second tick would. A busy machine can hold
    // the language thread up as long, so that is judged over up to three
    // runs.
    const auto run = [this] {
        std::atomic<long> waited{-1};
        std::atomic<bool> ticked{true};
        EXPECT_TRUE(powerOnWith([&waited, &ticked] {
            a2d_struct* setup = a2d_open(nullptr);
            // The stop signal unwinds through here, as it unwinds a program.
            struct Closer {
                a2d_struct* setup;
                ~Closer()
                {
                    a2d_stop();
                    a2d_close(setup);
                }
            } closer{setup};
            a2d_group_def(setup, 0, 0.05f, 1, 0, 5);
            a2d_channel_def(setup, 18, 0, 0, 0);
            a2d_setup(setup);
            a2d_start();
            QElapsedTimer clock;
            clock.start();
            while (a2d_avail(0) == 0 && clock.elapsed() < 5000)
                HookOS(5000);
            ticked = TheLanguageSide->_qelHasTicked();
            waited = long(clock.elapsed());
            for (;;)
                HookOS(1000);
        }));
        EXPECT_TRUE(waitFor([&waited] { return waited >= 0; }));
        EXPECT_TRUE(thread.analogWorld()->IsRunning());
        EXPECT_TRUE(stopAndWait());
        EXPECT_FALSE(thread.analogWorld()->IsDefined());
        if (ticked)
            return ::testing::AssertionFailure()
                << "the tick came first; the idle ended after " << waited << " ms";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(withinBoundsInOneOf(3, run));
}
