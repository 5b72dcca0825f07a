/*
 * Gives a program its clock and date words, its timer, tick and alarm events, and the words that
 * wait. The ON and OFF words keep handlers, intervals and the alarm time in this object, and
 * Restore arms the device from the kept intervals and time. IDLE and TIDLE call Restore first,
 * then alternate between waiting and CheckInterrupts, which runs the handlers that are due and
 * ends the wait when one reports nonzero. SLEEP only waits and runs none of these handlers. Host
 * access goes through optional service callbacks, most with a fallback or no effect when unset.
 */
#include "program/QelTimeManager.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "device/clock/ClockFunctions.h"
#include "device/LanguageThreadSide.h"
#include "values/NumberConversion.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/TickFanOut.h"

namespace {

// The consumer number of the program's once-a-second event on the tick
// fan-out.
constexpr int16_t ProgramTickConsumer = 1;

// Integer products wrap, as every integer overflow of the language does.
long wrappingTimes1000(long value)
{
    // Signed overflow is undefined in C++, so the product is formed in unsigned arithmetic, where
    // wrapping is defined, and then converted back.
    return static_cast<long>(static_cast<unsigned long>(value) * 1000ul);
}

}  // namespace

QelTimeManager::QelTimeManager(Stack& stack, TimeServices services)
    : stack_(stack), services_(std::move(services))
{
}

// Takes the zero-based index, not the number a program uses; an index out of range reads as 0, the
// same as a timer that is off.
long QelTimeManager::Interval(int timer) const
{
    return timer >= 0 && timer < TimerCount ? intervals_[size_t(timer)] : 0;
}

const Fct* QelTimeManager::CycleHandler(int timer) const
{
    return timer >= 0 && timer < TimerCount ? cycleHandlers_[size_t(timer)].Address() : nullptr;
}

// Stops the program with a fatal error when the operand is no function, so callers can store the
// result without checking it.
KeptFct QelTimeManager::popHandler()
{
    const KeptFct handler(stack().PopHandleIF(qtFct));
    if (!handler.IsSet())
        QELfatal_error(qeFctRequired);
    return handler;
}

// Programs count timers from 1 to TimerCount. The range is checked before timer_number converts
// the number, because callers index the arrays with the result unchecked.
int QelTimeManager::popTimerNumber()
{
    const int n = stack().PopShortInt();
    if (n < 1 || n > TimerCount)
        QELfatal_error(qeValueOutOfRange);
    return timer_number(n);
}

// The function is looked up at the moment of the event, since a kept handler may no longer be live
// by then; that case is fatal. The result matters to the idle words: nonzero ends the wait, and 0,
// also given when no exec service is set, lets it go on.
int QelTimeManager::run(const KeptFct& handler)
{
    Fct* fct = handler.Live();
    if (!fct)
        QELfatal_error("Corrupt function", "See call stack");
    return services_.exec ? services_.exec(fct) : 0;
}

// A service that is not set counts as having nothing to report.
int QelTimeManager::poll(const std::function<int()>& service)
{
    return service ? service() : 0;
}

