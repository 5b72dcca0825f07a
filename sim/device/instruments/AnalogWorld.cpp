/*
 * Simulates the A/D converter: it holds a value per channel and, while running, samples the
 * current set-up at each group's period. A timer's ready signal reaches groupReady, which makes
 * noisy readings from the channel values and stores them in the set-up, where GetA2D takes them
 * out. Setup must come before Start, which does nothing without a current set-up. One mutex guards
 * the set-up pointer, its contents, the running flag and the channel values; methods ending in
 * Locked expect it to be held.
 */
#include "device/instruments/AnalogWorld.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <climits>

#include "device/instruments/A2DTimer.h"
#include "device/clock/ClockFunctions.h"

namespace {

constexpr int kFuseDetectChannel = 18;
constexpr double kFuseDetectValue = 5000.0;

}  // namespace

AnalogWorld::AnalogWorld(QThread* timerThread, QObject* parent) : QObject(parent)
{
    // Until Set changes it, this channel reads between 4999.5 and 5000.5 with the noise added.
    values_[kFuseDetectChannel] = kFuseDetectValue;
    for (int g = 0; g < GroupCount; ++g) {
        // Made without a parent, because Qt does not move an object that has one to another
        // thread.
        auto timer = std::make_unique<A2DTimer>(g);
        if (timerThread)
            timer->moveToThread(timerThread);
        connect(timer.get(), &A2DTimer::ready, this, &AnalogWorld::groupReady);
        timers_[size_t(g)] = std::move(timer);
    }
}

AnalogWorld::~AnalogWorld() = default;

// The world keeps the pointer without copying the set-up, so a set-up must be ended through Close
// and not deleted elsewhere. The running flag is left as it is.
void AnalogWorld::Setup(a2d_struct* setup)
{
    if (!setup)
        return;
    QMutexLocker lock(&mutex_);
    current_ = setup;
    // Counts left from an earlier run would otherwise show up as waiting readings.
    current_->Flush();
    const int state = stateLocked();
    const std::vector<int> numbers = current_->GroupNumbers();
    // The state signals leave after the lock: a receiver on the same thread
    // (the A/D page asks for each group's lists) calls back into the world.
    lock.unlock();
    emit stateChanged(state);
    emit groupsDefined(QVector<int>(numbers.begin(), numbers.end()));
}

void AnalogWorld::Close(a2d_struct* setup)
{
    if (!setup)
        return;
    QMutexLocker lock(&mutex_);
    // Compared before the delete, and the pointer cleared, so no later call finds a deleted
    // set-up. Closing a set-up that is not current changes no state and sends no signal.
    const bool wasCurrent = current_ == setup;
    if (wasCurrent)
        current_ = nullptr;
    delete setup;
    const int state = stateLocked();
    lock.unlock();
    if (wasCurrent)
        emit stateChanged(state);
}

void AnalogWorld::Start()
{
    QMutexLocker lock(&mutex_);
    if (!current_)
        return;
    for (int group : current_->GroupNumbers()) {
        // A copy of the record, needed here for its period.
        GroupInfo record;
        if (group < 0 || group >= GroupCount || !current_->GroupRecord(group, record))
            continue;
        // A period beyond the timer's range runs at the longest interval.
        const double ms = record.period * 1000.0;
        // A period of 0.25 s gives 250 ms. One of 2500000 s would give 2500000000 ms, more than an
        // int holds, so the comparison comes before the cast, which would be undefined for such a
        // value.
        timers_[size_t(group)]->start(ms < double(INT_MAX) ? int(ms) : INT_MAX);
    }
    running_ = true;
    const int state = stateLocked();
    lock.unlock();
    emit stateChanged(state);
}

// Only the flag changes here; each timer is stopped by groupReady at its next timeout. Readings
// already waiting can still be taken.
void AnalogWorld::Stop()
{
    QMutexLocker lock(&mutex_);
    running_ = false;
    const int state = stateLocked();
    lock.unlock();
    emit stateChanged(state);
}

bool AnalogWorld::IsDefined() const
{
    QMutexLocker lock(&mutex_);
    return current_ != nullptr;
}

bool AnalogWorld::IsRunning() const
{
    QMutexLocker lock(&mutex_);
    return running_ && current_;
}

void AnalogWorld::NotifyChange()
{
    QMutexLocker lock(&mutex_);
    const int state = stateLocked();
    lock.unlock();
    emit stateChanged(state);
}

