/*
 * Runs the ST keywords of a program against its operand stack. A keyword pops the tracker set from
 * the top, then its arguments from the top down, works on the set or one of its trackers, and
 * pushes a result if it has one; making a set is the exception, as it starts from a name list.
 * Sets made here are owned by this manager, while the stack carries only handles to them. Reading
 * and setting a tracker share one table of selectors, and the file keywords share one routine.
 */
#include "fit/QelAppSTManager.h"

#include <algorithm>
#include <string>

#include "console/QelAppNameListManager.h"
#include "fit/StatTrackerPackage.h"
#include "program/ExecFrame.h"
#include "program/QelApp.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/TextUtils.h"

namespace {

// The STGET and STSET selectors.
enum Selector : int16_t {
    // The low digit ties a statistic to its limit: 0x13 reads the standard deviation, 0x23 its
    // check flag and 0x33 its limit value. The code matches whole selectors and does not compute
    // with the digits.
    selId = 0x00,
    selPeriod = 0x01,
    selSamples = 0x02,
    selCapacity = 0x03,
    selStable = 0x04,
    selMean = 0x10,
    selMin = 0x11,
    selMax = 0x12,
    selStdDev = 0x13,
    selPctCV = 0x14,
    selSlope = 0x15,
    selSdCheck = 0x23,
    selCvCheck = 0x24,
    selSlopeCheck = 0x25,
    selSdValue = 0x33,
    selCvValue = 0x34,
    selSlopeValue = 0x35,
};

// The limit a check or value selector names; null for any other selector.
StabLimit* LimitOf(QelStatTracker& tracker, int16_t selector)
{
    // STGET and STSET use the result without a null test, because they call this only from the
    // case labels of these six selectors. A new check or value selector needs its case here as
    // well as there.
    switch (selector) {
    case selSdCheck: case selSdValue: return &tracker.SdLimit();
    case selCvCheck: case selCvValue: return &tracker.CvLimit();
    case selSlopeCheck: case selSlopeValue: return &tracker.SlopeLimit();
    default: return nullptr;
    }
}

// The char array on top, popped; null (nothing popped) for anything else.
QelCharArray* PopCharArrayIf(Stack& stack)
{
    if (stack.NextNonPtrItem(false).type != qtCharArray)
        return nullptr;
    QelPtr handle;
    // The cast relies on the type test above; an item of another type must never get this far.
    return static_cast<QelCharArray*>(stack.PopIFArray(handle));
}

}  // namespace

QelAppSTManager::QelAppSTManager(QelApp& program) : program_(program) {}

QelAppSTManager::~QelAppSTManager() = default;

// Erasing the entry destroys the set, so the caller's pointer is dead once this returns true. A
// set that is not in the list is left untouched and gives false.
bool QelAppSTManager::Free(StatTrackerPackage* set)
{
    const auto it = std::find_if(made_.begin(), made_.end(), [set](const auto& p) { return p.get() == set; });
    if (it == made_.end())
        return false;
    made_.erase(it);
    return true;
}

// Refuses two things: a top item that is not a tracker set, and a handle whose set no longer
// exists. The keywords use the result without testing it, so a null must not come back from here.
StatTrackerPackage* QelAppSTManager::_PopSTFatal()
{
    Stack& stack = program_.OperandStack();
    if (stack.NextNonPtrItem(false).type != qtStatTracker)
        QELfatal_error(qeSttrRequired);
    StatTrackerPackage* set = StatTrackerPackage::FromHandle(QelPtr(qtStatTracker, stack.PopIF(qtStatTracker)));
    if (!set)
        QELfatal_error(qeSttrRequired, "The tracker set was freed");
    return set;
}

// ---- keywords --------------------------------------------------------------------

void QelAppSTManager::STNEW()
{
    // The number lies above the list, so it has to go before the list can be popped.
    program_.OperandStack().Drop(1);
    QelNameList* list = program_.Manager<QelAppNameListManager>()._PopNLFatal();
    made_.push_back(std::make_unique<StatTrackerPackage>(list, program_.OS()));
    StatTrackerPackage* set = made_.back().get();
    // The owner is what lets STFREE find the manager that keeps this set.
    set->SetOwner(&program_);
    program_.OperandStack().Push(set->Handle());
}

// The search goes to the manager of the set's owner and not to this one, since the program that
// runs the keyword need not be the one that made the set. A set without a program owner is only
// popped.
void QelAppSTManager::STFREE()
{
    StatTrackerPackage* set = _PopSTFatal();
    // A set STNEW made lives in its program's manager, and that program is
    // alive as long as the set is.
    if (set->ProgramOwned())
        if (QelAppSTManager* keeper = set->Owner()->FindManager<QelAppSTManager>())
            keeper->Free(set);
}

// A number on top is taken as a name-list id, anything else as a variable's address. An id must be
// found in the set's list, whereas an address is accepted even if the list does not know it or
// there is no list; its entry then gets no id from here.
void QelAppSTManager::STADD()
{
    StatTrackerPackage* set = _PopSTFatal();
    Stack& stack = program_.OperandStack();
    QelNameList* list = set->NameList();
    QelObj entry;
    if (stack.Numeric()) {
        const int16_t id = stack.PopShortInt();
        if (!list) {
            stack.Drop(1);
            QELruntime_error("STADD with id but Vars=0", rtNotFatal);
            stack.Push(-1L);
            return;
        }
        if (!list->ObjectFromID(id, entry)) {
            // The period is still on the stack and must go too, so that a refusal leaves just the
            // -1: ( 30 7 set ) with an unknown id 7 ends as ( -1 ).
            stack.Drop(1);
            QELruntime_error("Missing ID in STTR", rtNotFatal, Printed("ID value = %d", int(id)).c_str());
            stack.Push(-1L);
            return;
        }
    } else {
        stack.PopAddress(entry.object);
        int32_t id = 0;
        if (list && list->IDFromAddr(entry.object, id))
            entry.id = id;
    }
    const int16_t period = stack.PopShortInt();
    set->Append(std::make_unique<QelStatTracker>(list, period, set->SampleInterval(), entry));
    // The pushed value is the index STGET and STSET expect, counted from 0: the third tracker
    // gives 2.
    stack.Push(long(set->Count() - 1));
}

