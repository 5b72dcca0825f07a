/*
 * Carries keys, ticks, timers, stop requests and wakes between the GUI thread and the language
 * thread. Taking or inserting a key under the mutex also updates the atomic count and raises
 * attnKeys while a key is left, so the interpreter learns of it without locking. The language
 * thread waits in _qelDoHookOS: wakeLocked either ends the loop published in idleLoop_ or leaves
 * wakePending_ for the next wait, so a wake that comes between two waits is not lost. Beeps and
 * exchange problems leave as signals of the derived thread object.
 */
#include "device/LanguageThreadSide.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "device/clock/CycleTimer.h"
#include "device/QelThread.h"

LanguageThreadSide* TheLanguageSide = nullptr;

LanguageThreadSide::LanguageThreadSide() = default;

LanguageThreadSide::~LanguageThreadSide() = default;

qel_thread& LanguageThreadSide::self()
{
    return static_cast<qel_thread&>(*this);
}

void LanguageThreadSide::_qelDoHookOS(long ms)
{
    // Runs before the mutex is taken: the hook may queue keys, which locks the same non-recursive
    // mutex.
    if (idleHook_)
        idleHook_(ms);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The time-out wakes through the thread object on the GUI thread, as
    // every other wake does.
    QObject::connect(&timer, &QTimer::timeout, &self(), &qel_thread::wakeup);

    {
        QMutexLocker lock(&mutex_);
        // Checked on entry only; a stop asked for during the wait throws from the next idle.
        if (stop_)
            throw QelStopSignal;
        // Comes before the wake test, so a call that does not wait leaves a pending wake for one
        // that does.
        if (ms < 1)
            return;
        if (wakePending_) {
            wakePending_ = false;
            return;
        }
        // From here on a wake ends this loop instead of leaving the flag.
        idleLoop_ = &loop;
        quitPosted_ = false;
    }

    // Declared after the loop and the timer, so it is destroyed first: idleLoop_ is null again
    // before the loop it points to is gone, also when an exception leaves exec().
    struct LeaveIdle {
        LanguageThreadSide* idle;
        ~LeaveIdle()
        {
            QMutexLocker lock(&idle->mutex_);
            idle->idleLoop_ = nullptr;
            idle->quitPosted_ = false;
        }
    } leave{this};

    timer.start(int(std::min<long>(ms, INT32_MAX)));
    // A wake may come after the mutex is released but before exec() starts. Its quit is a queued
    // call, so it is still delivered once the loop runs; a direct quit() would have no effect that
    // early.
    loop.exec();
}

void LanguageThreadSide::wakeLocked()
{
    // Several wakes before the next idle merge into this one flag.
    if (!idleLoop_) {
        wakePending_ = true;
        return;
    }
    if (!quitPosted_) {
        // Posted while the mutex is held, so the loop cannot be destroyed
        // before the call is queued; the language thread runs it.
        QMetaObject::invokeMethod(idleLoop_, &QEventLoop::quit, Qt::QueuedConnection);
        quitPosted_ = true;
    }
}

bool LanguageThreadSide::_qelGetKey(int16_t& code)
{
    QMutexLocker lock(&mutex_);
    if (keys_.empty())
        return false;
    code = keys_.front();
    keys_.pop_front();
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
    // The interpreter clears attnKeys before it polls, so the bit is raised again for the keys
    // still queued.
    if (!keys_.empty())
        attention_.fetch_or(attnKeys, std::memory_order_release);
    return true;
}

bool LanguageThreadSide::_qelPeekKey(int16_t& code)
{
    QMutexLocker lock(&mutex_);
    if (keys_.empty())
        return false;
    code = keys_.front();
    return true;
}

void LanguageThreadSide::_qelUngetKey(int16_t code)
{
    _qelInsertKey(0, code);
}