// Call with the mutex held. The running flag alone is not enough: after the current set-up is
// closed it may still be set, and the state is then NotDefined.
int AnalogWorld::stateLocked() const
{
    if (running_ && current_)
        return Running;
    return current_ ? Defined : NotDefined;
}

// The lock matters when the set-up is the current one, which a timeout may be sampling on another
// thread.
bool AnalogWorld::DefineGroup(a2d_struct* setup, int group, double period, int firstCount, int secondCount,
                              int capacity)
{
    QMutexLocker lock(&mutex_);
    return setup && setup->DefineGroup(group, period, firstCount, secondCount, capacity);
}

bool AnalogWorld::DefineChannel(a2d_struct* setup, int channel, int group, int ground)
{
    QMutexLocker lock(&mutex_);
    return setup && setup->DefineChannel(channel, group, ground);
}

int AnalogWorld::Avail(uint group) const
{
    QMutexLocker lock(&mutex_);
    // The range is checked while the number is unsigned, so a negative group passed as uint fails
    // here and the cast to int cannot go wrong.
    return current_ && group < GroupCount ? current_->Avail(int(group)) : 0;
}

int AnalogWorld::Missed(uint group) const
{
    QMutexLocker lock(&mutex_);
    return current_ && group < GroupCount ? current_->Missed(int(group)) : 0;
}

void AnalogWorld::Flush(uint group)
{
    QMutexLocker lock(&mutex_);
    if (current_ && group < GroupCount)
        current_->Flush(int(group));
}

// Held for the whole take, so the number taken and the values come from the same moment.
int AnalogWorld::GetA2D(uint group, int count, const std::vector<A2dDestination>& dests, std::vector<double>* times)
{
    QMutexLocker lock(&mutex_);
    return current_ && group < GroupCount ? current_->Get(int(group), count, dests, times) : 0;
}

void AnalogWorld::ChanList(uint group, std::vector<short>& channels) const
{
    QMutexLocker lock(&mutex_);
    channels.clear();
    if (current_ && group < GroupCount)
        current_->GetChanList(int(group), channels);
}

bool AnalogWorld::ChanList(uint group, std::vector<short>& channels, std::vector<short>& grounds, int& capacity,
                           double& period) const
{
    QMutexLocker lock(&mutex_);
    channels.clear();
    GroupInfo record;
    // On failure channels is empty, but grounds, capacity and period keep what the caller had in
    // them.
    if (!current_ || group >= GroupCount || !current_->GroupRecord(int(group), record))
        return false;
    channels = record.channels;
    grounds = record.grounds;
    capacity = record.capacity;
    period = record.period;
    return true;
}

// Stops the timers directly, so it must run on the thread they live on; Qt does not allow stopping
// a timer from another.
void AnalogWorld::stopTimers()
{
    for (auto& timer : timers_)
        timer->stop();
}

void AnalogWorld::Set(uint channel, double value)
{
    QMutexLocker lock(&mutex_);
    if (channel < ChannelCount)
        values_[channel] = value;
}

double AnalogWorld::Get(uint channel) const
{
    QMutexLocker lock(&mutex_);
    // The plain value without noise, which is added only when a reading is made.
    return channel < ChannelCount ? values_[channel] : 0.0;
}

void AnalogWorld::groupReady(uint group)
{
    if (group >= GroupCount)
        return;
    QMutexLocker lock(&mutex_);
    // A timeout that arrives after Stop or Close makes no reading and falls through to stop its
    // timer.
    if (current_ && running_) {
        fakeLocked(group);
        return;
    }
    A2DTimer* timer = timers_[group].get();
    // Runs the stop on the timer's own thread, directly when that is this one and queued
    // otherwise.
    QMetaObject::invokeMethod(timer, [timer] { timer->stop(); });
}

// Makes one reading at once, whether or not the converter is running.
bool AnalogWorld::Fake(uint group)
{
    QMutexLocker lock(&mutex_);
    return fakeLocked(group);
}

