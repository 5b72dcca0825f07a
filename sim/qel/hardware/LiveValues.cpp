/*
 * Decides by search whether a handle still points at something a running program holds. Starting
 * from the OS's active program, the search follows the chain of programs; in each it tries the
 * program's own allocation list, then its modules' lists, then its locals, and stops after the
 * first of these that matches. Nothing is cached, so the answer holds only for the moment of the
 * call.
 */
#include "hardware/LiveValues.h"

#include "compiler/LocalStack.h"
#include "program/QelApp.h"
#include "values/Module.h"
#include "values/QelArray.h"
#include "values/UserStruct.h"

namespace {

// The held value is the value itself, or contains it.
bool Contains(const QelPtr& held, const QelPtr& value)
{
    if (held == value)
        return true;
    if (!held.ptr)
        return false;
    if (held.type == qtUserStruct) {
        const auto* record = static_cast<const UserStruct*>(static_cast<ComplexObject*>(held.ptr));
        for (const UserStruct::Member& member : record->Flattened())
            if (member.second == value)
                return true;
        return false;
    }
    // An element handle points into the array's storage, so an address range test finds it: with
    // 10 elements, first + 9 matches and first + 10 does not. An empty array is turned away first
    // because it has no element 0 to measure from.
    if (held.type == qtFloatArray && value.type == qtFloat) {
        QelArray* array = IsArray(held);
        if (array->Size() == 0)
            return false;
        const auto* first = static_cast<const float*>(array->TheData(0));
        const auto* at = static_cast<const float*>(value.ptr);
        return at >= first && at < first + array->Size();
    }
    return false;
}

bool Holds(const AllocationList& list, const QelPtr& value)
{
    bool found = false;
    // ForEach walks the whole list; once found is set, the short circuit skips the remaining
    // comparisons.
    list.ForEach([&](const QelPtr& held) { found = found || Contains(held, value); });
    return found;
}

bool HoldsValue(QelApp& program, const QelPtr& value)
{
    if (Holds(program.Allocations(), value))
        return true;
    for (Module* module = program.FirstModule(); module; module = module->next)
        if (Holds(module->allocations, value))
            return true;
    const LocalStack& locals = program.Locals();
    for (std::size_t i = 0; i < locals.Size(); ++i)
        if (Contains(locals[i], value))
            return true;
    return false;
}

}  // namespace

bool IsLiveProgramValue(const OSServices* os, const QelPtr& value)
{
    // A null value must go first, since an empty handle held somewhere could compare equal to it.
    if (!value.ptr || !os)
        return false;
    for (QelApp* program = os->ActiveSys(); program; program = program->Next())
        if (HoldsValue(*program, value))
            return true;
    return false;
}
