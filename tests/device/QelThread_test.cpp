#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <string>

#include "LanguageThreadFixture.h"
#include "TimedRuns.h"
#include "device/screen/DisplayFunctions.h"
#include "device/KeyboardFunctions.h"

namespace {

// Times one idle on the language thread.
long timedIdle(long ms)
{
    QElapsedTimer clock;
    clock.start();
    HookOS(ms);
    return long(clock.elapsed());
}

MPoint cell(int col, int row)
{
    MPoint p;
    p.h = int16_t(col);
    p.v = int16_t(row);
    return p;
}

// A small terminal: waits for keys in long idles and writes each key's
// character on row 1, moving the cursor after it.
void typewriter()
{
    for (int col = 1;; ++col) {
        int16_t code = 0;
        while (!TheLanguageSide->_qelGetKey(code))
            HookOS(10000);
        const MPoint p = cell(col, 1);
        lcd_putch_xy(&p, uint8_t(code));
        const MPoint next = cell(col + 1, 1);
        lcd_cursor_xy(&next);
    }
}

}  // namespace

TEST_F(LanguageThread, KeysReachTheSessionAndPowerOffEndsItsKeyWait)
{
    ASSERT_TRUE(powerOnWith(typewriter));
    thread.keyPress('H');
    thread.keyPress('i');
    EXPECT_TRUE(waitFor([this] { return thread.textInfo()->snapshot().rowText(1).substr(0, 2) == "Hi"; }));
    EXPECT_EQ(thread.textInfo()->snapshot().cursorCol, 3);

    // Power off while it waits in a 10 s idle: it ends within that one idle.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(stopAndWait(5000));
    EXPECT_LT(clock.elapsed(), 5000);

    // Power off leaves a blank text screen without cursor.
    const TextScreenCopy screen = thread.textInfo()->snapshot();
    EXPECT_EQ(screen.rowText(1), std::string(40, ' '));
    EXPECT_EQ(screen.cursorType, ctNone);
}

TEST_F(LanguageThread, GuiReadersSeeEachChangeThroughTheSnapshot)
{
    std::string seen;
    QObject receiver;
    QObject::connect(thread.textInfo(), &TextInfo::updateText, &receiver,
                     [&seen](TextInfo* screen) { seen = screen->snapshot().rowText(1).substr(0, 3); });
    ASSERT_TRUE(powerOnWith(typewriter));
    thread.keyPress('a');
    thread.keyPress('b');
    thread.keyPress('c');
    EXPECT_TRUE(waitFor([&seen] { return seen == "abc"; }));
}

TEST_F(LanguageThread, TheTickWakesTheIdle)
{
    std::atomic<long> elapsed{-1};
    std::atomic<bool> ticked{false};
    ASSERT_TRUE(powerOnWith([&] {
        elapsed = timedIdle(10000);
        ticked = TheLanguageSide->_qelHasTicked();
        for (;;)
            HookOS(10000);
    }));
    EXPECT_TRUE(waitFor([&] { return elapsed >= 0; }));
    EXPECT_TRUE(stopAndWait());   // before the values the session writes go
    // The tick comes a second after the start; without its wake the idle
    // would last its whole 10 s.
    EXPECT_GE(elapsed, 500);
    EXPECT_LT(elapsed, 9000);
    EXPECT_TRUE(ticked);
}