int64_t QelTimeManager::nowMs() const
{
    if (services_.clockMs)
        return services_.clockMs();
    // The steady clock never jumps, so setting the date or time during a wait does not change its
    // length.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void QelTimeManager::idle(long ms)
{
    if (services_.idle)
        services_.idle(ms);
    else
        HookOS(ms);
}

void QelTimeManager::pause(long ms)
{
    if (services_.pause)
        services_.pause(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QelTimeManager::attend()
{
    if (services_.attend)
        services_.attend();
}

void QelTimeManager::hookOS_SE(long ms)
{
    idle(ms);
    if (services_.serviceEvents)
        services_.serviceEvents();
}

void QelTimeManager::writeText(const std::string& text)
{
    stack().StringToPathOrChar(services_.display ? services_.display() : nullptr, text);
}

// ---- Clock and dates -------------------------------------------------------

void QelTimeManager::GETMS()
{
    stack().Push(static_cast<long>(GetMsCount()));
}

void QelTimeManager::GETTDS()
{
    unsigned long secs = 0;
    read_timedate(secs);
    stack().Push(static_cast<long>(secs));
}

void QelTimeManager::SETTDS()
{
    set_timedate(static_cast<unsigned long>(stack().PopLongInt()));
}

void QelTimeManager::TIME()
{
    short year, month, day, hour, minute, second;
    secs_to_td(static_cast<unsigned long>(stack().PopLongInt()), year, month, day, hour, minute, second);
    // Pushed in reverse, so that the hour ends on top of the stack.
    stack().Push(second);
    stack().Push(minute);
    stack().Push(hour);
}

void QelTimeManager::DATE()
{
    short year, month, day, hour, minute, second;
    secs_to_td(static_cast<unsigned long>(stack().PopLongInt()), year, month, day, hour, minute, second);
    stack().Push(day);
    stack().Push(month);
    stack().Push(year);
}

void QelTimeManager::SECS2TD()
{
    short year, month, day, hour, minute, second;
    secs_to_td(static_cast<unsigned long>(stack().PopLongInt()), year, month, day, hour, minute, second);
    stack().Push(second);
    stack().Push(minute);
    stack().Push(hour);
    stack().Push(day);
    stack().Push(month);
    stack().Push(year);
}

void QelTimeManager::TD2SECS()
{
    Stack& s = stack();
    // Each pop is its own statement because the order matters, and C++ does not fix the order in
    // which function arguments are evaluated. The year is on top, just as SECS2TD leaves it, so
    // the two words undo each other's stack layout.
    const short year = s.PopShortInt();
    const short month = s.PopShortInt();
    const short day = s.PopShortInt();
    const short hour = s.PopShortInt();
    const short minute = s.PopShortInt();
    const short second = s.PopShortInt();
    s.Push(static_cast<long>(td_to_secs(year, month, day, hour, minute, second)));
}

void QelTimeManager::DAYOFWK()
{
    Stack& s = stack();
    const short year = s.PopShortInt();
    const short month = s.PopShortInt();
    const short day = s.PopShortInt();
    s.Push(day_of_week(year, month, day));
}

void QelTimeManager::DAYOFYR()
{
    Stack& s = stack();
    const short year = s.PopShortInt();
    const short month = s.PopShortInt();
    const short day = s.PopShortInt();
    s.Push(day_of_year(year, month, day));
}

void QelTimeManager::CTIME()
{
    const auto secs = static_cast<unsigned long>(stack().PopLongInt());
    writeText(format_ctime(secs));
}

void QelTimeManager::GETTZ()
{
    writeText(timezone_get());
}

void QelTimeManager::GETTZALL()
{
    writeText(timezone_list());
}

void QelTimeManager::SETTZ()
{
    timezone_set(stack().PopStringFatal());
}

// ---- Event hooks -----------------------------------------------------------

void QelTimeManager::ONCYCLE()
{
    // All three operands are popped before anything is stored, so a fatal error in one of them
    // leaves the timer's earlier event as it was.
    const KeptFct handler = popHandler();
    const int timer = popTimerNumber();
    // Seconds become whole milliseconds with the rest cut off: 0.25 gives 250, and 0.0004 gives 0,
    // which ServiceTimers treats as off.
    const long ms = TruncToLong(stack().PopDouble() * 1000.0);
    intervals_[size_t(timer)] = ms;
    cycleHandlers_[size_t(timer)] = handler;
    set_cycle_timer(timer, ms);
}

void QelTimeManager::OFFCYCLE()
{
    const int timer = popTimerNumber();
    intervals_[size_t(timer)] = 0;
    cycleHandlers_[size_t(timer)] = KeptFct();
    set_cycle_timer(timer, 0);
}

void QelTimeManager::ONTIC()
{
    tickHandler_ = popHandler();
}

void QelTimeManager::OFFTIC()
{
    tickHandler_ = KeptFct();
}

void QelTimeManager::ONTIME()
{
    // Only records the event. The device alarm is armed later, by Restore at the start of an idle
    // word, or by ServiceAlarmClock when this runs inside the alarm handler.
    const KeptFct handler = popHandler();
    const long secs = stack().PopLongInt();
    alarmHandler_ = handler;
    alarmTime_ = secs;
}

void QelTimeManager::OFFTIME()
{
    alarmHandler_ = KeptFct();
}

// ---- Idle words ------------------------------------------------------------

void QelTimeManager::Restore()
{
    // Timers that are off are set too, with interval 0, which clears whatever a child program left
    // running in them.
    for (int i = 0; i < TimerCount; ++i)
        set_cycle_timer(i, intervals_[size_t(i)]);
    set_rtc_alarm(static_cast<unsigned long>(alarmTime_));
}

int QelTimeManager::ServiceClick()
{
    if (tickHandler_.IsSet() && HasTicked(ProgramTickConsumer))
        return run(tickHandler_);
    return 0;
}

int QelTimeManager::ServiceAlarmClock()
{
    if (alarmHandler_.IsSet() && is_rtc_alarm_ready()) {
        // An alarm rings once: the program forgets its time, so that no
        // later idle word arms it again. A handler that sets a new alarm
        // has it armed at once.
        set_rtc_alarm(0);
        // Cleared before the handler runs, not after, so that a time set by ONTIME inside the
        // handler survives and is armed below.
        alarmTime_ = 0;
        const int result = run(alarmHandler_);
        set_rtc_alarm(static_cast<unsigned long>(alarmTime_));
        return result;
    }
    return 0;
}

int QelTimeManager::ServiceTimers()
{
    for (int i = 0; i < TimerCount; ++i) {
        const KeptFct& handler = cycleHandlers_[size_t(i)];
        // The timer is asked only when it has a handler and a positive interval. A nonzero handler
        // result ends the scan at once, and the timers after it wait for the next call.
        if (handler.IsSet() && intervals_[size_t(i)] > 0 && is_timer_ready(i) && run(handler) != 0)
            return 1;
    }
    return 0;
}

// Returns 1 at the first service that reports nonzero, leaving the later ones for the next call,
// and 0 when the whole round passes quietly.
int QelTimeManager::CheckInterrupts()
{
    // A fixed order: keys come back between the other services so that a
    // stop key or a soft key is never held up for long.
    if (poll(services_.keyService))
        return 1;
    if (poll(services_.a2dService))
        return 1;
    if (ServiceClick())
        return 1;
    if (poll(services_.xferFromComm))
        return 1;
    if (poll(services_.keyService))
        return 1;
    if (ServiceTimers())
        return 1;
    if (poll(services_.keyService))
        return 1;
    if (poll(services_.xferToComm))
        return 1;
    if (ServiceAlarmClock())
        return 1;
    // Its result is ignored, so remote processing alone does not end an idle.
    poll(services_.remoteProcess);
    return poll(services_.serviceOnReady) != 0 ? 1 : 0;
}

void QelTimeManager::TimedIdle(long ms)
{
    const int64_t start = nowMs();
    Restore();
    if (services_.announceIdle)
        services_.announceIdle();
    for (;;) {
        // Recomputed on each pass, so early wake-ups and time spent in handlers count: with 2000
        // ms asked and 300 ms gone, the next wait is for 1700.
        const long remaining = ms - long(nowMs() - start);
        if (remaining <= 0)
            return;
        hookOS_SE(remaining);
        if (CheckInterrupts())
            return;
    }
}

void QelTimeManager::IDLE()
{
    Restore();
    if (services_.announceIdle)
        services_.announceIdle();
    // Has no time limit. The wait is cut into slices of 1000 ms, and the services are polled after
    // each one.
    do {
        hookOS_SE(1000);
    } while (!CheckInterrupts());
}

void QelTimeManager::TIDLE()
{
    // Whole seconds only: 2.7 waits 2000 ms, 0.9 not at all.
    const long ms = wrappingTimes1000(TruncToLong(stack().PopDouble()));
    // With zero or less the word returns at once, without arming the timers or polling any
    // service.
    if (ms > 0)
        TimedIdle(ms);
}

void QelTimeManager::SLEEP()
{
    const int64_t start = nowMs();
    const auto elapsed = [this, start] { return long(nowMs() - start); };
    const long ms = stack().PopLongInt();
    // The sign selects the kind of sleep: -500 blocks for 500 ms, 500 sleeps in the idle hook. The
    // most negative long has no positive counterpart, so it is replaced by the largest long.
    if (ms < 0) {
        // Blocks, serving nothing; keys wait in the queue but the stop key,
        // which ends the program, as power off does. It waits in host sleeps
        // of at most a millisecond instead of spinning. An idle of no time
        // serves nothing: it throws the stop signal once a stop was asked.
        const long wait = ms == std::numeric_limits<long>::min() ? std::numeric_limits<long>::max() : -ms;
        for (long remaining = wait - elapsed(); remaining > 0; remaining = wait - elapsed()) {
            idle(0);
            attend();
            pause(std::min(remaining, 1L));
        }
        return;
    }
    // Early wake-ups (a key, the tick) do not shorten the sleep; the stop key
    // and power off end it.
    for (long remaining = ms - elapsed(); remaining > 0; remaining = ms - elapsed()) {
        idle(remaining);
        attend();
    }
    // Also reached by SLEEP with 0, which skips the loop but still services events once; the
    // blocking form returns before this.
    if (services_.serviceEvents)
        services_.serviceEvents();
}
