#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "device/instruments/A2dStruct.h"

class A2DTimer;
class QThread;

// The simulated A/D converter: 24 input channels whose values the user sets
// on the A/D page of the simulation-settings window, read in up to five
// timed groups of the current set-up. While sampling runs, each group's
// timer makes a reading of the group's channels: the set value plus a noise
// of at most 0.5 either way, stamped with the language clock.
//
// The world lives on the GUI thread; its group timers live on the language
// thread, and their ticks reach groupReady queued, so readings are made on
// the GUI thread while the language thread idles. One non-recursive mutex
// guards the channel values, the running flag, the current set-up and its
// records: every operation below holds it for its whole run, and so does
// every change the language side makes to a set-up through the world (the
// define, take and flush calls here). groupNewReading is emitted with the
// mutex held; the thread object's wakeup then takes its own mutex, always in
// that order. stateChanged and groupsDefined leave after the mutex is
// released, so that a receiver on the same thread may ask the world again.
//
// The world does not own a set-up: the program's A/D set-up object does,
// and closes it through Close.
class AnalogWorld : public QObject {
    Q_OBJECT
public:
    static constexpr int ChannelCount = a2d_struct::MaxChannels;
    static constexpr int GroupCount = a2d_struct::MaxGroups;
    // Converter states, as stateChanged reports them.
    enum State { NotDefined = 0, Defined = 1, Running = 2 };

    // The group timers move to timerThread (the language thread) when one is
    // given; otherwise they stay on the constructing thread.
    explicit AnalogWorld(QThread* timerThread = nullptr, QObject* parent = nullptr);
    ~AnalogWorld() override;
    AnalogWorld(const AnalogWorld&) = delete;
    AnalogWorld& operator=(const AnalogWorld&) = delete;

    // ---- The OS layer (language thread) ----
    // Makes the set-up current and flushes it; announces the state and the
    // set-up's groups. The timers and the running flag are left alone.
    void Setup(a2d_struct* setup);
    // Deletes the set-up, forgetting it first when it is the current one.
    void Close(a2d_struct* setup);
    // Starts the timers of the current set-up's groups and sets the running
    // flag; nothing without a set-up.
    void Start();
    // Clears the running flag; each timer stops at its next tick.
    void Stop();
    bool IsDefined() const;
    bool IsRunning() const;
    void NotifyChange();
    // The set-up changes the language side makes, under the world's mutex
    // (the set-up may be the current one).
    bool DefineGroup(a2d_struct* setup, int group, double period, int firstCount, int secondCount, int capacity);
    bool DefineChannel(a2d_struct* setup, int channel, int group, int ground);
    // Of the current set-up; 0 (or nothing) for a group above 4, without a
    // set-up, or for an undefined group.
    int Avail(uint group) const;
    int Missed(uint group) const;
    void Flush(uint group);
    int GetA2D(uint group, int count, const std::vector<A2dDestination>& dests, std::vector<double>* times);
    void ChanList(uint group, std::vector<short>& channels) const;
    // Stops the group timers; on the timers' thread, when the language
    // thread ends.
    void stopTimers();

    // ---- Either thread ----
    // The window's channel values; numbers above 23 are ignored (read 0).
    void Set(uint channel, double value);
    double Get(uint channel) const;
    // The window's view of a defined group of the current set-up: channels,
    // grounds, capacity and period. False (channels cleared, the rest left)
    // for an undefined group or without a set-up.
    bool ChanList(uint group, std::vector<short>& channels, std::vector<short>& grounds, int& capacity,
                  double& period) const;
    // One reading of the group (GUI thread, from groupReady); true when one
    // was made.
    bool Fake(uint group);
    double GetTime() const;
    int NumGroups() const;
    bool GetUpdateTimes(uint group, double* time) const;
    bool GetGroupInfo(uint group, GroupInfo& record) const;
    // The channels' names for the A/D page, in channel order.
    static QStringList channelNames();
    static int MaxGroupCount() { return GroupCount; }
    static int MaxChanCount() { return ChannelCount; }

signals:
    void stateChanged(int state);
    void groupsDefined(QVector<int> groups);
    void groupNewReading(int grp, int avail, int missed, long total, double t);

public slots:
    // A group timer's tick: a reading while sampling runs; otherwise the
    // group's timer is stopped (on its own thread).
    void groupReady(uint group);

private:
    // The mutex is held by the caller.
    int stateLocked() const;
    bool fakeLocked(uint group);

    mutable QMutex mutex_;
    std::array<double, ChannelCount> values_{};
    double latestTime_ = 0.0;
    bool running_ = false;
    a2d_struct* current_ = nullptr;
    std::array<std::unique_ptr<A2DTimer>, GroupCount> timers_;
    // The noise's own generator, used under the mutex: the language's RND
    // stays reproducible after seeding.
    std::mt19937 noise_;
};
