/*
 * Runs the programs' background transfers and ON-READY functions while the running program waits.
 * A transfer service copies the first active slot on the chain, marks the owner's slot busy, moves
 * characters, and calls the slot's function when the source runs dry or the destination refuses
 * one. The functions can re-enter these services, so the busy marks and the list of running groups
 * keep one from being started inside itself. Paths and programs must be reported here before they
 * are destroyed, since groups and slots keep bare pointers to them.
 */
#include "program/XferManager.h"

#include <algorithm>

#include "device/link/CommFunctions.h"
#include "device/KeyboardFunctions.h"
#include "program/QelApp.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"

namespace {

// While no key waits, moves the path's characters into the key queue as key
// codes. 0 when a key is waiting; -1 when the path ran dry or the queue
// refused a key.
short MoveKeysToKbd(IOPath* path)
{
    // A key already waiting ends the loop before the path is read, so no character is taken from
    // it needlessly.
    while (!iskeyready()) {
        const short c = PathGetChar(path);
        if (c < 0)
            return -1;
        if (put_key(c) == -1)
            return -1;
    }
    return 0;
}

// Marks the owner's slot busy for the length of one service; the mark is
// cleared on every way out, an unwinding stop included.
class BusySlot {
public:
    // The mark goes on the owner's slot, not on the caller's copy, so a nested service of the same
    // kind sees it. Construct this after GetThisXfer, which refuses a busy slot.
    BusySlot(QelApp& owner, BGXferName name) : slot_(owner.Transfers().Slot(name))
    {
        if (slot_)
            slot_->busy = true;
    }
    ~BusySlot()
    {
        if (slot_)
            slot_->busy = false;
    }
    BusySlot(const BusySlot&) = delete;
    BusySlot& operator=(const BusySlot&) = delete;

private:
    BGXpack* slot_;
};

// Marks a group's function as running for the length of its call.
class RunningGroup {
public:
    RunningGroup(std::vector<IOPath*>& running, IOPath* path) : running_(running), path_(path)
    {
        running_.push_back(path_);
    }
    ~RunningGroup()
    {
        // A path is in the list at most once, because ServiceOnReady skips one that is already
        // there, so erasing the first match removes this call's own mark.
        const auto it = std::find(running_.begin(), running_.end(), path_);
        if (it != running_.end())
            running_.erase(it);
    }
    RunningGroup(const RunningGroup&) = delete;
    RunningGroup& operator=(const RunningGroup&) = delete;

private:
    std::vector<IOPath*>& running_;
    IOPath* path_;
};

bool HoldsPath(QelApp* app, IOPath* path)
{
    // The list matches on type and address together, hence the qtIOPath handle. Null is refused
    // first, as the list may contain entries without an address.
    return path && app->Allocations().Holds(QelPtr(qtIOPath, path));
}

}  // namespace

const ReadyGroup* XferManager::_Find(IOPath* path) const
{
    for (const ReadyGroup& group : groups_)
        if (group.path == path)
            return &group;
    return nullptr;
}

void XferManager::SetOnReady(QelApp* app, IOPath* path, const KeptFct& fct)
{
    const auto it = std::find_if(groups_.begin(), groups_.end(),
                                 [path](const ReadyGroup& g) { return g.path == path; });
    if (it != groups_.end()) {
        if (fct.IsSet())
            it->fct = fct;
        else
            groups_.erase(it);
        return;
    }
    if (fct.IsSet())
        groups_.push_back(ReadyGroup{app, path, fct});
}

short XferManager::ServiceOnReady()
{
    // The pass works on the groups as they stand when it starts; each one is
    // looked up again before its call, since an earlier function may have
    // replaced or removed it.
    const std::vector<ReadyGroup> pass = groups_;
    short result = 0;
    for (const ReadyGroup& planned : pass) {
        // The program is compared too: if the group was removed and the path added again for
        // another program during this pass, that new group waits for the next pass.
        const ReadyGroup* live = _Find(planned.path);
        if (!live || live->app != planned.app)
            continue;
        if (std::find(running_.begin(), running_.end(), live->path) != running_.end())
            continue;
        if (live->path->BytesReady() == 0)
            continue;
        // Copied because the function may add or remove groups, which would leave live pointing
        // into moved or erased storage.
        const ReadyGroup group = *live;
        long answer = 0;
        if (calls_.jumpFct && group.fct.IsSet()) {
            RunningGroup mark(running_, group.path);
            answer = calls_.jumpFct(*group.app, group.fct.ToCall());
        }
        // Only the low 16 bits of the answer count: 65536 is taken as 0, 65537 as nonzero.
        if (static_cast<int16_t>(answer) != 0)
            result = 1;
    }
    return result;
}

void XferManager::PathGoingAway(IOPath* path)
{
    if (!path)
        return;
    for (QelApp* program = os_.ActiveSys(); program; program = program->Next())
        program->Transfers().Forget(path);
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [path](const ReadyGroup& g) { return g.path == path; }),
                  groups_.end());
}

