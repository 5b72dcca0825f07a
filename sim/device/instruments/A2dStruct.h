#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One timed group of an A/D set-up: its period and capacity, its channels
// with their grounds, and the readings waiting. The simulated converter keeps
// only the latest reading of each channel; the counts say how many readings
// are waiting, were missed because the group was full, and were made.
struct GroupInfo {
    int group = 0;
    int firstCount = 1;    // kept with the group, not used by the converter
    int secondCount = 0;   // kept, not used
    double period = 0.0;   // seconds between readings
    int capacity = 0;      // the most readings kept waiting
    int available = 0;
    int missed = 0;
    long total = 0;        // since the last flush
    double lastTime = 0.0; // seconds, of the latest stored reading
    std::vector<short> channels;
    std::vector<short> grounds;      // parallel to channels
    std::vector<double> lastValues;  // parallel to channels
};

// Where one channel's readings go in a take: a run of floats that holds at
// most capacity of them. A null run takes nothing.
struct A2dDestination {
    float* data = nullptr;
    uint32_t capacity = 0;
};

// An A/D set-up of the OS layer: the groups a program defined, at most one
// record per group number, in order of definition. It owns its records.
class a2d_struct {
public:
    static constexpr int MaxGroups = 5;
    static constexpr int MaxChannels = 24;

    a2d_struct() = default;
    a2d_struct(const a2d_struct&) = delete;
    a2d_struct& operator=(const a2d_struct&) = delete;

    // Redefines a group with no channels; the group stays undefined when a
    // count or the period is out of range. False only for a group number of
    // 5 or more.
    bool DefineGroup(int group, double period, int firstCount, int secondCount, int capacity);
    // Adds a channel to a defined group, or changes its ground when it is
    // there already. False for a bad channel or group, or an undefined group.
    bool DefineChannel(int channel, int group, int ground);

    // Takes up to count readings of the group: for the group's i-th channel
    // (while there are destinations) the latest value goes into as many of
    // the first readings as destination i holds; times, when given, receives
    // the readings' times (the latest, then one period later each). Gives
    // the number taken, which leaves the group; nothing for a count of 0 or
    // less or an undefined group.
    int Get(int group, int count, const std::vector<A2dDestination>& dests, std::vector<double>* times);
    int Avail(int group) const;
    int Missed(int group) const;
    // Available, missed and total back to 0; the latest values stay.
    void Flush();
    void Flush(int group);
    void GetChanList(int group, std::vector<short>& channels) const;
    void GetChanList(int group, std::vector<short>& channels, std::vector<short>& grounds) const;
    bool UpdateTime(int group, double* time) const;
    int NumGroups() const { return static_cast<int>(groups_.size()); }
    // The group numbers in record order.
    std::vector<int> GroupNumbers() const;
    // A copy of the group's record; false when the group is undefined.
    bool GroupRecord(int group, GroupInfo& record) const;

    // Stores one reading of every channel of the group (the values in the
    // group's channel order): counted as missed when the group is full.
    void AddFakeReady(int group, double time, const std::vector<double>& values);

private:
    GroupInfo* _GetGroup(int group) const;
    void _UndefineGroup(int group);

    std::vector<std::unique_ptr<GroupInfo>> groups_;
};
