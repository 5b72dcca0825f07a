#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "LanguageThreadFixture.h"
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
    // The next idle word arms the same time again.
    p.time.Restore();
    EXPECT_EQ(p.time.CheckInterrupts(), 0);
    EXPECT_EQ(ran, 2);
    set_rtc_alarm(0);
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
            waitFor([this] { return thread.isFinished(); }, 2000);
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

TEST_F(IdleWords, TidleWaitsWholeSecondsOnly)
{
    long waited27 = -1, waited09 = -1;
    ASSERT_TRUE(runOnLanguageThread(
        [&](TimeProgram& p) {
            p.stack().Push(2.7);
            waited27 = timed([&p] { p.time.TIDLE(); });
            p.stack().Push(0.9);
            waited09 = timed([&p] { p.time.TIDLE(); });
        },
        6000));
    EXPECT_GE(waited27, 1990);
    EXPECT_LT(waited27, 2400);
    EXPECT_LT(waited09, 50);
}

TEST_F(IdleWords, AnOnticHookThatHaltsOnItsThirdTickEndsIdle)
{
    long waited = -1;
    int calls = 0;
    ASSERT_TRUE(runOnLanguageThread(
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
    EXPECT_LT(waited, 3700);
}

TEST_F(IdleWords, SleepIsNotShortenedByAnEarlyWake)
{
    std::atomic<bool> sleeping{false};
    long slept = -1;
    int served = 0;
    std::atomic<bool> finished{false};
    ASSERT_TRUE(powerOnWith([&] {
        TimeProgram p;
        p.time.Services().serviceEvents = [&served] { ++served; };
        p.stack().Push(200L);
        sleeping = true;
        slept = timed([&p] { p.time.SLEEP(); });
        finished = true;
    }));
    ASSERT_TRUE(waitFor([&sleeping] { return sleeping.load(); }, 2000));
    QThread::msleep(50);
    thread.keyPress('k');   // wakes the idle inside the sleep
    ASSERT_TRUE(waitFor([&finished] { return finished.load(); }, 3000));
    EXPECT_GE(slept, 195);
    EXPECT_LT(slept, 450);
    EXPECT_EQ(served, 1);
}

TEST_F(IdleWords, NegativeSleepBlocksAndServesNothing)
{
    long slept = -1;
    int served = 0;
    ASSERT_TRUE(runOnLanguageThread(
        [&](TimeProgram& p) {
            p.time.Services().serviceEvents = [&served] { ++served; };
            p.stack().Push(-200L);
            slept = timed([&p] { p.time.SLEEP(); });
        },
        3000));
    EXPECT_GE(slept, 200);
    EXPECT_LT(slept, 400);
    EXPECT_EQ(served, 0);
}

TEST_F(IdleWords, EachIdleReArmsTheTimersAndARunningOneKeepsItsPhase)
{
    // Timer 1 every 300 ms; its handler ends each IDLE. Between the idles the
    // program computes for 100 ms. Re-arming at the next IDLE must not
    // restart the timer: the firings stay 300 ms apart.
    std::vector<long> firings;
    ASSERT_TRUE(runOnLanguageThread(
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
                p.time.IDLE();
                p.stack().Push(-100L);
                p.time.SLEEP();
            }
            p.stack().Push(1L);
            p.time.OFFCYCLE();
        },
        5000));
    ASSERT_EQ(firings.size(), 3u);
    // Both periods take 300 ms, 400 or more when each idle restarts the
    // timer, about 100 when an idle fires it at once. On a busy machine a
    // firing may come late: the period before it grows and the phase then
    // shortens the period after it. So the shorter period tells a restart
    // and the longer one a firing at once, unless two firings in a row are
    // late.
    const long first = firings[1] - firings[0], second = firings[2] - firings[1];
    EXPECT_LE(std::min(first, second), 370);
    EXPECT_GE(std::max(first, second), 250);
}
