#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "LanguageThreadFixture.h"
#include "TimedRuns.h"
#include "compiler/Fct.h"
#include "device/clock/ClockFunctions.h"
#include "program/QelTimeManager.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "values/RuntimeError.h"
#include "values/TickFanOut.h"

namespace {

// A program under an OS object with its time group; reports of run-time
// errors are collected instead of shown. Text without a destination goes to
// the display buffer.
struct TimeProgram {
    TimeProgram()
    {
        setenv("TZ", "UTC0", 1);
        tzset();
        os.Hooks().showErrorReport = [this](const JStrings&, RuntimeErrorType) { ++reports; };
        os.SetActiveSys(&app);
        time.Services().display = [this] { return &display; };
    }
    ~TimeProgram()
    {
        os.SetActiveSys(nullptr);
    }

    Stack& stack() { return app.OperandStack(); }
    std::vector<long> popAll()
    {
        std::vector<long> values;
        while (stack().Count())
            values.insert(values.begin(), stack().PopLongInt());
        return values;
    }
    // True when the call halted the program with a fatal error.
    bool halts(void (QelTimeManager::*keyword)())
    {
        const int before = reports;
        try {
            (time.*keyword)();
        } catch (const AppStop&) {
            return reports == before + 1;
        }
        return false;
    }

    QelOS os;
    QelApp app{&os};
    BufferPath display;
    QelTimeManager time{app.OperandStack()};
    int reports = 0;
};

}  // namespace

TEST(TimeKeywords, SplitAndJoinSeconds)
{
    TimeProgram p;
    const long secs = td_to_secs(2024, 3, 5, 9, 7, 2);

    p.stack().Push(secs);
    p.time.SECS2TD();
    EXPECT_EQ(p.popAll(), (std::vector<long>{2, 7, 9, 5, 3, 2024}));
    p.stack().Push(secs);
    p.time.TIME();
    EXPECT_EQ(p.popAll(), (std::vector<long>{2, 7, 9}));
    p.stack().Push(secs);
    p.time.DATE();
    EXPECT_EQ(p.popAll(), (std::vector<long>{5, 3, 2024}));

    p.stack().Push(86399L);
    p.time.SECS2TD();
    EXPECT_EQ(p.popAll(), (std::vector<long>{59, 59, 23, 0, 0, 0}));

    for (long v : {2L, 7L, 9L, 5L, 3L, 2024L})
        p.stack().Push(v);
    p.time.TD2SECS();
    EXPECT_EQ(p.popAll(), (std::vector<long>{secs}));

    for (long v : {1L, 1L, 2023L})
        p.stack().Push(v);
    p.time.DAYOFWK();
    EXPECT_EQ(p.popAll(), (std::vector<long>{1}));
    for (long v : {31L, 12L, 2024L})
        p.stack().Push(v);
    p.time.DAYOFYR();
    EXPECT_EQ(p.popAll(), (std::vector<long>{366}));
}

TEST(TimeKeywords, TextResultsGoToTheirDestination)
{
    TimeProgram p;
    p.stack().Push(long(td_to_secs(2024, 3, 5, 9, 7, 2)));
    p.time.CTIME();
    p.time.GETTZ();
    p.time.GETTZALL();
    EXPECT_EQ(p.display.MakeString(), "Tue Mar  5 2024 09:07:02LocalTime<LocalTime />");

    BufferPath target;
    p.stack().Push(qtIOPath, &target);
    p.stack().Push(86399L);
    p.time.CTIME();
    EXPECT_EQ(target.MakeString(), "??? ???  0    0 23:59:59");
    EXPECT_EQ(p.stack().Count(), 0u);

    BufferPath zone(std::string("Europe/Paris"));
    p.stack().Push(qtIOPath, &zone);
    p.time.SETTZ();
    EXPECT_EQ(p.stack().Count(), 0u);
    p.stack().Push(1L);
    EXPECT_TRUE(p.halts(&QelTimeManager::SETTZ));
}

TEST(TimeKeywords, TheDeviceClockCanBeSet)
{
    TimeProgram p;
    const long host = long(std::time(nullptr));
    p.stack().Push(host + 3600);
    p.time.SETTDS();
    p.time.GETTDS();
    EXPECT_NEAR(double(p.stack().PopLongInt()), double(host + 3600), 2.0);
    p.stack().Push(long(std::time(nullptr)));
    p.time.SETTDS();
}

