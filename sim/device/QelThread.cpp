#include "device/QelThread.h"

#include <QMutexLocker>
#include <QTimer>

#include <cstdint>

#include "device/instruments/AnalogWorld.h"
#include "device/link/CommWorld.h"
#include "device/clock/CycleTimer.h"
#include "device/instruments/DACWorld.h"
#include "device/instruments/DigitalWorld.h"
#include "device/screen/GraphInfo.h"
#include "device/link/NetherWorld.h"
#include "device/screen/TextInfo.h"

qel_thread* TheQELThread = nullptr;

namespace {
constexpr int ScreenColumns = 40;
constexpr int ScreenRows = 8;
constexpr int TickMs = 1000;
}  // namespace

qel_thread::qel_thread(QObject* parent)
    : QThread(parent)
    , textInfo_(std::make_unique<TextInfo>(ScreenColumns, ScreenRows))
    , graphInfo_(std::make_unique<GraphInfo>())
    , analogWorld_(std::make_unique<AnalogWorld>(this))
    , dacWorld_(std::make_unique<DACWorld>())
    , digitalWorld_(std::make_unique<DigitalWorld>())
    , commWorld_(std::make_unique<CommWorld>())
    , netherWorld_(std::make_unique<NetherWorld>())
    , tickTimer_(std::make_unique<QTimer>())
{
    TheQELThread = this;
    TheLanguageSide = this;
    setStackSize(kStackBytes);

    // The timers belong to the language thread; their timeouts come back to
    // this object's slots on the GUI thread as queued calls.
    tickTimer_->moveToThread(this);
    for (int i = 0; i < UserTimerCount; ++i) {
        auto timer = std::make_unique<CycleTimer>();
        timer->moveToThread(this);
        connect(timer.get(), &QTimer::timeout, this, &qel_thread::wakeup);
        userTimers_.push_back(std::move(timer));
    }
    connect(tickTimer_.get(), &QTimer::timeout, this, &qel_thread::tic);
    // A new A/D reading ends an idle.
    connect(analogWorld_.get(), &AnalogWorld::groupNewReading, this, &qel_thread::wakeup);
    // Serial input ends an idle, as a key does.
    connect(commWorld_.get(), &CommWorld::received, this, &qel_thread::wakeup);
    // So do network events: a PC's request is served at once, not at the
    // end of the idle. The wake is thread-safe, so it is made where the
    // event was queued.
    connect(netherWorld_.get(), &NetherWorld::eventPosted, this, &qel_thread::wakeup, Qt::DirectConnection);
}

qel_thread::~qel_thread()
{
    {
        QMutexLocker lock(&mutex_);
        stop_ = true;
        stopRequested_.store(true, std::memory_order_release);
        attention_.fetch_or(attnStop, std::memory_order_release);
        wakeLocked();
    }
    wait();
    {
        QMutexLocker lock(&mutex_);  // see the end of run()
    }
    userTimers_.clear();
    netherWorld_.reset();
    commWorld_.reset();
    digitalWorld_.reset();
    dacWorld_.reset();
    analogWorld_.reset();
    tickTimer_.reset();
    graphInfo_.reset();
    textInfo_.reset();
    if (TheQELThread == this) {
        TheQELThread = nullptr;
        TheLanguageSide = nullptr;
    }
}

bool qel_thread::setSession(Session session)
{
    if (isRunning())
        return false;
    session_ = std::move(session);
    return true;
}

bool qel_thread::powerOn()
{
    if (isRunning())
        return false;
    {
        QMutexLocker lock(&mutex_);
        stop_ = false;
        stopRequested_.store(false, std::memory_order_release);
        wakePending_ = false;
        keys_.clear();
        keysQueued_.store(0, std::memory_order_release);
        attention_.store(batteryState_ != 0 ? attnBattery : 0u, std::memory_order_release);
    }
    start(QThread::InheritPriority);
    return true;
}

void qel_thread::run()
{
    clock_.start();
    relCwd_ = QStringLiteral("/");
    tickTimer_->start(TickMs);
    {
        QMutexLocker lock(&mutex_);
        ticked_ = false;
    }

    try {
        if (session_) {
            session_();
        } else {
            for (;;)
                _qelDoHookOS(TickMs);
        }
    } catch (...) {
        // The stop signal above all; any other escape ends the run the same way.
    }

    stopTimersOnLanguageThread();
    // Servers and sockets belong to this thread and cannot outlive it.
    netherWorld_->closeAll();
    textInfo_->reset();
    // The owner learns that this thread has ended inside Qt (wait(),
    // isFinished()), where the thread sanitizer does not see it. The lock
    // taken last here, and next by the owner (power-on, the destructor),
    // shows it that this thread's work came first.
    QMutexLocker lock(&mutex_);
}

void qel_thread::stopTimersOnLanguageThread()
{
    // Timers must be stopped on the thread they live on, and a timer left
    // running would not survive the end of this thread's event dispatcher.
    tickTimer_->stop();
    for (auto& timer : userTimers_)
        timer->stop();
    analogWorld_->stopTimers();
}

void qel_thread::stopQel(uint)
{
    QMutexLocker lock(&mutex_);
    stop_ = true;
    stopRequested_.store(true, std::memory_order_release);
    attention_.fetch_or(attnStop, std::memory_order_release);
    wakeLocked();
}

void qel_thread::setFileSystemBase(QString folder)
{
    QMutexLocker lock(&mutex_);
    fileSystemBase_ = std::move(folder);
}

void qel_thread::setQx(bool on)
{
    QMutexLocker lock(&mutex_);
    qx_ = on;
}

void qel_thread::keyPress(unsigned short code)
{
    QMutexLocker lock(&mutex_);
    keys_.push_back(static_cast<int16_t>(code));
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
    attention_.fetch_or(attnKeys, std::memory_order_release);
    wakeLocked();
}

void qel_thread::setBatteryState(int state)
{
    QMutexLocker lock(&mutex_);
    batteryState_ = state;
    batteryStateNow_.store(state, std::memory_order_release);
    // The battery check runs at every poll while the state is not OK, and
    // once more when it changes.
    if (state == 0)
        attention_.fetch_and(~uint32_t(attnBattery), std::memory_order_release);
    attention_.fetch_or(state != 0 ? attnBattery | attnPoll : attnPoll, std::memory_order_release);
}

void qel_thread::wakeup()
{
    QMutexLocker lock(&mutex_);
    wakeLocked();
}

void qel_thread::tic()
{
    QMutexLocker lock(&mutex_);
    ticked_ = true;
    attention_.fetch_or(attnTick, std::memory_order_release);
    wakeLocked();
}
