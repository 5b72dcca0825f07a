#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CycleTimer;
class QEventLoop;
class qel_thread;

// The integer the idle throws to unwind the whole device OS once a stop was
// asked (power off, closing, destruction). Only the thread's run function
// catches it for good.
constexpr int QelStopSignal = 911;

// The thread object as the instrument software sees it from its own thread:
// the idle, the key queue, the tick and the ten user timers, the stop flag and
// the settings the GUI side writes (file-system folder, edition, battery). The
// OS adapter functions, the key input layer and the interpreter reach it
// through TheLanguageSide; a front end never does (it uses qel_thread,
// FrontEnd.h).
//
// What both threads share lives here, under one non-recursive mutex; the
// words the interpreter reads before every instruction are mirrored in
// atomics and read without it. qel_thread (QelThread.h) is its only derived
// class and writes the same state from the GUI side.
class LanguageThreadSide {
public:
    static constexpr int UserTimerCount = 10;

    LanguageThreadSide(const LanguageThreadSide&) = delete;
    LanguageThreadSide& operator=(const LanguageThreadSide&) = delete;

    // The idle: throws QelStopSignal once a stop was asked; returns at once
    // for ms below 1 or when a wake is pending; otherwise waits for a wake or
    // ms milliseconds.
    void _qelDoHookOS(long ms);
    bool _qelGetKey(int16_t& code);
    bool _qelPeekKey(int16_t& code);
    void _qelUngetKey(int16_t code);  // to the front of the queue; no wake
    // Takes the first queued key for which `wanted` is true out of the
    // queue, wherever it stands; the keys before and after it keep their
    // order. Gives its place (0 for the front), or -1 when no key is wanted.
    int _qelTakeKey(bool (*wanted)(int16_t code), int16_t& code);
    // Puts the key into the queue at that place (at the end when the queue
    // is shorter); no wake.
    void _qelInsertKey(int place, int16_t code);
    // Takes the first count keys out of the queue (the keys typed ahead for
    // a program that the stop key behind them ended go with it).
    void _qelDropKeys(int count);
    bool _qelHasKey();
    // True while the language thread idles with a key queued and no wake on
    // its way to it: a wake was lost, and only the next tick or key ends that
    // idle. For the tests; any thread.
    bool _qelIdlesPastAKey() const;
    bool _qelHasTicked();             // reads and clears the ticked flag
    int32_t _qelMsCount() const;      // milliseconds since this run began
    // Index 0 to 9; ms of 0 or less stops the timer; a timer already running
    // with that interval keeps its phase; otherwise it is (re)launched.
    void _qelSetUserTimer(int index, long ms);
    bool _qelUserTimerTriggered(int index);
    QString _qelFileSystemBase();
    void _qelSetRelCWD(const QString& dir);
    QString _qelRelCWD() const;
    bool _isAnQx();
    int32_t _qelBatteryState();
    // The battery state read without a lock, for the battery check the
    // keyboard poll makes before every instruction. Any thread.
    int32_t _qelBatteryStateNow() const noexcept { return batteryStateNow_.load(std::memory_order_acquire); }
    // Sounds the beeper: the thread object's startBeeper signal.
    void _beeper(unsigned long ms);
    // Tells the front ends what the PC exchange could not do (a server port
    // taken, a refused upload): the thread object's exchangeProblem signal.
    void _exchangeProblem(const QString& text);

    // For a host that runs programs on its own thread without starting this
    // one (the fuzz targets): forgets a stop request once the stop signal
    // has unwound. GUI thread or that host's thread.
    void _qelClearStop();
    // For such a host too: called on the language thread at the start of
    // every idle, before the stop check, with the time the idle would wait.
    // It may queue keys or ask for a stop, which that idle then acts on at
    // once. Set it while no program runs; nullptr (the default) calls none.
    using IdleHook = void (*)(long ms);
    void _qelSetIdleHook(IdleHook hook) noexcept { idleHook_ = hook; }

    // The stop flag read without a lock, for the check the interpreter makes
    // before every instruction. Any thread.
    bool _qelStopRequested() const noexcept { return stopRequested_.load(std::memory_order_acquire); }

    // The attention word the interpreter reads before every instruction,
    // without a lock: zero while nothing the keyboard poll acts on has
    // happened since the interpreter last ran it. Stop and battery stay set
    // while their state lasts; the other bits are cleared by the interpreter
    // (_qelClearAttention) just before it runs the poll. Any thread.
    enum Attention : uint32_t {
        attnStop = 1u << 0,      // a stop was asked (sticky until power on)
        attnKeys = 1u << 1,      // the key queue changed and holds a key
        attnTick = 1u << 2,      // a one-second tick came
        attnBattery = 1u << 3,   // the battery state is not OK (sticky)
        attnPoll = 1u << 4,      // the battery state changed
        attnOnce = attnKeys | attnTick | attnPoll,
    };
    uint32_t _qelAttention() const noexcept { return attention_.load(std::memory_order_acquire); }
    // The word itself, for a loop that reads it many times over.
    const std::atomic<uint32_t>& _qelAttentionWord() const noexcept { return attention_; }
    void _qelClearAttention(uint32_t bits) noexcept { attention_.fetch_and(~bits, std::memory_order_acq_rel); }
    // Whether the key queue holds a key, read without a lock (the keyboard
    // poll between instructions). Any thread.
    bool _qelKeysQueued() const noexcept { return keysQueued_.load(std::memory_order_acquire) > 0; }
    // Set by the key input layer while it waits for a key (after it has
    // published the screens); the front end watches it. Any thread.
    void _qelSetWaitingForKey(bool on) noexcept { waitingForKey_.store(on, std::memory_order_release); }

protected:
    LanguageThreadSide();
    ~LanguageThreadSide();

    // The thread object this is the language side of.
    qel_thread& self();

    // Ends the idle when the language thread is in it, else leaves the
    // wake-pending flag. The mutex must be held.
    void wakeLocked();

    int32_t batteryState_ = 0;
    std::atomic<int32_t> batteryStateNow_{0};  // mirrors batteryState_
    QElapsedTimer clock_;
    bool stop_ = false;
    std::atomic<bool> stopRequested_{false};  // mirrors stop_
    QString relCwd_ = QStringLiteral("/");
    QString fileSystemBase_;
    bool qx_ = false;
    std::deque<int16_t> keys_;
    std::atomic<int> keysQueued_{0};  // mirrors keys_.size()
    std::atomic<uint32_t> attention_{0};
    std::atomic<bool> waitingForKey_{false};
    bool ticked_ = false;
    std::vector<std::unique_ptr<CycleTimer>> userTimers_;
    bool wakePending_ = false;
    IdleHook idleHook_ = nullptr;
    QEventLoop* idleLoop_ = nullptr;  // the running idle, guarded by the mutex
    bool quitPosted_ = false;         // that idle has been asked to end
    mutable QMutex mutex_;
};

// The language side of the one thread object; set and cleared with
// TheQELThread.
extern LanguageThreadSide* TheLanguageSide;

// The one idle point of the instrument software (language thread).
void HookOS(long ms);