TEST_F(LanguageThread, UserTimersWakeTheIdleAndKeepTheirPhaseWhenSetAlike)
{
    struct Results {
        long elapsed = -1;
        bool fired = false, keptFlag = false, relaunchedClears = true, stopped = false, outOfRange = true;
        bool done = false;
    };
    // The timer's first firing, 50 ms after the start, ends the idle; without
    // its wake only the one-second tick would. A busy machine can hold the
    // language thread up as long, so that bound is judged over up to three
    // runs.
    const auto run = [this] {
        QMutex guard;
        Results results;
        EXPECT_TRUE(powerOnWith([&] {
            Results r;
            TheLanguageSide->_qelSetUserTimer(3, 50);
            r.elapsed = timedIdle(10000);
            r.fired = TheLanguageSide->_qelUserTimerTriggered(3);
            // Wait for the next firing, then set the same interval: nothing restarts
            // and the fired flag stays.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 200)
                HookOS(200 - clock.elapsed());
            TheLanguageSide->_qelSetUserTimer(3, 50);
            r.keptFlag = TheLanguageSide->_qelUserTimerTriggered(3);
            // Another interval relaunches it, clearing the flag.
            HookOS(0);
            clock.restart();
            while (clock.elapsed() < 200)
                HookOS(200 - clock.elapsed());
            TheLanguageSide->_qelSetUserTimer(3, 5000);
            r.relaunchedClears = TheLanguageSide->_qelUserTimerTriggered(3);
            TheLanguageSide->_qelSetUserTimer(3, 0);
            r.stopped = true;
            TheLanguageSide->_qelSetUserTimer(10, 50);
            TheLanguageSide->_qelSetUserTimer(-1, 50);
            r.outOfRange =
                TheLanguageSide->_qelUserTimerTriggered(10) || TheLanguageSide->_qelUserTimerTriggered(-1);
            r.done = true;
            {
                QMutexLocker lock(&guard);
                results = r;
            }
            for (;;)
                HookOS(10000);
        }));
        EXPECT_TRUE(waitFor([&] {
            QMutexLocker lock(&guard);
            return results.done;
        }));
        EXPECT_TRUE(stopAndWait());  // before the values the session writes go
        QMutexLocker lock(&guard);
        EXPECT_GE(results.elapsed, 30);
        EXPECT_TRUE(results.fired);
        EXPECT_TRUE(results.keptFlag);
        EXPECT_FALSE(results.relaunchedClears);
        EXPECT_FALSE(results.outOfRange);
        if (results.elapsed >= 900)
            return ::testing::AssertionFailure() << "the idle ended after " << results.elapsed << " ms";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(withinBoundsInOneOf(3, run));
}

TEST_F(LanguageThread, AKeyPressedWhileComputingMakesTheNextIdleReturnAtOnce)
{
    // A wake lost while the session computes leaves its first idle waiting
    // for the tick, a second after the start. A busy machine can hold the
    // language thread up as long, so that bound is judged over up to three
    // runs.
    const auto run = [this] {
        std::atomic<bool> computing{false};
        std::atomic<long> first{-1}, second{-1};
        EXPECT_TRUE(powerOnWith([&] {
            computing = true;
            QElapsedTimer clock;
            clock.start();
            while (!TheLanguageSide->_qelHasKey() && clock.elapsed() < 5000) {
            }  // busy, never idling
            first = timedIdle(5000);
            second = timedIdle(100);  // the pending wake was used up
            for (;;)
                HookOS(10000);
        }));
        EXPECT_TRUE(waitFor([&] { return bool(computing); }));
        thread.keyPress('k');
        EXPECT_TRUE(waitFor([&] { return second >= 0; }));
        EXPECT_TRUE(stopAndWait());  // before the values the session writes go
        EXPECT_GE(second, 90);
        if (first >= 500)
            return ::testing::AssertionFailure() << "the first idle took " << first << " ms";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(withinBoundsInOneOf(3, run));
}

TEST_F(LanguageThread, NoWakeIsLostWhileKeysArriveAtAnyMoment)
{
    // The session alternates between short computations and long idles; a
    // key whose wake were lost would leave it in a 10 s idle with the key
    // still queued, until the next key or the one-second tick ends it. The
    // test looks for that state while the keys go in and until the session
    // has them all, as long as that takes.
    constexpr int Keys = 400;
    bool lost = false;
    const auto lostAWake = [&lost] { return lost = lost || TheLanguageSide->_qelIdlesPastAKey(); };
    std::atomic<int> received{0};
    ASSERT_TRUE(powerOnWith([&] {
        for (unsigned n = 0;; ++n) {
            int16_t code = 0;
            while (TheLanguageSide->_qelGetKey(code))
                ++received;
            if (n % 3 == 0) {
                QElapsedTimer busy;
                busy.start();
                while (busy.nsecsElapsed() < 200000) {
                }
            }
            HookOS(10000);
        }
    }));
    for (int i = 0; i < Keys; ++i) {
        thread.keyPress('k');
        if (i % 7 == 0)
            QCoreApplication::processEvents();
        if (i % 5 == 0) {
            QThread::usleep(100);
            lostAWake();
        }
    }
    EXPECT_TRUE(waitFor([&] { return lostAWake() || received == Keys; })) << received << " of " << Keys;
    EXPECT_FALSE(lost) << "the session idled with a key queued and no wake on its way";
    EXPECT_EQ(received, Keys);
    EXPECT_TRUE(stopAndWait());   // before the count the session writes goes
}

TEST_F(LanguageThread, HookOSZeroReturnsAtOnceUntilAStopWasAsked)
{
    std::atomic<bool> returned{false};
    std::atomic<int> caught{0};
    std::atomic<int> caughtAgain{0};
    ASSERT_TRUE(powerOnWith([&] {
        HookOS(0);
        returned = true;
        while (!TheLanguageSide->_qelStopRequested()) {
        }
        try {
            HookOS(0);
        } catch (int signal) {
            caught = signal;  // a handler that swallows everything...
        }
        try {
            HookOS(0);  // ...meets the stop signal again at the next idle
        } catch (int signal) {
            caughtAgain = signal;
            throw;
        }
    }));
    ASSERT_TRUE(waitFor([&] { return bool(returned); }));
    EXPECT_TRUE(stopAndWait());
    EXPECT_EQ(caught, QelStopSignal);
    EXPECT_EQ(caughtAgain, QelStopSignal);
}

namespace {

std::atomic<long> hookedMs{-1};

// A host's idle hook that answers every wait with a key.
void PressAKey(long ms)
{
    hookedMs = ms;
    TheQELThread->keyPress('k');
}

}  // namespace

TEST_F(LanguageThread, AnIdleHookSeesEachIdleAndWhatItQueuesEndsThatIdleAtOnce)
{
    TheLanguageSide->_qelSetIdleHook(&PressAKey);
    std::atomic<long> waited{-1};
    std::atomic<int> key{0};
    ASSERT_TRUE(powerOnWith([&] {
        waited = timedIdle(10000);
        int16_t code = 0;
        if (TheLanguageSide->_qelGetKey(code))
            key = code;
        HookOS(10000);
    }));
    ASSERT_TRUE(waitFor([&] { return waited >= 0; }));
    EXPECT_TRUE(stopAndWait());
    TheLanguageSide->_qelSetIdleHook(nullptr);
    EXPECT_LT(waited, 5000);
    EXPECT_EQ(key, 'k');
    EXPECT_EQ(hookedMs, 10000);
}

TEST_F(LanguageThread, AStopRightAfterPowerOnIsNotLost)
{
    // No session: the thread idles until it is stopped.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(thread.powerOn());
        thread.stopQel(0);
        ASSERT_TRUE(waitFor([this] { return thread.isFinished(); })) << "round " << i;
    }
}

TEST_F(LanguageThread, PowerOnRefusesWhileTheThreadStillRuns)
{
    ASSERT_TRUE(thread.powerOn());
    EXPECT_FALSE(thread.powerOn());
    EXPECT_TRUE(stopAndWait());
    EXPECT_TRUE(thread.powerOn());
}

TEST_F(LanguageThread, PowerOffAndOnStartsAfresh)
{
    std::atomic<bool> firstRunSettled{false};
    ASSERT_TRUE(powerOnWith([&] {
        TheLanguageSide->_qelSetRelCWD(QStringLiteral("/User"));
        while (TheLanguageSide->_qelMsCount() < 1000)
            HookOS(1000 - TheLanguageSide->_qelMsCount());
        firstRunSettled = true;
        for (;;)
            HookOS(10000);
    }));
    ASSERT_TRUE(waitFor([&] { return bool(firstRunSettled); }, 5000));
    thread.keyPress('x');  // left unread
    ASSERT_TRUE(stopAndWait());
    thread.keyPress('y');  // pressed while off

    struct Fresh {
        bool hasKey = true;
        QString cwd;
        int32_t ms = -1;
    };
    QMutex guard;
    Fresh fresh;
    std::atomic<bool> done{false};
    ASSERT_TRUE(powerOnWith([&] {
        Fresh f;
        f.ms = TheLanguageSide->_qelMsCount();
        f.hasKey = TheLanguageSide->_qelHasKey();
        f.cwd = TheLanguageSide->_qelRelCWD();
        {
            QMutexLocker lock(&guard);
            fresh = f;
        }
        done = true;
        for (;;)
            HookOS(10000);
    }));
    ASSERT_TRUE(waitFor([&] { return bool(done); }));
    QMutexLocker lock(&guard);
    EXPECT_FALSE(fresh.hasKey);
    EXPECT_EQ(fresh.cwd, QStringLiteral("/"));
    // A count carried over from the first run would read 1000 or more.
    EXPECT_GE(fresh.ms, 0);
    EXPECT_LT(fresh.ms, 1000);
}

TEST_F(LanguageThread, TheBeeperReachesTheGuiAsAQueuedSignal)
{
    unsigned long beeped = 0;
    QObject panel;
    QObject::connect(&thread, &qel_thread::startBeeper, &panel, [&beeped](ulong ms) { beeped = ms; });
    ASSERT_TRUE(powerOnWith([] {
        kbd_beeper(250);
        for (;;)
            HookOS(10000);
    }));
    EXPECT_TRUE(waitFor([&] { return beeped == 250; }));
}

TEST_F(LanguageThread, SharedSettingsAreKeptForTheOsLayer)
{
    thread.setFileSystemBase(QStringLiteral("/tmp/fs"));
    thread.setQx(true);
    thread.setBatteryState(2);
    EXPECT_EQ(TheLanguageSide->_qelFileSystemBase(), QStringLiteral("/tmp/fs"));
    EXPECT_TRUE(TheLanguageSide->_isAnQx());
    EXPECT_EQ(TheLanguageSide->_qelBatteryState(), 2);
    EXPECT_EQ(TheQELThread, &thread);
}

TEST(LanguageThreadLifetime, DestroyingTheThreadObjectEndsAWaitingSession)
{
    {
        qel_thread thread;
        thread.setSession(typewriter);
        ASSERT_TRUE(thread.powerOn());
        QThread::msleep(20);
    }  // the destructor stops the language thread and waits for it
    EXPECT_EQ(TheQELThread, nullptr);
}

namespace {

// The attention word the interpreter reads before every instruction: set by
// what the keyboard poll acts on, its one-shot bits cleared by the reader.
TEST_F(LanguageThread, TheAttentionWordFollowsKeysTicksBatteryAndStop)
{
    using A = LanguageThreadSide::Attention;
    const auto clear = [] { TheLanguageSide->_qelClearAttention(A::attnOnce); };
    EXPECT_EQ(TheLanguageSide->_qelAttention(), 0u);

    thread.keyPress('a');
    thread.keyPress('b');
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnKeys));
    clear();
    int16_t key = 0;
    ASSERT_TRUE(TheLanguageSide->_qelGetKey(key));
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnKeys)) << "a key is still queued";
    clear();
    ASSERT_TRUE(TheLanguageSide->_qelGetKey(key));
    EXPECT_EQ(TheLanguageSide->_qelAttention(), 0u) << "the queue is empty";
    TheLanguageSide->_qelUngetKey(0x1D00);
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnKeys));
    clear();

    thread.tic();
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnTick));
    clear();

    thread.setBatteryState(1);
    clear();
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnBattery)) << "kept while the battery is low";
    thread.setBatteryState(0);
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnPoll)) << "one more check when it is OK again";
    clear();

    thread.stopQel(0);
    clear();
    EXPECT_EQ(TheLanguageSide->_qelAttention(), uint32_t(A::attnStop));
}

}  // namespace
