#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/instruments/A2dStruct.h"
#include "values/OwnedObject.h"
#include "values/QelPtr.h"

class IOPath;
class OSServices;
class QelArray;

// One binding of an A/D set-up: a channel of a group and the FLOAT variable
// or FLOAT array its readings go to.
struct ChanDef {
    int channel = 0;
    int group = 0;
    QelPtr destination;
};

// A program's A/D set-up (language type 18, A2D): the groups and channels it
// defines on its converter set-up, the variables and arrays the channels are
// bound to, and, once prepared (AIPREP), the destinations of each group in
// the converter's channel order. Owned by a program, which deletes it when
// it ends; it works under the OS of the program that made it.
//
// Bindings are handles to program values, which can be resized, freed or go
// out of scope after they were bound. A take therefore looks each prepared
// destination up again: a value no running program holds any more is not
// written, and an array receives at most as many readings as it holds now.
class QelA2dInfo : public OwnedObject {
public:
    static constexpr int GroupCount = a2d_struct::MaxGroups;

    // os: the OS the set-up works under (null: none).
    QelA2dInfo(ObjectOwner* owner, OSServices* os);
    ~QelA2dInfo() override;

    // AIGDEF's work: records the capacity, drops the group's bindings and
    // redefines the group on the converter set-up. 0 done, 1 refused.
    short GDef(int group, double period, int firstCount, int secondCount, int capacity);
    // AICDEF's work: binds the channel of the group to the destination and
    // defines it on the converter set-up. 0 done, 1 refused.
    short CDef(int group, int channel, int ground, int option, const QelPtr& destination);
    // AIPREP's work: makes the converter set-up current and lists each
    // group's destinations. 0 done, 1 no bindings, 2 the converter refused.
    // A converter channel without a binding of the right type ends the
    // program.
    short Prep();
    // A take of at most count readings of the group (the smaller of count
    // and the group's maximum per take); the destinations' ready counts
    // become the number each received. Gives the number taken.
    int Get(int group, int count);
    // The same with the readings' times.
    int TGet(int group, int count, std::vector<double>& times);
    // The smaller of count and the group's maximum per take as it stands now.
    int ClipMaxReadings(int group, int count) const;
    // The binding table of the PC link's A/D status request.
    void Status(IOPath* path) const;

    // What AIPREP found, for inspection.
    int MaxPerTake(int group) const { return maxPerTake_[size_t(group)]; }
    int ChannelCount(int group) const { return channelCount_[size_t(group)]; }
    const std::vector<ChanDef>& Bindings() const { return bindings_; }
    a2d_struct* ConverterSetup() const { return setup_; }

    // The set-up a handle designates when it is a live one; null otherwise.
    static QelA2dInfo* FromHandle(const QelPtr& value);
    QelPtr Handle();

private:
    struct TakeTargets {
        std::vector<A2dDestination> dests;
        std::vector<QelArray*> arrays;   // parallel; null for a single FLOAT or a lost value
        int maxPerTake = 0;
    };
    // The group's prepared destinations as they stand now.
    TakeTargets _Resolve(int group) const;
    int _Take(int group, int count, std::vector<double>* times);
    void _DefineChannel(int channel, int group, const QelPtr& destination);
    void _RemoveThisGroup(int group);
    bool _GetDest(int channel, int group, QelPtr& destination) const;
    // Sets each array destination's ready count to what it received.
    static void _UpdateCount(const TakeTargets& targets, int count);

    std::array<int, GroupCount> maxPerTake_{};
    std::array<int, GroupCount> channelCount_{};
    std::array<int, GroupCount> requestedCapacity_{};
    std::array<uint16_t, GroupCount> firstDest_{};
    std::vector<ChanDef> bindings_;
    std::vector<QelPtr> dests_;
    a2d_struct* setup_ = nullptr;
    OSServices* os_ = nullptr;
};

// The OS's current A/D set-up: the one the last successful AIPREP prepared
// (Service<A2dCurrentSetup>() of the OS). Not owned.
struct A2dCurrentSetup {
    QelA2dInfo* setup = nullptr;
};

// The OS's current A/D set-up; null when there is none or no OS.
QelA2dInfo* CurrentA2dSetup(const OSServices* os);
void SetCurrentA2dSetup(OSServices* os, QelA2dInfo* setup);
