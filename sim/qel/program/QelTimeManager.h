#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "compiler/Fct.h"

class IOPath;
class Stack;

// What the time group needs of the program and the OS around it. The
// interpreter, the console, the A/D group, the transfer manager and the
// exchange fill these in when they make a program; an empty entry stands for
// a service that has nothing to do (it gives 0).
struct TimeServices {
    // Runs a handler as a program function (QelApp::Exec); its result, 1 when
    // the handler ended with HALT.
    std::function<int(Fct*)> exec;
    // The services CheckInterrupts polls, each giving nonzero to end a wait:
    std::function<int()> keyService;      // QelAppKeyMgr::Service: soft keys, ONKBD, stop key
    std::function<int()> a2dService;      // QelA2dManager::Service: ONA2D handlers
    std::function<int()> xferFromComm;    // XferManager::BGXfer_FromComm
    std::function<int()> xferToComm;      // XferManager::BGXfer_ToComm
    std::function<int()> remoteProcess;   // RemoteManager::Process: the exchange poll
    std::function<int()> serviceOnReady;  // XferManager::ServiceOnReady: ON-READY groups
    // Before an idle word waits: announces the program's soft keys and the
    // current context to the exchange (QelApp::IdleHookFctKeys,
    // RemoteManager::SendContext).
    std::function<void()> announceIdle;
    // Serves the pending simulator events once (QelOS::ServiceEvents).
    std::function<void()> serviceEvents;
    // The check made before every instruction: a stop of the language thread
    // (power off) and the stop key end the program there; other keys stay
    // queued. SLEEP makes it after every wake.
    std::function<void()> attend;
    // The default destination of text results (the OS display path); with
    // none, text without a destination on the stack is dropped.
    std::function<IOPath*()> display;
    // The clock and the waits of the idle words. Empty entries stand for the
    // device's own; a test hands in a clock that it moves itself.
    std::function<int64_t()> clockMs;   // a steady count of milliseconds: the host's
    std::function<void(long)> idle;     // waits ms at most, less when a wake comes: HookOS
    std::function<void(long)> pause;    // a host sleep of ms that no wake ends
};

// The time keywords of one program: time and date, the device clock and time
// zone, the event hooks ONCYCLE, ONTIC and ONTIME, and the idle words IDLE,
// TIDLE and SLEEP, during which the program's event hooks run. Every keyword
// works on the owner program's operand stack (language thread).
//
// The ten user timers belong to the thread object and outlive programs: each
// IDLE and TIDLE re-arms them from this program's own settings (Restore), so
// a timer running with the same interval keeps its phase and one this program
// does not use is stopped.
class QelTimeManager {
public:
    static constexpr int TimerCount = 10;

    // The keywords work on the owning program's operand stack.
    explicit QelTimeManager(Stack& stack, TimeServices services = {});
    QelTimeManager(const QelTimeManager&) = delete;
    QelTimeManager& operator=(const QelTimeManager&) = delete;

    TimeServices& Services() { return services_; }

    // ( -- ms )
    void GETMS();
    // ( -- secs ) and ( secs -- ): the device clock.
    void GETTDS();
    void SETTDS();
    // ( secs -- second minute hour ), ( secs -- day month year ),
    // ( secs -- second minute hour day month year ): splits seconds.
    void TIME();
    void DATE();
    void SECS2TD();
    // ( second minute hour day month year -- secs )
    void TD2SECS();
    // ( day month year -- n ): 1 is Sunday; day of the year 1 to 366.
    void DAYOFWK();
    void DAYOFYR();
    // ( [destination] secs -- ): "Tue Mar  5 2024 09:07:02".
    void CTIME();
    // ( [destination] -- ) and ( text -- ): the one time zone.
    void GETTZ();
    void GETTZALL();
    void SETTZ();
    // ( seconds n fct -- ): user timer n (1 to 10) with its period and handler.
    void ONCYCLE();
    // ( n -- ): stops user timer n and removes its handler.
    void OFFCYCLE();
    // ( fct -- ) and ( -- ): the one-second tick handler.
    void ONTIC();
    void OFFTIC();
    // ( secs fct -- ) and ( -- ): the alarm and its handler; OFFTIME keeps
    // the alarm time.
    void ONTIME();
    void OFFTIME();
    // ( -- ): idles until a handler ends the wait (HALT).
    void IDLE();
    // ( seconds -- ): idles at most the whole seconds given, or until a
    // handler ends the wait.
    void TIDLE();
    // ( ms -- ): waits ms; a negative value busy-waits its absolute value
    // serving nothing.
    void SLEEP();

    // The services of the idle words.
    void Restore();
    int ServiceClick();
    int ServiceAlarmClock();
    int ServiceTimers();
    int CheckInterrupts();
    void TimedIdle(long ms);

    // Settings, for inspection.
    long Interval(int timer) const;
    const Fct* CycleHandler(int timer) const;
    const Fct* TickHandler() const { return tickHandler_.Address(); }
    long AlarmTime() const { return alarmTime_; }
    const Fct* AlarmHandler() const { return alarmHandler_.Address(); }

private:
    Stack& stack() { return stack_; }
    // Pops a function value; fatal run-time error 15 when the top is none.
    KeptFct popHandler();
    // Pops a timer number 1 to 10 as 0 to 9; fatal run-time error 43 outside.
    int popTimerNumber();
    // Runs a handler; one freed since it was set ends the program.
    int run(const KeptFct& handler);
    static int poll(const std::function<int()>& service);
    // The clock and the waits: the services' or the device's.
    int64_t nowMs() const;
    void idle(long ms);
    void pause(long ms);
    void attend();
    void hookOS_SE(long ms);
    void writeText(const std::string& text);

    Stack& stack_;
    std::array<long, TimerCount> intervals_{};
    std::array<KeptFct, TimerCount> cycleHandlers_{};
    KeptFct tickHandler_;
    long alarmTime_ = 0;
    KeptFct alarmHandler_;
    TimeServices services_;
};

// A timer number 1 to 10 as the OS layer's 0 to 9.
inline int timer_number(int n)
{
    return n - 1;
}
