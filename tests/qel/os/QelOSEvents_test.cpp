#include <QElapsedTimer>

#include <atomic>
#include <string>
#include <vector>

#include "OsThreadFixture.h"
#include "console/KeyInput.h"
#include "device/link/QelEvent.h"
#include "device/screen/GrphFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "program/QelApp.h"
#include "io/IOPath.h"
#include "values/AppStop.h"

namespace {

TEST(SysResponse, PromptKeysAndDecoding)
{
    struct Case {
        short flags;
        const char* prompt;
        std::vector<short> keys;
    };
    const Case cases[] = {
        {0, "Press Enter", {0}},
        {1, "Press  o(K)", {'K', 13, 0}},
        {3, "Press  o(K) (R)etry", {'K', 13, 'R', 0}},
        {7, "Press  o(K) (R)etry (C)ancel", {'K', 13, 'R', 'C', 0}},
        {4, "Press  (C)ancel", {'C', 0}},
    };
    for (const Case& c : cases) {
        std::string prompt = "Press ";
        std::vector<short> keys;
        QelOS::_BuildSysResponseInfo(c.flags, prompt, keys);
        EXPECT_EQ(c.prompt, prompt) << c.flags;
        EXPECT_EQ(c.keys, keys) << c.flags;
    }
    EXPECT_EQ(0, QelOS::_DecodeSysResponse(0, 'R'));
    EXPECT_EQ(1, QelOS::_DecodeSysResponse(3, 'K'));
    EXPECT_EQ(1, QelOS::_DecodeSysResponse(3, 13));
    EXPECT_EQ(2, QelOS::_DecodeSysResponse(3, 'R'));
    EXPECT_EQ(4, QelOS::_DecodeSysResponse(3, 27));
    EXPECT_EQ(4, QelOS::_DecodeSysResponse(7, 'C'));
}

class OsEvents : public OsThread {};

TEST_F(OsEvents, SystemErrorBoxAnswersByKey)
{
    std::vector<short> results;
    ASSERT_TRUE(runOnOs([&](QelOS& os) {
        for (int i = 0; i < 3; ++i)
            results.push_back(os.SysErrorCall("Disk trouble", 7));
    }));
    ASSERT_TRUE(waitForKeyWait());
    // The prompt stands on the box's bottom line, two blanks after Press.
    bool shown = false;
    for (int r = 1; r <= 8; ++r)
        shown = shown || row(r).find("Press  o(K) (R)etry (C)ancel") != std::string::npos;
    EXPECT_TRUE(shown);
    // Keys the box does not take are read and passed over.
    press('x');
    press('k');
    ASSERT_TRUE(waitForKeyWait());
    press('R');
    ASSERT_TRUE(waitForKeyWait());
    press(27);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ((std::vector<short>{1, 2, 4}), results);
    // The screen under the box is back.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(std::string(40, ' '), row(r)) << r;
}

TEST_F(OsEvents, StopKeyWithoutProgramArrivesAsEscape)
{
    short key = 0;
    ASSERT_TRUE(runOnOs([&](QelOS&) { key = GetKey(0, false); }));
    ASSERT_TRUE(waitForKeyWait());
    press(0x1D00);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(27, key);
}

TEST_F(OsEvents, HotKeysAreTakenOnTheWay)
{
    short ready = 0;
    short key = 0;
    bool graphics = false;
    std::atomic<bool> pressed{false};
    ASSERT_TRUE(runOnOs([&](QelOS&) {
        // Lets the three keys arrive first (a key ends an idle early).
        while (!pressed)
            HookOS(50);
        ready = KbdReady();
        graphics = GrphGetGraphicsMode() != 0;
        key = GetKey(0, false);
    }));
    press(0x2703);   // graphics layer shown
    press(0x2603);   // contrast up
    press('A');
    pressed = true;
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(1, ready);
    EXPECT_TRUE(graphics);
    EXPECT_EQ('A', key);
}

TEST_F(OsEvents, StopAndHotKeysActBehindKeysNotYetRead)
{
    std::atomic<int> phase{0};   // keys of phase n pressed: 2n - 1; phase n done: 2n
    std::vector<short> read;
    bool graphics = false;
    std::string stopped;
    ASSERT_TRUE(runOnOs([&](QelOS& os) {
        auto waitForPhase = [&phase](int n) {
            while (phase.load() < n)
                HookOS(10);
        };
        // Without a program the stop key turns into an Escape in its place.
        waitForPhase(1);
        KbdReady();
        graphics = GrphGetGraphicsMode() != 0;
        for (int i = 0; i < 3; ++i)
            read.push_back(GetKey(0, false));
        phase = 2;
        // A computing program is stopped; the keys typed for it before the
        // stop key end with it, a key typed after it stays.
        QelApp program(&os);
        os.NowRunning(&program);
        waitForPhase(3);
        try {
            KbdPoll(os);
        } catch (const AppStop& stop) {
            stopped = stop.Message();
        }
        os.NowStopping(&program);
        read.push_back(GetKey(0, false));
    }));
    press('A');
    press(0x2703);   // graphics layer shown
    press(0x1D00);
    press('B');
    phase = 1;
    ASSERT_TRUE(waitFor([&phase] { return phase.load() == 2; }));
    press('x');
    press('y');
    press(0x1D00);
    press('z');
    phase = 3;
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(graphics);
    EXPECT_EQ(stopped, "User abort... ");
    EXPECT_EQ(read, (std::vector<short>{'A', 27, 'B', 'z'}));
}

TEST_F(OsEvents, KeyWaitsEndByTimeOutKeyOrEvent)
{
    short timedOut = -1;
    long waited = 0;
    short byEvent = -1;
    short escTaken = -1;
    short afterEsc = 0;
    std::atomic<int> waitsDone{0};
    ASSERT_TRUE(runOnOs([&](QelOS&) {
        QElapsedTimer clock;
        clock.start();
        timedOut = GetKey(300, false);
        waited = static_cast<long>(clock.elapsed());
        waitsDone = 1;
        byEvent = GetKey(0, true);
        escTaken = IsEscKey();
        waitsDone = 2;
        afterEsc = GetKey(0, false);
    }));
    // Past the timed wait, into the wait that an event ends.
    ASSERT_TRUE(waitFor([&waitsDone] { return waitsDone == 1; }));
    ASSERT_TRUE(waitForKeyWait());
    thread.netherWorld()->postEvent(QelEvent(QelEvent::Chirp));
    // The event ends the second wait; the third then waits for a key.
    ASSERT_TRUE(waitFor([&waitsDone] { return waitsDone == 2; }));
    ASSERT_TRUE(waitForKeyWait());
    press('A');
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(0, timedOut);
    EXPECT_GE(waited, 290);
    EXPECT_EQ(0, byEvent);
    EXPECT_EQ(0, escTaken);
    EXPECT_EQ('A', afterEsc);
}

TEST_F(OsEvents, OkKeysAndCharacterCodes)
{
    std::vector<short> got;
    ASSERT_TRUE(runOnOs([&](QelOS&) {
        const short yes[] = {89, 0};
        got.push_back(WaitForOkKey(yes, 0));   // n refused, y taken
        got.push_back(WaitForOkKey(yes, 0));   // Escape always
        got.push_back(AnyChar());              // 6 5 1
        got.push_back(AnyChar());              // 0 6 5
    }));
    for (int k : {int('n'), int('y'), 27, int('6'), int('5'), int('1'), int('0'), int('6'), int('5')})
        press(k);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ((std::vector<short>{89, 27, -1, 65}), got);
}

TEST_F(OsEvents, CharacterChartRestoresTheDisplay)
{
    short picked = 0;
    ASSERT_TRUE(runOnOs([&](QelOS& os) {
        os.GetDisplayPath()->output_string("keep me");
        picked = AnyChar();
    }));
    press('A');   // not a digit: the chart opens and A itself is dropped
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_NE(std::string::npos, row(2).find("x00"));
    press(0x2700);   // Right
    press(0x2800);   // Down: code 33
    press(13);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(33, picked);
    EXPECT_EQ("keep me", row(1).substr(0, 7));
}

}  // namespace

