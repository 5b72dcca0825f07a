#pragma once

#include <QString>
#include <QThread>

#include <functional>
#include <memory>

#include "device/LanguageThreadSide.h"

class AnalogWorld;
class CommWorld;
class DACWorld;
class DigitalWorld;
class GraphInfo;
class NetherWorld;
class QTimer;
class TextInfo;

// The thread object as a front end sees it: a QThread whose run function is
// the language thread, on which the device OS and every program run. The
// object itself belongs to the GUI thread (its slots run there); it owns the
// text and graphics screens, the simulated instruments, the one-second tick
// and the ten user timers. What it shares with the language thread (key
// queue, stop flag, ticked and wake-pending flags, battery state, file-system
// folder and extended-edition flag) is its private base LanguageThreadSide
// (LanguageThreadSide.h): the calls the instrument software makes on its own
// thread, reached through TheLanguageSide and not through this class.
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
class qel_thread : public QThread, private LanguageThreadSide {
    Q_OBJECT
public:
    // What the language thread runs between power on and power off. By
    // default (no session set) it idles until it is stopped; the device OS
    // installs its start-up and Execute here. A session ends by returning or
    // by any exception; the stop signal reaches it through every idle.
    using Session = std::function<void()>;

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

    // The key input layer waits for a key (after it has published the
    // screens). Any thread.
    bool waitingForKey() const noexcept { return waitingForKey_.load(std::memory_order_acquire); }
    // The key queue holds a key. Any thread.
    bool keysQueued() const noexcept { return _qelKeysQueued(); }

signals:
    void startBeeper(ulong ms);
    // What the PC exchange could not do, in a line for the user: a server
    // port that cannot be listened on, an upload that was refused.
    void exchangeProblem(QString text);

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
    friend class LanguageThreadSide;  // signals and slots its idle and beeper use

    void stopTimersOnLanguageThread();

    std::unique_ptr<TextInfo> textInfo_;
    std::unique_ptr<GraphInfo> graphInfo_;
    std::unique_ptr<AnalogWorld> analogWorld_;
    std::unique_ptr<DACWorld> dacWorld_;
    std::unique_ptr<DigitalWorld> digitalWorld_;
    std::unique_ptr<CommWorld> commWorld_;
    std::unique_ptr<NetherWorld> netherWorld_;
    std::unique_ptr<QTimer> tickTimer_;
    Session session_;
};

// The one thread object; set by its constructor, cleared by its destructor.
extern qel_thread* TheQELThread;