TEST(TimeKeywords, HooksAreCheckedBeforeTheyAreStored)
{
    TimeProgram p;
    Fct handler("tick");

    p.stack().Push(1.0);
    p.stack().Push(1L);
    p.stack().Push(5L);   // not a function
    EXPECT_TRUE(p.halts(&QelTimeManager::ONCYCLE));
    p.stack().Flush();
    for (long n : {0L, 11L}) {
        p.stack().Push(1.0);
        p.stack().Push(n);
        p.stack().Push(qtFct, &handler);
        EXPECT_TRUE(p.halts(&QelTimeManager::ONCYCLE)) << n;
        p.stack().Flush();
        p.stack().Push(n);
        EXPECT_TRUE(p.halts(&QelTimeManager::OFFCYCLE)) << n;
        p.stack().Flush();
    }
    p.stack().Push(7L);
    EXPECT_TRUE(p.halts(&QelTimeManager::ONTIC));
    p.stack().Push(100L);
    p.stack().Push(7L);
    EXPECT_TRUE(p.halts(&QelTimeManager::ONTIME));
    p.stack().Flush();
    for (int i = 0; i < QelTimeManager::TimerCount; ++i)
        EXPECT_EQ(p.time.CycleHandler(i), nullptr);
    EXPECT_EQ(p.time.TickHandler(), nullptr);
    EXPECT_EQ(p.time.AlarmHandler(), nullptr);

    // Half a second on timer 10; the fraction of a millisecond is dropped.
    p.stack().Push(0.5004);
    p.stack().Push(10L);
    p.stack().Push(qtFct, &handler);
    p.time.ONCYCLE();
    EXPECT_EQ(p.time.Interval(9), 500);
    EXPECT_EQ(p.time.CycleHandler(9), &handler);
    p.stack().Push(10L);
    p.time.OFFCYCLE();
    EXPECT_EQ(p.time.Interval(9), 0);
    EXPECT_EQ(p.time.CycleHandler(9), nullptr);

    p.stack().Push(1234L);
    p.stack().Push(qtFct, &handler);
    p.time.ONTIME();
    p.time.OFFTIME();
    EXPECT_EQ(p.time.AlarmHandler(), nullptr);
    EXPECT_EQ(p.time.AlarmTime(), 1234);   // the alarm time stays
}

TEST(TimeKeywords, CheckInterruptsServesInItsFixedOrder)
{
    TimeProgram p;
    std::string order;
    auto step = [&order](char name) { return [&order, name] { order += name; return 0; }; };
    TimeServices& s = p.time.Services();
    s.keyService = step('K');
    s.a2dService = step('A');
    s.xferFromComm = step('F');
    s.xferToComm = step('T');
    s.remoteProcess = step('R');
    s.serviceOnReady = step('O');
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(order, "KAFKKTRO");

    // The first service that ends the wait stops the round.
    order.clear();
    s.xferFromComm = [&order] { order += 'F'; return 1; };
    EXPECT_EQ(p.time.CheckInterrupts(), 1);
    EXPECT_EQ(order, "KAF");

    // A past alarm runs its handler once and is disarmed.
    order.clear();
    s.xferFromComm = step('F');
    Fct alarm("alarm");
    int ran = 0;
    s.exec = [&ran, &alarm](Fct* f) { ran += f == &alarm; return 0; };
    p.stack().Push(long(std::time(nullptr)) - 10);
    p.stack().Push(qtFct, &alarm);
    p.time.ONTIME();
    p.time.Restore();
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(ran, 1);
    // It rang: the next idle word does not arm it again.
    p.time.Restore();
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(p.time.AlarmTime(), 0);
    // A handler that sets a new alarm has it armed at once: a past one
    // rings at the next look, in the same idle.
    s.exec = [&](Fct* f) {
        if (++ran == 2) {
            p.stack().Push(long(std::time(nullptr)) - 5);
            p.stack().Push(qtFct, f);
            p.time.ONTIME();
        }
        return 0;
    };
    p.stack().Push(long(std::time(nullptr)) - 10);
    p.stack().Push(qtFct, &alarm);
    p.time.ONTIME();
    p.time.Restore();
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(ran, 3);
    set_rtc_alarm(0);
}