namespace {

bool ScreenHas(const TextScreenCopy& screen, const std::string& text)
{
    for (int r = 1; r <= screen.rows; ++r)
        if (screen.rowText(r).find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(OsEvents, EventsArrivingDuringAMessageWaitComeAfterIt)
{
    thread.netherWorld()->postEvent(QelEvent(QelEvent::Message, 0, 0, "first"));
    thread.netherWorld()->postEvent(QelEvent(QelEvent::Message, 0, 0, "second"));
    int served = 0;
    ASSERT_TRUE(runOnOs([&](QelOS& os) { served = os.ServiceEvents(); }));
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_TRUE(ScreenHas(thread.textInfo()->snapshot(), "first"));
    EXPECT_FALSE(ScreenHas(thread.textInfo()->snapshot(), "second"));
    press(13);
    ASSERT_TRUE(waitFor([&] { return ScreenHas(thread.textInfo()->snapshot(), "second"); }));
    ASSERT_TRUE(waitForKeyWait());
    press(13);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(2, served);
}

TEST_F(OsEvents, StopKeyDuringAnEventServiceDoesNotEndTheProgram)
{
    bool stillActive = false;
    ASSERT_TRUE(runOnOs([&](QelOS& os) {
        QelApp program(&os);
        os.NowRunning(&program);
        os.ServiceEvent(QelEvent(QelEvent::FlashMounted, 0, 0, "card"));
        stillActive = os.ActiveSys() == &program;
        os.NowStopping(&program);
    }));
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_TRUE(ScreenHas(thread.textInfo()->snapshot(), "Compact Flash Device ready at"));
    press(0x1D00);   // ignored while the event is served: it closes the box as Escape
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(stillActive);
}

}  // namespace
