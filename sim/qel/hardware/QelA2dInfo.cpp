/*
 * Keeps the bindings between converter channels and program variables, and moves readings from the
 * converter into them. The calls build on each other: GDef clears a group, CDef adds its channels,
 * Prep lays the destinations out in converter order, and Get or TGet takes readings. Prep stores
 * only handles; _Resolve turns them into raw pointers anew for each take, so a resized or freed
 * value is noticed. The set-up that is current for the OS is shared state, which the destructor
 * gives up.
 */
#include "hardware/QelA2dInfo.h"

#include <algorithm>

#include "device/instruments/A2dFunctions.h"
#include "hardware/LiveValues.h"
#include "io/IOPath.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"

namespace {

// An array's size as a count of readings, which the converter counts in
// 16 bits.
int ClampedSize(const QelArray* array)
{
    // The minimum is taken while the size is still unsigned, so the cast cannot overflow: 40000
    // elements give 32767.
    return static_cast<int>(std::min<uint32_t>(array->Size(), 32767));
}

}  // namespace

QelA2dInfo::QelA2dInfo(ObjectOwner* owner, OSServices* os) : OwnedObject(owner), setup_(a2d_open(nullptr)), os_(os) {}

QelA2dInfo::~QelA2dInfo()
{
    // Sampling is stopped and the OS's pointer cleared before the converter set-up is closed;
    // otherwise the OS would keep pointing at a deleted object.
    if (CurrentA2dSetup(os_) == this) {
        a2d_stop();
        SetCurrentA2dSetup(os_, nullptr);
    }
    a2d_close(setup_);
}

short QelA2dInfo::GDef(int group, double period, int firstCount, int secondCount, int capacity)
{
    // The test guards only the array index; a group out of range still goes on to the converter,
    // whose answer is returned. The capacity is kept here because Prep and _Resolve start their
    // limit from it.
    if (group >= 0 && group < GroupCount)
        requestedCapacity_[size_t(group)] = capacity;
    // The old bindings go even if the converter then refuses the definition, so channels have to
    // be bound again after each redefinition.
    _RemoveThisGroup(group);
    return a2d_group_def(setup_, static_cast<short>(group), static_cast<float>(period),
                         static_cast<short>(firstCount), static_cast<short>(secondCount),
                         static_cast<short>(capacity));
}

short QelA2dInfo::CDef(int group, int channel, int ground, int option, const QelPtr& destination)
{
    _DefineChannel(channel, group, destination);
    return a2d_channel_def(setup_, static_cast<short>(channel), static_cast<short>(group),
                           static_cast<short>(ground), static_cast<short>(option));
}

short QelA2dInfo::Prep()
{
    // Cleared before the checks that can fail: after a result of 1 or 2 the offsets of an earlier
    // run remain, but _Resolve clamps them to the empty list and finds no destinations.
    dests_.clear();
    if (bindings_.empty())
        return 1;
    if (a2d_setup(setup_) != 0)
        return 2;
    for (int g = 0; g < GroupCount; ++g) {
        std::vector<short> channels;
        a2d_grouplist(static_cast<short>(g), channels);
        channelCount_[size_t(g)] = static_cast<int>(channels.size());
        // All groups share one flat list. If group 0 has 2 channels and group 1 has 3, their
        // destinations start at 0 and 2, and group 2 starts at 5.
        firstDest_[size_t(g)] = static_cast<uint16_t>(dests_.size());
        if (channels.empty())
            continue;
        int& maximum = maxPerTake_[size_t(g)];
        // Narrowed by the destinations: a capacity of 100 with live arrays of 80 and 50 elements
        // gives 50. This figure is for inspection; takes work out their own limit in _Resolve.
        maximum = requestedCapacity_[size_t(g)];
        for (short channel : channels) {
            QelPtr destination;
            if (!_GetDest(channel, g, destination))
                QELfatal_error("A2D PREP - dests corrupted:1 ");
            if (destination.type == qtFloatArray) {
                dests_.push_back(destination);
                // A value gone since it was bound is left out at every take.
                if (IsLiveProgramValue(os_, destination))
                    maximum = std::min(maximum, ClampedSize(IsArray(destination)));
            } else if (destination.type == qtFloat) {
                dests_.push_back(destination);
                maximum = 1;
            } else {
                QELfatal_error("A2D PREP - dests corrupted:2 ");
            }
        }
    }
    return 0;
}