void QelAppSTManager::STSIZE()
{
    StatTrackerPackage* set = _PopSTFatal();
    program_.OperandStack().Push(long(set->Count()));
}

void QelAppSTManager::STNUMSTABLE()
{
    StatTrackerPackage* set = _PopSTFatal();
    program_.OperandStack().Push(long(set->NumStable()));
}

void QelAppSTManager::STUPDATE()
{
    StatTrackerPackage* set = _PopSTFatal();
    set->Update(program_.OperandStack().PopDouble());
}

void QelAppSTManager::STRESET()
{
    StatTrackerPackage* set = _PopSTFatal();
    set->Reset(program_.OperandStack().PopDouble());
}

void QelAppSTManager::STFLUSH()
{
    StatTrackerPackage* set = _PopSTFatal();
    Stack& stack = program_.OperandStack();
    QelNameList* list = nullptr;
    // A number in place of the list means no list, whatever its value.
    if (stack.Numeric())
        stack.Drop(1);
    else
        list = program_.Manager<QelAppNameListManager>()._PopNLFatal();
    set->Flush(list);
}

void QelAppSTManager::STGET()
{
    StatTrackerPackage* set = _PopSTFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    // Both arguments are popped before the tracker is looked up, so a bad index leaves only the -1
    // behind.
    const int16_t selector = stack.PopShortInt();
    // The index is taken as unsigned: a negative one names no tracker.
    QelStatTracker* tracker = set->Get(static_cast<unsigned>(static_cast<int>(index)));
    if (!tracker) {
        stack.Push(-1L);
        return;
    }
    switch (selector) {
    case selId: stack.Push(long(tracker->Id())); break;
    case selPeriod: stack.Push(long(tracker->Period())); break;
    case selSamples: stack.Push(long(tracker->SampleSize())); break;
    case selCapacity: stack.Push(long(tracker->MaxSize())); break;
    case selStable: stack.Push(tracker->IsStable() ? 1L : 0L); break;
    case selMean: stack.Push(tracker->Mean()); break;
    case selMin: stack.Push(tracker->Min()); break;
    case selMax: stack.Push(tracker->Max()); break;
    case selStdDev: stack.Push(tracker->StdDev()); break;
    case selPctCV: stack.Push(tracker->PctCV()); break;
    case selSlope: stack.Push(tracker->Slope()); break;
    case selSdCheck:
    case selCvCheck:
    case selSlopeCheck: stack.Push(LimitOf(*tracker, selector)->check ? 1L : 0L); break;
    case selSdValue:
    case selCvValue:
    case selSlopeValue: stack.Push(LimitOf(*tracker, selector)->value); break;
    default: break;  // no such property: nothing is pushed
    }
}

// The value is popped only once the selector is known, because the selector decides its type: a
// short integer for the period and the check flags, a double for the limit values. With no such
// tracker the value is still on the stack on return.
void QelAppSTManager::STSET()
{
    StatTrackerPackage* set = _PopSTFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    const int16_t selector = stack.PopShortInt();
    QelStatTracker* tracker = set->Get(static_cast<unsigned>(static_cast<int>(index)));
    if (!tracker)
        return;
    switch (selector) {
    case selPeriod:
        // The window keeps its capacity until the next STRESET.
        tracker->SetPeriod(stack.PopShortInt());
        break;
    case selSdCheck:
    case selCvCheck:
    case selSlopeCheck: LimitOf(*tracker, selector)->check = stack.PopShortInt() != 0; break;
    case selSdValue:
    case selCvValue:
    case selSlopeValue: LimitOf(*tracker, selector)->value = stack.PopDouble(); break;
    default: break;  // not settable: the value stays on the stack
    }
}

// The path form pushes 1 unconditionally; only the dialog form reports an outcome. The name array
// is popped before the dialog runs, so the result lands where the arguments were.
void QelAppSTManager::ReadOrWrite(StatTrackerPackage* set, bool write)
{
    Stack& stack = program_.OperandStack();
    if (stack.NextNonPtrItem(false).type == qtIOPath) {
        IOPath* path = stack.PopPathOptional(nullptr);
        if (write)
            set->Write(path, true);
        else
            set->Read(path);
        stack.Push(1L);
        return;
    }
    CharArrayAdapter name(PopCharArrayIf(stack));
    set->SetFileName(name.Get());
    const bool done = write ? set->Write() : set->Read();
    stack.Push(done ? 1L : 0L);
    // The name goes back to the array whether or not the dialog form succeeded.
    name.Set(set->FileName());
}

void QelAppSTManager::STREAD()
{
    ReadOrWrite(_PopSTFatal(), false);
}

void QelAppSTManager::STWRITE()
{
    ReadOrWrite(_PopSTFatal(), true);
}

void QelAppSTManager::STEDIT()
{
    StatTrackerPackage* set = _PopSTFatal();
    Stack& stack = program_.OperandStack();
    CharArrayAdapter name(PopCharArrayIf(stack));
    set->SetFileName(name.Get());
    // The set's file name is loaded from the array before the editor opens and copied back
    // afterwards, so a name changed during editing reaches the program even when the result is 0.
    const bool changed = set->Edit();
    stack.Push(changed ? 1L : 0L);
    name.Set(set->FileName());
}