// ---- The idle words on a test clock ---------------------------------------

namespace {

// The clock and the waits the idle words get in place of the device's: an
// idle lasts the time it was given, or ends at the next wake the test put in
// its way (an idle of no time returns at once, as the device's does); a pause
// lasts its time. Every wait asked for is kept.
struct TestClock {
    explicit TestClock(TimeServices& services)
    {
        services.clockMs = [this] { return now; };
        services.idle = [this](long ms) {
            idles.push_back(ms);
            if (ms < 1)
                return;
            const int64_t end = now + ms;
            if (!wakes.empty() && wakes.front() < end) {
                now = std::max(now, wakes.front());
                wakes.pop_front();
            } else {
                now = end;
            }
        };
        services.pause = [this](long ms) {
            pauses.push_back(ms);
            now += ms;
        };
    }

    int64_t now = 0;
    std::deque<int64_t> wakes;  // when a key or the tick ends an idle early
    std::vector<long> idles;    // the time each idle was given
    std::vector<long> pauses;
};

}  // namespace

TEST(IdleWordsOnATestClock, TidleWaitsWholeSecondsOnlyWhateverWakesIt)
{
    TimeProgram p;
    TestClock clock(p.time.Services());
    clock.wakes = {500};
    p.stack().Push(2.7);
    p.time.TIDLE();
    EXPECT_EQ(clock.now, 2000);
    EXPECT_EQ(clock.idles, (std::vector<long>{2000, 1500}));

    clock.idles.clear();
    p.stack().Push(0.9);
    p.time.TIDLE();
    EXPECT_EQ(clock.now, 2000);
    EXPECT_EQ(clock.idles, std::vector<long>{});
}

TEST(IdleWordsOnATestClock, SleepIsNotShortenedByAnEarlyWake)
{
    TimeProgram p;
    TestClock clock(p.time.Services());
    int served = 0;
    p.time.Services().serviceEvents = [&served] { ++served; };
    clock.wakes = {50};
    p.stack().Push(200L);
    p.time.SLEEP();
    EXPECT_EQ(clock.now, 200);
    EXPECT_EQ(clock.idles, (std::vector<long>{200, 150}));
    EXPECT_EQ(served, 1);
}

TEST(IdleWordsOnATestClock, SleepTakesItsMillisecondsWholeAndChecksForTheStopKeyAtEveryWake)
{
    TimeProgram p;
    TestClock clock(p.time.Services());
    int checks = 0;
    p.time.Services().attend = [&checks] { ++checks; };
    clock.wakes = {1000, 2000};
    p.stack().Push(40000L);
    p.time.SLEEP();
    EXPECT_EQ(clock.now, 40000);
    EXPECT_EQ(clock.idles, (std::vector<long>{40000, 39000, 38000}));
    EXPECT_EQ(checks, 3);

    // A stop found by the check ends the sleep, whichever its sign.
    for (long ms : {40000L, -40000L}) {
        p.time.Services().attend = [&clock] {
            if (clock.now >= 3000)
                throw QelStopSignal;
        };
        clock.now = 0;
        clock.wakes = {3000};
        p.stack().Push(ms);
        EXPECT_THROW(p.time.SLEEP(), int) << ms;
        EXPECT_EQ(clock.now, 3000) << ms;
    }
}

TEST(IdleWordsOnATestClock, NegativeSleepBlocksAndServesNothing)
{
    TimeProgram p;
    TestClock clock(p.time.Services());
    int served = 0;
    p.time.Services().serviceEvents = [&served] { ++served; };
    clock.wakes = {50};
    p.stack().Push(-200L);
    p.time.SLEEP();
    EXPECT_EQ(clock.now, 200);
    // Host sleeps of a millisecond, each after an idle of no time, which a
    // wake does not end but a stop does (it throws).
    EXPECT_EQ(clock.pauses, std::vector<long>(200, 1));
    EXPECT_EQ(clock.idles, std::vector<long>(200, 0));
    EXPECT_EQ(served, 0);
}