// Call with the mutex held. Gives false, with no count changed and no signal sent, when there is
// no set-up or the group has no channels.
bool AnalogWorld::fakeLocked(uint group)
{
    if (!current_ || group >= GroupCount)
        return false;
    std::vector<short> channels;
    current_->GetChanList(int(group), channels);
    if (channels.empty())
        return false;
    std::uniform_int_distribution<long> uniform(0, 2147483647L);
    std::vector<double> readings;
    readings.reserve(channels.size());
    for (short channel : channels) {
        // A draw of 0 gives +0.5 and the highest draw gives -0.5, so a reading lies within half a
        // unit of the channel's value.
        const double noise = 0.5 - double(uniform(noise_)) / 2147483647.0;
        // The index needs no check, since a set-up accepts only channels 0 to 23.
        readings.push_back(values_[size_t(channel)] + noise);
    }
    // Dividing by a double keeps the milliseconds: a count of 1234 becomes 1.234 s.
    const double time = GetMsCount() / 1000.0;
    latestTime_ = time;
    current_->AddFakeReady(int(group), time, readings);
    // Copied after the reading is stored, so the signal's counts include it. A missed reading is
    // announced too.
    GroupInfo record;
    current_->GroupRecord(int(group), record);
    emit groupNewReading(int(group), record.available, record.missed, record.total, time);
    return true;
}

// The time of the latest reading made for any group, missed ones included; GetUpdateTimes gives
// the time of a group's latest stored reading.
double AnalogWorld::GetTime() const
{
    QMutexLocker lock(&mutex_);
    return latestTime_;
}

int AnalogWorld::NumGroups() const
{
    QMutexLocker lock(&mutex_);
    return current_ ? current_->NumGroups() : 0;
}

bool AnalogWorld::GetUpdateTimes(uint group, double* time) const
{
    QMutexLocker lock(&mutex_);
    return current_ && group < GroupCount && current_->UpdateTime(int(group), time);
}

bool AnalogWorld::GetGroupInfo(uint group, GroupInfo& record) const
{
    QMutexLocker lock(&mutex_);
    return current_ && group < GroupCount && current_->GroupRecord(int(group), record);
}

QStringList AnalogWorld::channelNames()
{
    // The macro only marks the texts for translation; they are translated at each call, so the
    // list follows the language in use at that time.
    static const char* const names[ChannelCount] = {
        QT_TRANSLATE_NOOP("AnalogWorld", "0:Zero"),          QT_TRANSLATE_NOOP("AnalogWorld", "1:Reference"),
        QT_TRANSLATE_NOOP("AnalogWorld", "2:Battery"),       QT_TRANSLATE_NOOP("AnalogWorld", "3:CO2 Ref"),
        QT_TRANSLATE_NOOP("AnalogWorld", "4:CO2 Smp"),       QT_TRANSLATE_NOOP("AnalogWorld", "5:H2O Ref"),
        QT_TRANSLATE_NOOP("AnalogWorld", "6:H2O Smp"),       QT_TRANSLATE_NOOP("AnalogWorld", "7:IRGA Temp"),
        QT_TRANSLATE_NOOP("AnalogWorld", "8:CO2 Ref AGC"),   QT_TRANSLATE_NOOP("AnalogWorld", "9:CO2 Smp AGC"),
        QT_TRANSLATE_NOOP("AnalogWorld", "10:H2O Ref AGC"),  QT_TRANSLATE_NOOP("AnalogWorld", "11:H2O Smp AGC"),
        QT_TRANSLATE_NOOP("AnalogWorld", "12:Block Temp"),   QT_TRANSLATE_NOOP("AnalogWorld", "13:Leaf Temp"),
        QT_TRANSLATE_NOOP("AnalogWorld", "14:Flow meter"),   QT_TRANSLATE_NOOP("AnalogWorld", "15:PAR In"),
        QT_TRANSLATE_NOOP("AnalogWorld", "16:PAR Out"),      QT_TRANSLATE_NOOP("AnalogWorld", "17:Pressure"),
        QT_TRANSLATE_NOOP("AnalogWorld", "18:Fuse Detect"),  QT_TRANSLATE_NOOP("AnalogWorld", "19:Cham Temp"),
        QT_TRANSLATE_NOOP("AnalogWorld", "20:Spare 1"),      QT_TRANSLATE_NOOP("AnalogWorld", "21:Spare 2"),
        QT_TRANSLATE_NOOP("AnalogWorld", "22:Spare 3"),      QT_TRANSLATE_NOOP("AnalogWorld", "23:Spare 4"),
    };
    QStringList list;
    for (const char* name : names)
        list << QCoreApplication::translate("AnalogWorld", name);
    return list;
}
