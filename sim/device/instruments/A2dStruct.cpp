/*
 * Keeps the groups of one A/D set-up and counts their readings without storing a queue of them.
 * AddFakeReady raises a group's counts and overwrites its latest values, and Get lowers the
 * waiting count while repeating those values into the destinations. A group must be defined before
 * its channels, and defining it again drops them. There is no locking here, so callers that share
 * a set-up between threads must guard it themselves.
 */
#include "device/instruments/A2dStruct.h"

#include <algorithm>

// A negative group number is refused like one that is too high.
bool a2d_struct::DefineGroup(int group, double period, int firstCount, int secondCount, int capacity)
{
    if (group < 0 || group >= MaxGroups)
        return false;
    // Zero means "as the first count": 4 and 0 are kept as 4 and 4.
    if (secondCount == 0)
        secondCount = firstCount;
    // The old record goes before the values are checked, so a period of 0 simply undefines the
    // group and still gives true. A redefined group moves to the end of the record order.
    _UndefineGroup(group);
    if (firstCount > 0 && secondCount >= 0 && period > 0.0) {
        auto record = std::make_unique<GroupInfo>();
        record->group = group;
        record->firstCount = firstCount;
        record->secondCount = secondCount;
        record->period = period;
        record->capacity = capacity;
        groups_.push_back(std::move(record));
    }
    return true;
}

bool a2d_struct::DefineChannel(int channel, int group, int ground)
{
    if (channel < 0 || channel >= MaxChannels || group < 0 || group >= MaxGroups)
        return false;
    GroupInfo* record = _GetGroup(group);
    if (!record)
        return false;
    // A channel appears once in a group; a repeated definition changes just its ground, so its
    // place in the order and its latest value stay.
    const auto found = std::find(record->channels.begin(), record->channels.end(), channel);
    if (found != record->channels.end()) {
        record->grounds[size_t(found - record->channels.begin())] = static_cast<short>(ground);
        return true;
    }
    record->channels.push_back(static_cast<short>(channel));
    record->grounds.push_back(static_cast<short>(ground));
    // The three lists must grow together, since one index serves them all.
    record->lastValues.push_back(0.0);
    return true;
}

int a2d_struct::Get(int group, int count, const std::vector<A2dDestination>& dests, std::vector<double>* times)
{
    GroupInfo* record = _GetGroup(group);
    if (!record || count <= 0)
        return 0;
    // Never negative, which the unsigned cast below relies on.
    const int n = std::max(0, std::min(count, record->available));
    const size_t channels = std::min(record->channels.size(), dests.size());
    for (size_t i = 0; i < channels; ++i) {
        const A2dDestination& dest = dests[i];
        if (!dest.data)
            continue;
        // With 10 waiting, a count of 4 and room for 3, the destination gets 3 floats, yet 4
        // readings leave the group and 6 stay. A skipped or short destination does not change the
        // number taken.
        const uint32_t copies = std::min(static_cast<uint32_t>(n), dest.capacity);
        std::fill_n(dest.data, copies, static_cast<float>(record->lastValues[i]));
    }
    record->available -= n;
    if (times) {
        times->clear();
        // With a latest time of 2.0, a period of 0.5 and 3 taken, the times are 2.0, 2.5 and 3.0.
        for (int i = 0; i < n; ++i)
            times->push_back(record->lastTime + i * record->period);
    }
    return n;
}

int a2d_struct::Avail(int group) const
{
    const GroupInfo* record = _GetGroup(group);
    return record ? record->available : 0;
}

int a2d_struct::Missed(int group) const
{
    const GroupInfo* record = _GetGroup(group);
    return record ? record->missed : 0;
}

void a2d_struct::Flush()
{
    for (auto& record : groups_)
        Flush(record->group);
}

void a2d_struct::Flush(int group)
{
    if (GroupInfo* record = _GetGroup(group)) {
        record->available = 0;
        record->missed = 0;
        record->total = 0;
    }
}

void a2d_struct::GetChanList(int group, std::vector<short>& channels) const
{
    channels.clear();
    if (const GroupInfo* record = _GetGroup(group))
        channels = record->channels;
}

void a2d_struct::GetChanList(int group, std::vector<short>& channels, std::vector<short>& grounds) const
{
    channels.clear();
    if (const GroupInfo* record = _GetGroup(group)) {
        channels = record->channels;
        grounds = record->grounds;
    }
}

bool a2d_struct::UpdateTime(int group, double* time) const
{
    const GroupInfo* record = _GetGroup(group);
    if (!record)
        return false;
    if (time)
        *time = record->lastTime;
    return true;
}

std::vector<int> a2d_struct::GroupNumbers() const
{
    std::vector<int> numbers;
    for (const auto& record : groups_)
        numbers.push_back(record->group);
    return numbers;
}

bool a2d_struct::GroupRecord(int group, GroupInfo& record) const
{
    const GroupInfo* found = _GetGroup(group);
    if (!found)
        return false;
    record = *found;
    return true;
}

// A group with a capacity of 2 that gets three readings without a take ends with total 3,
// available 2 and missed 1.
void a2d_struct::AddFakeReady(int group, double time, const std::vector<double>& values)
{
    GroupInfo* record = _GetGroup(group);
    if (!record)
        return;
    ++record->total;
    // A full group keeps its earlier values and time; the new reading leaves its mark only in the
    // counts. A capacity of 0 or less makes every reading a missed one.
    if (record->available < record->capacity) {
        ++record->available;
        record->lastTime = time;
        const size_t n = std::min(values.size(), record->lastValues.size());
        std::copy_n(values.begin(), n, record->lastValues.begin());
    } else {
        ++record->missed;
    }
}

// Gives null for an undefined group. The pointer is good only until that group is defined again,
// which deletes its record.
GroupInfo* a2d_struct::_GetGroup(int group) const
{
    for (const auto& record : groups_)
        if (record->group == group)
            return record.get();
    return nullptr;
}

void a2d_struct::_UndefineGroup(int group)
{
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [group](const std::unique_ptr<GroupInfo>& record) { return record->group == group; }),
                  groups_.end());
}