// ---- The idle words, on the language thread -------------------------------

namespace {

class IdleWords : public LanguageThread {
protected:
    // Runs body on the language thread with a program and its time group;
    // gives false when it did not end within ms.
    bool runOnLanguageThread(const std::function<void(TimeProgram&)>& body, int ms)
    {
        std::atomic<bool> done{false};
        EXPECT_TRUE(powerOnWith([&body, &done] {
            TimeProgram program;
            HasTicked(1);   // start the program's tick consumer afresh
            body(program);
            done = true;
        }));
        const bool ended = waitFor([&done] { return done.load(); }, ms);
        if (!ended)
            stopAndWait();
        else
            waitFor([this] { return thread.isFinished(); });
        return ended;
    }
};

long timed(const std::function<void()>& call)
{
    QElapsedTimer clock;
    clock.start();
    call();
    return long(clock.elapsed());
}

}  // namespace

TEST_F(IdleWords, AnOnticHookThatHaltsOnItsThirdTickEndsIdle)
{
    const auto run = [this] {
        long waited = -1;
        int calls = 0;
        EXPECT_TRUE(runOnLanguageThread(
            [&](TimeProgram& p) {
                Fct hook("everysecond");
                p.time.Services().exec = [&calls, &hook](Fct* f) { return f == &hook && ++calls == 3 ? 1 : 0; };
                p.stack().Push(qtFct, &hook);
                p.time.ONTIC();
                waited = timed([&p] { p.time.IDLE(); });
            },
            8000));
        EXPECT_EQ(calls, 3);
        EXPECT_GE(waited, 2500);
        // A tick missed gives 4000 or more.
        if (waited >= 3700)
            return ::testing::AssertionFailure() << "IDLE ended after " << waited << " ms";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(withinBoundsInOneOf(2, run));
}

TEST_F(IdleWords, EachIdleReArmsTheTimersAndARunningOneKeepsItsPhase)
{
    // Timer 1 every 300 ms; its handler ends each IDLE. Between the idles the
    // program computes for 100 ms. Re-arming at the next IDLE must neither
    // restart the timer nor fire it: it keeps firing at 300, 600 and 900 ms.
    const auto run = [this] {
        std::vector<long> idles, firings;
        EXPECT_TRUE(runOnLanguageThread(
            [&](TimeProgram& p) {
                Fct hook("cycle");
                QElapsedTimer clock;
                clock.start();
                p.time.Services().exec = [&firings, &clock](Fct*) {
                    firings.push_back(long(clock.elapsed()));
                    return 1;
                };
                p.stack().Push(0.3);
                p.stack().Push(1L);
                p.stack().Push(qtFct, &hook);
                p.time.ONCYCLE();
                for (int i = 0; i < 3; ++i) {
                    idles.push_back(long(clock.elapsed()));
                    p.time.IDLE();
                    p.stack().Push(-100L);
                    p.time.SLEEP();
                }
                p.stack().Push(1L);
                p.time.OFFCYCLE();
            },
            5000));
        if (firings.size() != 3u)
            return ::testing::AssertionFailure() << firings.size() << " firings";
        // A timer never fires before its time, however busy the machine (the
        // 50 ms allow for a coarse timer's slack). One fired at once by the
        // next IDLE comes about 100 ms after the last firing: at 400 and 500.
        for (size_t k = 0; k < firings.size(); ++k)
            EXPECT_GE(firings[k], 300 * long(k + 1) - 50) << "firing " << k + 1;
        // A timer restarted by each IDLE fires a whole period after that idle
        // began; one that keeps its phase about 200 ms after. A firing made
        // late by load can lengthen that time, so the verdict takes the
        // shorter of the second and third idles, over up to three runs.
        const long shorter = std::min(firings[1] - idles[1], firings[2] - idles[2]);
        if (shorter >= 270)
            return ::testing::AssertionFailure() << "idles began at " << idles[0] << ", " << idles[1] << ", "
                                                 << idles[2] << " ms, the timer fired at " << firings[0] << ", "
                                                 << firings[1] << ", " << firings[2] << " ms";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(withinBoundsInOneOf(3, run));
}
