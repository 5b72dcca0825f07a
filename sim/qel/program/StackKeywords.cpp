#include "program/StackKeywords.h"

#include <cstdio>
#include <string>

#include "compiler/InstructionInfo.h"
#include "program/MathKeywords.h"
#include "program/QelApp.h"
#include "io/PathAccess.h"
#include "values/JStrings.h"
#include "values/MovedStorage.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/ValueKinds.h"

void ExecStkShow(Stack& stack, IOPath* displayPath)
{
    IOPath* path = stack.PopPathOptional(displayPath);
    long n = stack.PopShortInt();
    if (n > stack.Ready())
        n = stack.Ready();
    if (n == 0) {
        output_string(path, "StackEmpty!");
        return;
    }
    if (n < 0)
        return;
    // Only the items shown are put into words: a deep stack costs SHOW no
    // more than the lines it writes.
    JStrings lines;
    stack.Show(lines, static_cast<std::size_t>(n));
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i) + "\n";
        output_string(path, line.c_str());
    }
}

void ExecStkResize(Stack& stack)
{
    stack.PopShortInt();
}

void ExecStkCheckOverflow(Stack& stack)
{
    stack.PopShortInt();
}

void ExecPtrDeRef(Stack& stack)
{
    if (stack.NextItem() != qtPtr)
        return;
    // A pointer array's element is asked about first (a gone one holds nothing).
    QelPtr pointer = Stack::HandleOf(stack.Peek(0));
    pointer.FollowElement();
    if (!pointer.ptr)
        return;
    QelPtr target = *static_cast<const QelPtr*>(pointer.ptr);
    stack.Drop(1);
    stack.Push(target);
}

void ExecPtrToLL(Stack& stack)
{
    if (stack.Count() == 0 || stack.Numeric())
        return;
    const QelType type = stack.NextItem();
    const auto address = reinterpret_cast<long>(stack.GetAddress(false));
    stack.Drop(1);
    stack.Push(address);
    stack.Push(static_cast<long>(type));
}

void PointerStore(QelApp& program)
{
    Stack& stack = program.OperandStack();
    if (stack.Numeric()) {
        stack.Drop(2);
        QELruntime_error(std::string("Storing to a (temp) STK_LONG or STK_DOUBLE"), rtNotFatal);
        return;
    }
    QelPtr dest;
    if (!stack.PopAddress(dest))
        QELfatal_error(qeStackEmpty);
    const bool temporary = stack.Numeric();
    if (temporary)
        dest.Resolve();
    const QelPtr value = stack.NextNonPtrItem(true);
    // A number that reaches a pointer pointing nowhere has no variable to go
    // into; the pointer must not keep the address of a stack cell, which
    // the next push may move or overwrite.
    const bool storable = !(temporary && dest.type == qtPtr);
    if (storable)
        BeforeSetBy(dest, program);
    const bool stored = storable && dest.SetValue(value);
    stack.Drop(1);
    if (!stored) {
        char details[160];
        std::snprintf(details, sizeof details, "Illegal '=': Can't equate '%s' to '%s'", value.TypeName(),
                      dest.TypeName());
        QELruntime_error(qeMismatchedArrays, rtNotFatal, details);
    }
}

void ExecPtrSet(Stack& stack)
{
    QelPtr pointer;
    QelPtr target;
    if (stack.PopAddress(pointer) && stack.PopAddress(target) && pointer.type == qtPtr) {
        // A pointer array's element that is gone takes nothing.
        pointer.FollowElement();
        if (pointer.ptr) {
            *static_cast<QelPtr*>(pointer.ptr) = target;
            return;
        }
    }
    QELruntime_error(std::string("ILLEGAL PTRSET"), rtNotFatal, "");
}