void XferManager::ProgramGoingAway(QelApp* app)
{
    if (!app)
        return;
    // HoldsPath asks the program's allocation list, so this has to run while that list still has
    // its paths.
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [app](const ReadyGroup& g) { return g.app == app || HoldsPath(app, g.path); }),
                  groups_.end());
    for (QelApp* program = os_.ActiveSys(); program; program = program->Next()) {
        // Relies on bgxFromKbd and bgxFromDisp being the first and last of the transfer kinds,
        // with the others numbered between them.
        for (int name = bgxFromKbd; name <= bgxFromDisp; ++name) {
            const BGXferName kind = static_cast<BGXferName>(name);
            if (HoldsPath(app, program->Transfers().Slot(kind)->path))
                program->Transfers().Reset(kind);
        }
    }
    // Clears the program's remaining slots as well, including those whose path belongs to another
    // program.
    app->Transfers() = BGXfers();
}

bool XferManager::GetThisXfer(BGXferName name, BGXpack& out, QelApp** app)
{
    for (QelApp* program = os_.ActiveSys(); program; program = program->Next()) {
        const BGXpack* slot = program->Transfers().Slot(name);
        if (!slot || !slot->Active())
            continue;
        // A busy slot ends the search: programs further along the chain are not tried, even if
        // their slot of this kind is active and idle.
        if (slot->busy)
            return false;
        out = *slot;
        if (app)
            *app = program;
        return true;
    }
    return false;
}

short XferManager::_Exec(QelApp& app, const KeptFct& fct)
{
    if (!fct.IsSet() || !calls_.exec)
        return 0;
    return static_cast<int16_t>(calls_.exec(app, fct.ToCall()));
}

short XferManager::BGXfer_ToComm()
{
    // Nothing is sent until the output queue has drained; one turn then moves at most
    // commoutqueuesize(1) characters, so a long source cannot hold up the waiting code.
    if (!iscommoutempty(1))
        return 0;
    BGXpack slot;
    QelApp* owner = nullptr;
    if (!GetThisXfer(bgxToComm, slot, &owner))
        return 0;
    BusySlot busy(*owner, bgxToComm);
    IOPath* comm = os_.GetCommPath();
    const long room = commoutqueuesize(1);
    for (long moved = 0; moved < room; ++moved) {
        const short c = PathGetChar(slot.path);
        // A source that ran dry, or a refused character (dropped), runs the
        // function once and ends this turn.
        if (c < 0 || PathAddChar(c, comm) == -1)
            return _Exec(*owner, slot.fct);
    }
    return 0;
}

short XferManager::BGXfer_FromComm()
{
    BGXpack slot;
    QelApp* owner = nullptr;
    if (!GetThisXfer(bgxFromComm, slot, &owner))
        return 0;
    BusySlot busy(*owner, bgxFromComm);
    IOPath* comm = os_.GetCommPath();
    // Reads until the serial path is dry. A character the destination refuses has already been
    // taken from the serial path, so it is lost, and it is not compared with the ONCOMM character.
    for (short c; (c = PathGetChar(comm)) >= 0;) {
        if (PathAddChar(c, slot.path) == -1)
            return _Exec(*owner, slot.fct);
        // The character is stored before the ONCOMM function runs, so the function finds it in the
        // destination path. A nonzero answer stops here and leaves the rest for a later turn; 0
        // goes on reading.
        if (owner->OnCommFct().IsSet() && c == owner->OnCommChar())
            if (const short answer = _Exec(*owner, owner->OnCommFct()))
                return answer;
    }
    return 0;
}

short XferManager::BGXfer_FromDisp(short ch)
{
    return _FeedSlot(bgxFromDisp, ch);
}

short XferManager::BGXfer_FromKbd(short key)
{
    return _FeedSlot(bgxFromKbd, key);
}

// Returns 0 both when the byte was stored and when no transfer took it, so the caller cannot tell
// these apart.
short XferManager::_FeedSlot(BGXferName kind, short byte)
{
    BGXpack slot;
    QelApp* owner = nullptr;
    if (!GetThisXfer(kind, slot, &owner))
        return 0;
    BusySlot busy(*owner, kind);
    if (PathAddChar(byte, slot.path) == -1)
        return _Exec(*owner, slot.fct);
    return 0;
}

short XferManager::BGXfer_ToKbd()
{
    BGXpack slot;
    QelApp* owner = nullptr;
    if (!GetThisXfer(bgxToKbd, slot, &owner))
        return 0;
    BusySlot busy(*owner, bgxToKbd);
    // A waiting key gives 1, which ends the caller's wait; otherwise the function's answer
    // decides.
    if (MoveKeysToKbd(slot.path) == 0)
        return 1;
    return _Exec(*owner, slot.fct);
}
