#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class AnalogWorld;
class CommWorld;
class CycleTimer;
class DACWorld;
class DigitalWorld;
class GraphInfo;
class NetherWorld;
class QEventLoop;
class QTimer;
class TextInfo;

// The integer the idle throws to unwind the whole device OS once a stop was
// asked (power off, closing, destruction). Only the thread's run function
// catches it for good.
constexpr int QelStopSignal = 911;

// The thread object: a QThread whose run function is the language thread, on
// which the device OS and every program run. The object itself belongs to the
// GUI thread (its slots run there); it owns the text and graphics screens,
// the one-second tick and the ten user timers, and holds what both threads
// share — key queue, stop flag, ticked and wake-pending flags, battery state,
// file-system folder and extended-edition flag — under one non-recursive
// mutex.
//
// The language thread idles only in _qelDoHookOS: a nested event loop of its
// own, bounded by a one-shot timer and ended early by any wake request (a key,
// the tick, a user timer, a stop request) through a queued call into that loop.
// A wake that comes while the language thread is not idling leaves the
// wake-pending flag, so the next idle returns at once: no wake is lost.
// Nothing ever calls QThread::exit() on the language thread (in Qt 6 that
// would make every later nested loop return at once).
//
// The timers live on the language thread and fire only while it idles; their
// notifications reach this object's slots as queued calls on the GUI thread,
// whose event loop must keep running.
class qel_thread : public QThread {
    Q_OBJECT
public:
    // What the language thread runs between power on and power off. By
    // default (no session set) it idles until it is stopped; the device OS
    // installs its start-up and Execute here. A session ends by returning or
    // by any exception; the stop signal reaches it through every idle.
    using Session = std::function<void()>;

    static constexpr int UserTimerCount = 10;
    // The language thread's stack: it holds the deepest nesting of programs
    // (kMaxProgramNesting), each at its deepest nesting of calls. Only the
    // pages a run touches are ever committed.
    static constexpr unsigned kStackBytes = 256u << 20;

    explicit qel_thread(QObject* parent = nullptr);
    ~qel_thread() override;
    qel_thread(const qel_thread&) = delete;
    qel_thread& operator=(const qel_thread&) = delete;

    // Refused (false) while the language thread runs.
    bool setSession(Session session);

    // Power on: clears the stop flag, the wake-pending flag and the key queue
    // on this (GUI) side, then starts the language thread, so a stop asked
    // right after power on is never lost. False when the language thread is
    // still running (it must have ended before it is started again).
    bool powerOn();

    TextInfo* textInfo() const { return textInfo_.get(); }
    GraphInfo* graphInfo() const { return graphInfo_.get(); }
    // The simulated instruments: A/D converter, D/A outputs, digital I/O,
    // the serial port and the network with its simulator event queue.
    AnalogWorld* analogWorld() const { return analogWorld_.get(); }
    DACWorld* dacWorld() const { return dacWorld_.get(); }
    DigitalWorld* digitalWorld() const { return digitalWorld_.get(); }
    CommWorld* commWorld() const { return commWorld_.get(); }
    NetherWorld* netherWorld() const { return netherWorld_.get(); }

    // ---- For the OS layer, on the language thread ----
    // The idle: throws QelStopSignal once a stop was asked; returns at once
    // for ms below 1 or when a wake is pending; otherwise waits for a wake or
    // ms milliseconds.
    void _qelDoHookOS(long ms);
    bool _qelGetKey(int16_t& code);
    bool _qelPeekKey(int16_t& code);
    void _qelUngetKey(int16_t code);  // to the front of the queue; no wake
    bool _qelHasKey();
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
    void _beeper(unsigned long ms);

    // For a host that runs programs on its own thread without starting this
    // one (the fuzz targets): forgets a stop request once the stop signal
    // has unwound. GUI thread or that host's thread.
    void _qelClearStop();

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
    void _qelClearAttention(uint32_t bits) noexcept { attention_.fetch_and(~bits, std::memory_order_acq_rel); }
    // Whether the key queue holds a key, read without a lock (the keyboard
    // poll between instructions). Any thread.
    bool _qelKeysQueued() const noexcept { return keysQueued_.load(std::memory_order_acquire) > 0; }
    // Set by the key input layer while it waits for a key (after it has
    // published the screens); the headless driver watches it. Any thread.
    void _qelSetWaitingForKey(bool on) noexcept { waitingForKey_.store(on, std::memory_order_release); }
    bool waitingForKey() const noexcept { return waitingForKey_.load(std::memory_order_acquire); }

signals:
    void startBeeper(ulong ms);

public slots:
    void stopQel(uint code);
    void setFileSystemBase(QString folder);
    void setQx(bool on);
    void keyPress(unsigned short code);
    void setBatteryState(int state);
    void wakeup();
    void tic();

protected:
    void run() override;

private:
    // Ends the idle when the language thread is in it, else leaves the
    // wake-pending flag. The mutex must be held.
    void wakeLocked();
    void stopTimersOnLanguageThread();

    std::unique_ptr<TextInfo> textInfo_;
    std::unique_ptr<GraphInfo> graphInfo_;
    std::unique_ptr<AnalogWorld> analogWorld_;
    std::unique_ptr<DACWorld> dacWorld_;
    std::unique_ptr<DigitalWorld> digitalWorld_;
    std::unique_ptr<CommWorld> commWorld_;
    std::unique_ptr<NetherWorld> netherWorld_;
    int32_t batteryState_ = 0;
    std::atomic<int32_t> batteryStateNow_{0};  // mirrors batteryState_
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> tickTimer_;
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
    QEventLoop* idleLoop_ = nullptr;  // the running idle, guarded by the mutex
    bool quitPosted_ = false;         // that idle has been asked to end
    mutable QMutex mutex_;
    Session session_;
};

// The one thread object; set by its constructor, cleared by its destructor.
extern qel_thread* TheQELThread;

// The one idle point of the instrument software (language thread).
void HookOS(long ms);