QelA2dInfo::TakeTargets QelA2dInfo::_Resolve(int group) const
{
    TakeTargets targets;
    if (group < 0 || group >= GroupCount)
        return targets;
    targets.maxPerTake = requestedCapacity_[size_t(group)];
    const size_t first = firstDest_[size_t(group)];
    const size_t end = std::min(dests_.size(), first + size_t(channelCount_[size_t(group)]));
    for (size_t i = first; i < end; ++i) {
        const QelPtr& destination = dests_[i];
        // A lost value still gets an entry, left at its defaults with a null array. Skipping it
        // would shift later channels to the wrong place, because the converter matches
        // destinations by position.
        A2dDestination target;
        QelArray* array = nullptr;
        if (IsLiveProgramValue(os_, destination)) {
            if (destination.type == qtFloatArray) {
                array = IsArray(destination);
                target.capacity = array->Size();
                target.data = target.capacity ? static_cast<float*>(array->TheData(0)) : nullptr;
                // The smallest destination limits the whole group, as one take brings the same
                // number of readings for each channel. An array resized to 0 therefore stops the
                // group's takes, while a lost value does not lower the limit.
                targets.maxPerTake = std::min(targets.maxPerTake, ClampedSize(array));
            } else {
                target.data = static_cast<float*>(destination.ptr);
                target.capacity = 1;
                targets.maxPerTake = std::min(targets.maxPerTake, 1);
            }
        }
        targets.dests.push_back(target);
        targets.arrays.push_back(array);
    }
    return targets;
}

int QelA2dInfo::ClipMaxReadings(int group, int count) const
{
    // Only the upper end is clipped: a negative count comes back unchanged, so callers must handle
    // it.
    return std::min(count, _Resolve(group).maxPerTake);
}

int QelA2dInfo::_Take(int group, int count, std::vector<double>* times)
{
    if (count <= 0)
        return 0;
    // Resolved immediately before the transfer, because the raw pointers are good only while the
    // program cannot resize or free the values.
    const TakeTargets targets = _Resolve(group);
    const int n = std::min(count, targets.maxPerTake);
    if (n <= 0)
        return 0;
    const int taken = a2d_get(static_cast<short>(group), static_cast<short>(n), targets.dests, times);
    _UpdateCount(targets, taken);
    return taken;
}

int QelA2dInfo::Get(int group, int count)
{
    return _Take(group, count, nullptr);
}

int QelA2dInfo::TGet(int group, int count, std::vector<double>& times)
{
    times.clear();
    return _Take(group, count, &times);
}

void QelA2dInfo::_UpdateCount(const TakeTargets& targets, int count)
{
    // The ready count is set, not added to, so each take replaces the previous one in the array.
    // Single FLOATs have a null entry here.
    for (QelArray* array : targets.arrays)
        if (array)
            array->SetReady(std::min(static_cast<uint32_t>(count), array->Size()));
}

void QelA2dInfo::Status(IOPath* path) const
{
    if (!path)
        return;
    path->output("Channel\tGroup\tValue\n");
    for (const ChanDef& binding : bindings_) {
        // The live test comes before DValue, which reads through the handle. Arrays and lost
        // values are listed as 0.0.
        const bool scalar = binding.destination.type == qtFloat && IsLiveProgramValue(os_, binding.destination);
        path->output("%d\t%d\t%1.1lf\n", binding.channel, binding.group,
                     scalar ? binding.destination.DValue() : 0.0);
    }
}

void QelA2dInfo::_DefineChannel(int channel, int group, const QelPtr& destination)
{
    // A repeated definition replaces the destination in place, keeping one entry per pair of
    // channel and group. The same channel in another group gets its own entry.
    for (ChanDef& binding : bindings_)
        if (binding.channel == channel && binding.group == group) {
            binding.destination = destination;
            return;
        }
    bindings_.push_back(ChanDef{channel, group, destination});
}

void QelA2dInfo::_RemoveThisGroup(int group)
{
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                   [group](const ChanDef& binding) { return binding.group == group; }),
                    bindings_.end());
}

bool QelA2dInfo::_GetDest(int channel, int group, QelPtr& destination) const
{
    for (const ChanDef& binding : bindings_)
        if (binding.channel == channel && binding.group == group) {
            destination = binding.destination;
            return true;
        }
    return false;
}

QelA2dInfo* QelA2dInfo::FromHandle(const QelPtr& value)
{
    // The order matters: the type tag and the IsAlive test come before the cast, since a stale
    // pointer must not be dereferenced by dynamic_cast.
    if (value.type != qtA2dInfo || !OwnedObject::IsAlive(value.ptr))
        return nullptr;
    return dynamic_cast<QelA2dInfo*>(static_cast<OwnedObject*>(value.ptr));
}

QelPtr QelA2dInfo::Handle()
{
    // The pointer is stored as an OwnedObject, the type FromHandle casts it back to; storing
    // another base or derived address could break that cast.
    return QelPtr(qtA2dInfo, static_cast<OwnedObject*>(this));
}