int LanguageThreadSide::_qelTakeKey(bool (*wanted)(int16_t code), int16_t& code)
{
    QMutexLocker lock(&mutex_);
    const auto it = std::find_if(keys_.begin(), keys_.end(), wanted);
    if (it == keys_.end())
        return -1;
    const auto place = static_cast<int>(it - keys_.begin());
    code = *it;
    keys_.erase(it);
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
    if (!keys_.empty())
        attention_.fetch_or(attnKeys, std::memory_order_release);
    return place;
}

void LanguageThreadSide::_qelInsertKey(int place, int16_t code)
{
    QMutexLocker lock(&mutex_);
    // With three keys queued, place 7 becomes 3 (the end) and place -2 becomes 0 (the front).
    const auto at = std::min(static_cast<size_t>(std::max(place, 0)), keys_.size());
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), code);
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
    attention_.fetch_or(attnKeys, std::memory_order_release);
}

void LanguageThreadSide::_qelDropKeys(int count)
{
    QMutexLocker lock(&mutex_);
    // A count of 5 with three keys queued drops three; a negative count drops none.
    const auto dropped = std::min(static_cast<size_t>(std::max(count, 0)), keys_.size());
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(dropped));
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
}

bool LanguageThreadSide::_qelHasKey()
{
    QMutexLocker lock(&mutex_);
    return !keys_.empty();
}

bool LanguageThreadSide::_qelIdlesPastAKey() const
{
    QMutexLocker lock(&mutex_);
    return idleLoop_ && !quitPosted_ && !keys_.empty();
}

bool LanguageThreadSide::_qelHasTicked()
{
    QMutexLocker lock(&mutex_);
    const bool ticked = ticked_;
    ticked_ = false;
    return ticked;
}

int32_t LanguageThreadSide::_qelMsCount() const
{
    return clock_.isValid() ? static_cast<int32_t>(clock_.elapsed()) : 0;
}

void LanguageThreadSide::_qelSetUserTimer(int index, long ms)
{
    if (index < 0 || index >= UserTimerCount)
        return;
    CycleTimer& timer = *userTimers_[size_t(index)];
    if (ms <= 0) {
        timer.stop();
        return;
    }
    const int interval = int(std::min<long>(ms, INT32_MAX));
    // A program that sets 1000 ms again every 300 ms therefore does not start the cycle over each
    // time.
    if (timer.isActive() && timer.interval() == interval)
        return;
    timer.launch(interval);
}

bool LanguageThreadSide::_qelUserTimerTriggered(int index)
{
    if (index < 0 || index >= UserTimerCount)
        return false;
    return userTimers_[size_t(index)]->isTriggered();
}

QString LanguageThreadSide::_qelFileSystemBase()
{
    QMutexLocker lock(&mutex_);
    return fileSystemBase_;
}

void LanguageThreadSide::_qelSetRelCWD(const QString& dir)
{
    relCwd_ = dir;
}

QString LanguageThreadSide::_qelRelCWD() const
{
    return relCwd_;
}

bool LanguageThreadSide::_isAnQx()
{
    QMutexLocker lock(&mutex_);
    return qx_;
}

int32_t LanguageThreadSide::_qelBatteryState()
{
    QMutexLocker lock(&mutex_);
    return batteryState_;
}

void LanguageThreadSide::_beeper(unsigned long ms)
{
    // Emitted without holding the mutex, so a directly connected slot may call functions that lock
    // it.
    emit self().startBeeper(ms);
}

void LanguageThreadSide::_exchangeProblem(const QString& text)
{
    emit self().exchangeProblem(text);
}

void LanguageThreadSide::_qelClearStop()
{
    QMutexLocker lock(&mutex_);
    stop_ = false;
    stopRequested_.store(false, std::memory_order_release);
    // A wake left over from the stop would otherwise cut the next idle short.
    wakePending_ = false;
}

void HookOS(long ms)
{
    if (TheLanguageSide)
        TheLanguageSide->_qelDoHookOS(ms);
}
