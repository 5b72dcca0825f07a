#include "device/QelThread.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <cstdint>

#include "device/AnalogWorld.h"
#include "device/CommWorld.h"
#include "device/CycleTimer.h"
#include "device/DACWorld.h"
#include "device/DigitalWorld.h"
#include "device/GraphInfo.h"
#include "device/NetherWorld.h"
#include "device/TextInfo.h"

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
    userTimers_.clear();
    netherWorld_.reset();
    commWorld_.reset();
    digitalWorld_.reset();
    dacWorld_.reset();
    analogWorld_.reset();
    tickTimer_.reset();
    graphInfo_.reset();
    textInfo_.reset();
    if (TheQELThread == this)
        TheQELThread = nullptr;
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

void qel_thread::_qelDoHookOS(long ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &qel_thread::wakeup);

    {
        QMutexLocker lock(&mutex_);
        if (stop_)
            throw QelStopSignal;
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

    struct LeaveIdle {
        qel_thread* self;
        ~LeaveIdle()
        {
            QMutexLocker lock(&self->mutex_);
            self->idleLoop_ = nullptr;
            self->quitPosted_ = false;
        }
    } leave{this};

    timer.start(int(std::min<long>(ms, INT32_MAX)));
    loop.exec();
}

void qel_thread::wakeLocked()
{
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

bool qel_thread::_qelGetKey(int16_t& code)
{
    QMutexLocker lock(&mutex_);
    if (keys_.empty())
        return false;
    code = keys_.front();
    keys_.pop_front();
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
    if (!keys_.empty())
        attention_.fetch_or(attnKeys, std::memory_order_release);
    return true;
}

bool qel_thread::_qelPeekKey(int16_t& code)
{
    QMutexLocker lock(&mutex_);
    if (keys_.empty())
        return false;
    code = keys_.front();
    return true;
}

void qel_thread::_qelUngetKey(int16_t code)
{
    QMutexLocker lock(&mutex_);
    keys_.push_front(code);
    keysQueued_.store(static_cast<int>(keys_.size()), std::memory_order_release);
    attention_.fetch_or(attnKeys, std::memory_order_release);
}

bool qel_thread::_qelHasKey()
{
    QMutexLocker lock(&mutex_);
    return !keys_.empty();
}

bool qel_thread::_qelHasTicked()
{
    QMutexLocker lock(&mutex_);
    const bool ticked = ticked_;
    ticked_ = false;
    return ticked;
}

int32_t qel_thread::_qelMsCount() const
{
    return clock_.isValid() ? static_cast<int32_t>(clock_.elapsed()) : 0;
}

void qel_thread::_qelSetUserTimer(int index, long ms)
{
    if (index < 0 || index >= UserTimerCount)
        return;
    CycleTimer& timer = *userTimers_[size_t(index)];
    if (ms <= 0) {
        timer.stop();
        return;
    }
    const int interval = int(std::min<long>(ms, INT32_MAX));
    if (timer.isActive() && timer.interval() == interval)
        return;
    timer.launch(interval);
}

bool qel_thread::_qelUserTimerTriggered(int index)
{
    if (index < 0 || index >= UserTimerCount)
        return false;
    return userTimers_[size_t(index)]->isTriggered();
}

QString qel_thread::_qelFileSystemBase()
{
    QMutexLocker lock(&mutex_);
    return fileSystemBase_;
}

void qel_thread::_qelSetRelCWD(const QString& dir)
{
    relCwd_ = dir;
}

QString qel_thread::_qelRelCWD() const
{
    return relCwd_;
}

bool qel_thread::_isAnQx()
{
    QMutexLocker lock(&mutex_);
    return qx_;
}

int32_t qel_thread::_qelBatteryState()
{
    QMutexLocker lock(&mutex_);
    return batteryState_;
}

void qel_thread::_beeper(unsigned long ms)
{
    emit startBeeper(ms);
}

void qel_thread::stopQel(uint)
{
    QMutexLocker lock(&mutex_);
    stop_ = true;
    stopRequested_.store(true, std::memory_order_release);
    attention_.fetch_or(attnStop, std::memory_order_release);
    wakeLocked();
}

void qel_thread::_qelClearStop()
{
    QMutexLocker lock(&mutex_);
    stop_ = false;
    stopRequested_.store(false, std::memory_order_release);
    wakePending_ = false;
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

void HookOS(long ms)
{
    if (TheQELThread)
        TheQELThread->_qelDoHookOS(ms);
}
