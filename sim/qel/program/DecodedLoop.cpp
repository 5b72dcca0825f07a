// The decoded instruction loop: runs a call from its function's decoded
// records (DecodedCode.h). Each record either does its instruction's work
// itself, in the instruction's common case and with exactly the byte loop's
// effects, or hands the instruction to the byte loop's handler; a fused
// record does a short run of instructions at once. Whenever the
// between-instructions check has something to do, or the instruction trace
// is on, the instruction runs as one step of the byte loop instead.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "compiler/Fct.h"
#include "program/ArrayKeywords.h"
#include "program/BetweenInstructions.h"
#include "program/DecodedCode.h"
#include "program/ExecFrame.h"
#include "program/InstructionTrace.h"
#include "program/KeywordDispatch.h"
#include "program/QelApp.h"
#include "values/Owners.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/QelStructArray.h"
#include "values/QelTypedArrays.h"
#include "values/Stack.h"
#include "values/UserStruct.h"

// The fast paths' helpers belong inside the loop's records; GCC would
// otherwise keep some of them out of line in so large a function.
#if defined(__GNUC__)
#define VELL_FAST inline __attribute__((always_inline))
// The loop's own helpers too: one left out of line would take the addresses
// of the loop's state (the record, the function, the locals), which would
// then live in memory instead of registers all through the loop.
#define VELL_LAMBDA_INLINE __attribute__((always_inline))
// The work of the records for the less common number kinds stays out of
// the loop: inlined, it cost the LONG and DOUBLE records registers.
#define VELL_APART __attribute__((noinline))
#else
#define VELL_FAST inline
#define VELL_LAMBDA_INLINE
#define VELL_APART
#endif

namespace {

using Op = DecodedCode::Op;
using Record = DecodedCode::Record;

// Two reals closer than this compare equal (as the math keywords have it).
constexpr double kEqualityTolerance = 2.220446049250313e-16;

long Wrap(uint64_t v) { return static_cast<long>(v); }

bool IsNumber(const StackItem& item) { return item.type == qtStkLong || item.type == qtStkDouble; }

// The number a CHAR, INT or FLOAT holds, as a stack item (a CHAR and an
// INT as integers, a FLOAT as a double); an empty item for any other type.
// Items go in and out of the helpers kept apart by value, in registers: one
// passed by address would live in memory all through its record.
VELL_APART StackItem NarrowValue(QelType type, const void* address)
{
    StackItem out;
    switch (type) {
    case qtChar:
        out.type = qtStkLong;
        out.l = *static_cast<const int8_t*>(address);
        break;
    case qtInt:
        out.type = qtStkLong;
        out.l = *static_cast<const int16_t*>(address);
        break;
    case qtFloat:
        out.type = qtStkDouble;
        out.d = *static_cast<const float*>(address);
        break;
    default: break;
    }
    return out;
}

// NarrowValue into out; false, leaving it, for any other type.
VELL_FAST bool NarrowInto(QelType type, const void* address, StackItem& out)
{
    const StackItem value = NarrowValue(type, address);
    if (value.type == qtEmpty)
        return false;
    out = value;
    return true;
}

// FetchStack's common cases in place: a CHAR, INT, LONG, FLOAT or DOUBLE
// with storage (in place, InPlace). False for anything else.
VELL_FAST bool FetchScalar(Stack& stack, const QelPtr& handle)
{
    if (!InPlace(handle.ptr, handle.owner))
        return false;
    if (handle.type == qtLong) {
        stack.Push(static_cast<long>(*static_cast<const int64_t*>(handle.ptr)));
        return true;
    }
    if (handle.type == qtDouble) {
        stack.Push(*static_cast<const double*>(handle.ptr));
        return true;
    }
    const StackItem value = NarrowValue(handle.type, handle.ptr);
    if (value.type == qtEmpty)
        return false;
    stack.Push(value);
    return true;
}

// LongThroughDouble, kept in the records: out of line, its call made the
// loop keep its state in memory around it.
VELL_FAST int64_t EnteringLong(int64_t v)
{
    constexpr int64_t kExact = int64_t{1} << 53;
    return v >= -kExact && v <= kExact ? v : TruncToLong(static_cast<double>(v));
}

// + - * on two stack numbers, as the mixed math family has it: the top
// enters as a double; a stack integer below stays an integer (the top
// truncated back) when the top was one, else becomes a double.
VELL_FAST void Arithmetic(ExecCode code, StackItem& deeper, const StackItem& top)
{
    if (top.type == qtStkLong && deeper.type == qtStkLong) {
        const uint64_t a = static_cast<uint64_t>(deeper.l);
        const uint64_t b = static_cast<uint64_t>(EnteringLong(top.l));
        deeper.l = Wrap(code == ecPLUS ? a + b : code == ecMINUS ? a - b : a * b);
        return;
    }
    const double b = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
    if (deeper.type == qtStkLong) {
        deeper.type = qtStkDouble;
        deeper.d = static_cast<double>(deeper.l);
    }
    const double a = deeper.d;
    deeper.d = code == ecPLUS ? a + b : code == ecMINUS ? a - b : a * b;
}

// The comparisons on two stack numbers: both read as doubles (CompareHolds);
// the result, 1 or 0, takes the place of the deeper number in its own kind.
VELL_FAST bool CompareHolds(ExecCode code, const StackItem& deeper, const StackItem& top)
{
    const double b = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
    const double a = deeper.type == qtStkLong ? static_cast<double>(deeper.l) : deeper.d;
    switch (code) {
    case ecEQUAL: return std::fabs(a - b) <= kEqualityTolerance;
    case ecNOT_EQUAL: return std::fabs(a - b) > kEqualityTolerance;
    case ecLESS: return a < b;
    case ecGREATER: return a > b;
    case ecGREATER_EQUAL: return a >= b;
    default: return a <= b;
    }
}
VELL_FAST void Compare(ExecCode code, StackItem& deeper, const StackItem& top)
{
    const bool result = CompareHolds(code, deeper, top);
    if (deeper.type == qtStkLong)
        deeper.l = result ? 1 : 0;
    else
        deeper.d = result ? 1.0 : 0.0;
}

// AND and OR on two stack numbers, as Compare has them: 1 when both (AND)
// or either (OR) are nonzero, a NaN counting as nonzero. Apart from
// Compare, whose code the branch records inline.
VELL_APART StackItem Logic(ExecCode code, StackItem deeper, StackItem top)
{
    const double b = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
    const double a = deeper.type == qtStkLong ? static_cast<double>(deeper.l) : deeper.d;
    const bool result = code == ecAND ? a != 0.0 && b != 0.0 : a != 0.0 || b != 0.0;
    if (deeper.type == qtStkLong)
        deeper.l = result ? 1 : 0;
    else
        deeper.d = result ? 1.0 : 0.0;
    return deeper;
}

// MOD BSHIFT BINAND BINIOR BINEOR on two stack numbers, in integers: the
// top enters as a double truncated back, a real below truncated; the
// result takes the deeper number's kind. An empty item for MOD by 0,
// which the handler reports.
VELL_APART StackItem IntegerOp(ExecCode code, StackItem deeper, StackItem top)
{
    const long b = top.type == qtStkLong ? EnteringLong(top.l) : TruncToLong(top.d);
    const long a = deeper.type == qtStkLong ? deeper.l : TruncToLong(deeper.d);
    long result = 0;
    if (!typed_kernels::IntegerOpOnLongs(code, a, b, result))
        return StackItem();
    if (deeper.type == qtStkLong)
        deeper.l = result;
    else
        deeper.d = static_cast<double>(result);
    return deeper;
}

// / MIN MAX ^ on two stack numbers, as the math keywords have them: the top
// enters as a double; two integers stay integers (the top truncated back),
// else both are worked on as reals (^ always). An empty item for / by 0 and
// for ^ that reports, which the handler does.
VELL_APART StackItem MixedOp(ExecCode code, StackItem deeper, StackItem top)
{
    StackItem out;
    if (code != ecPOWER && top.type == qtStkLong && deeper.type == qtStkLong) {
        if (typed_kernels::MixedOpOnLongs(code, deeper.l, EnteringLong(top.l), out.l))
            out.type = qtStkLong;
        return out;
    }
    const double a = deeper.type == qtStkLong ? static_cast<double>(deeper.l) : deeper.d;
    const double b = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
    if (typed_kernels::MixedOpOnDoubles(code, a, b, out.d))
        out.type = qtStkDouble;
    return out;
}

// The two-number operation of a record (Arithmetic, Compare, Logic,
// IntegerOp, MixedOp) on a copy of the deeper number; false, a left as it
// was, for MOD and / by 0 and for ^ that reports, which the handler does.
VELL_FAST bool BinaryOperation(const Record& op, StackItem& a, const StackItem& b)
{
    if (op.plain == Op::Arithmetic) {
        Arithmetic(op.code, a, b);
        return true;
    }
    if (op.plain == Op::Compare) {
        Compare(op.code, a, b);
        return true;
    }
    const StackItem result = op.plain == Op::Logic     ? Logic(op.code, a, b)
                             : op.plain == Op::MixedOp ? MixedOp(op.code, a, b)
                                                       : IntegerOp(op.code, a, b);
    if (result.type == qtEmpty)
        return false;
    a = result;
    return true;
}

// Whether a stack number is 0 (a NaN is not): where IF jumps.
VELL_FAST bool IsZero(const StackItem& item)
{
    return item.type == qtStkLong ? item.l == 0 : item.d == 0.0;
}

// Whether a stack number is nonzero as AND and OR read it (a NaN is).
VELL_FAST bool NonZero(const StackItem& item)
{
    return item.type == qtStkLong ? item.l != 0 : item.d != 0.0;
}

// Whether BREAKIF leaves its loop for a stack number: the number is read
// as an integer, a real truncated (a NaN reads as 0).
VELL_FAST bool BreakTaken(const StackItem& item)
{
    return item.type == qtStkLong ? item.l != 0 : TruncToLong(item.d) != 0;
}

// NOT of a stack number in place, in its own kind: 1 for 0, else 0 (a NaN
// gives 0).
VELL_FAST void Not(StackItem& item)
{
    if (item.type == qtStkLong)
        item.l = item.l == 0 ? 1 : 0;
    else
        item.d = item.d == 0.0 ? 1.0 : 0.0;
}

// Whether = can store a stack number through the handle in place: a
// CHAR, INT, LONG, FLOAT or DOUBLE with storage. For an element a record
// has just found in its array.
VELL_FAST bool IsScalarTarget(QelType type, const void* address)
{
    return address && IsScalarType(type);
}
// The same for a handle kept on the stack or in a local, which may be an
// element handle (InPlace).
VELL_FAST bool IsScalarTarget(const QelPtr& dest)
{
    return IsScalarType(dest.type) && InPlace(dest.ptr, dest.owner);
}

// = of a stack number into a CHAR, INT or FLOAT, as = converts it: the
// integer types take the number as an integer (a real truncated) and keep
// its low bits, a FLOAT takes it as a double rounded to a float.
VELL_APART void NarrowStore(QelType type, void* address, StackItem value)
{
    if (type == qtFloat) {
        *static_cast<float*>(address) = ToFloat(value.type == qtStkLong ? static_cast<double>(value.l) : value.d);
        return;
    }
    const long v = value.type == qtStkLong ? value.l : TruncToLong(value.d);
    if (type == qtInt)
        *static_cast<int16_t*>(address) = LowShort(v);
    else
        *static_cast<int8_t*>(address) = LowByte(v);
}

// = of a stack number into a scalar (IsScalarTarget).
VELL_FAST void Store(QelType type, void* address, const StackItem& value)
{
    if (type == qtLong)
        *static_cast<int64_t*>(address) = value.type == qtStkLong ? value.l : TruncToLong(value.d);
    else if (type == qtDouble)
        *static_cast<double*>(address) = value.type == qtStkLong ? static_cast<double>(value.l) : value.d;
    else
        NarrowStore(type, address, value);
}

// The number a PTR in place points at, in place: where = stores a stack
// number through the PTR (as = follows it). False for anything else.
VELL_FAST bool PointedTarget(const void* pointer, OwnerId owner, QelPtr& out)
{
    if (!InPlace(pointer, owner))
        return false;
    const QelPtr& held = *static_cast<const QelPtr*>(pointer);
    if (!IsScalarType(held.type) || !InPlace(held.ptr, held.owner))
        return false;
    out = held;
    return true;
}

// Where = stores a stack number through a handle in place: the number it
// is the handle of, or the one a PTR points at. False for anything else.
VELL_FAST bool NumberTarget(QelPtr& dest)
{
    if (IsScalarTarget(dest)) [[likely]]
        return true;
    return dest.type == qtPtr && PointedTarget(dest.ptr, dest.owner, dest);
}

// = into a PTR in place: a stack number stored through it (PointedTarget),
// or the handle of a number in place (a variable, an element) that it then
// points at. False, having changed nothing, for anything else.
VELL_APART bool AssignToPointer(Stack& stack)
{
    const StackItem& dest = stack.Peek(0);
    const StackItem& value = stack.Peek(1);
    if (IsNumber(value)) {
        QelPtr target;
        if (!PointedTarget(dest.p, dest.owner, target))
            return false;
        Store(target.type, target.ptr, value);
    } else {
        if (!InPlace(dest.p, dest.owner) || !IsScalarType(value.type) || !InPlace(value.p, value.owner))
            return false;
        *static_cast<QelPtr*>(dest.p) = QelPtr(value.type, value.p, value.owner);
    }
    stack.DropTop();
    stack.DropTop();
    return true;
}

// = with a stack number below a number's handle, or into a PTR
// (AssignToPointer).
inline bool Assign(Stack& stack)
{
    const StackItem& dest = stack.Peek(0);
    const StackItem& value = stack.Peek(1);
    if (!IsScalarType(dest.type) || !InPlace(dest.p, dest.owner) || !IsNumber(value))
        return dest.type == qtPtr && AssignToPointer(stack);
    Store(dest.type, dest.p, value);
    stack.DropTop();
    stack.DropTop();
    return true;
}

// The handle of a STRUCT array's element i, which carries the element's
// identity; its address null outside.
VELL_FAST QelPtr StructElement(QelStructArray* array, uint32_t i)
{
    auto* element = static_cast<ComplexObject*>(array->ElementInside(i));
    return element ? element->HandleAs(qtUserStruct) : QelPtr(qtUserStruct, nullptr);
}

// The element of a CHAR, INT, FLOAT or STRUCT array in its storage (as
// GetPtr gives it), its address null outside; the empty handle for any other
// array.
VELL_APART QelPtr NarrowElement(QelType type, QelArray* array, uint32_t i)
{
    switch (type) {
    case qtCharArray: return QelPtr(qtChar, static_cast<QelCharArray*>(array)->ElementInside(i));
    case qtIntArray: return QelPtr(qtInt, static_cast<QelIntArray*>(array)->ElementInside(i));
    case qtFloatArray: return QelPtr(qtFloat, static_cast<QelFloatArray*>(array)->ElementInside(i));
    case qtStructArray: return StructElement(static_cast<QelStructArray*>(array), i);
    default: return QelPtr();
    }
}

// The element PICK gives for a number index on an array (not through a
// pointer) when the index lies inside it. LONG and DOUBLE arrays are
// indexed in their storage directly.
VELL_FAST bool PickElement(QelType type, void* address, const StackItem& index, QelPtr& element)
{
    if (!IsNumber(index) || !IsArrayType(type) || !address)
        return false;
    const int16_t n = LowShort(index.type == qtStkLong ? index.l : TruncToLong(index.d));
    if (n < 1)
        return false;
    const auto i = static_cast<uint32_t>(n - 1);
    QelArray* array = IsArray(QelPtr(type, address));
    if (type == qtDoubleArray) {
        double* at = static_cast<QelDoubleArray*>(array)->ElementInside(i);
        element = QelPtr(qtDouble, at);
        return at != nullptr;
    }
    if (type == qtLongArray) {
        int64_t* at = static_cast<QelLongArray*>(array)->ElementInside(i);
        element = QelPtr(qtLong, at);
        return at != nullptr;
    }
    if (const QelPtr narrow = NarrowElement(type, array, i); narrow.type != qtEmpty) {
        element = narrow;
        return element.ptr != nullptr;
    }
    if (i >= array->Size())
        return false;
    element = array->GetPtr(i);
    return true;
}

// PickElement on a LONG or DOUBLE array with storage that the code names
// (the decoder made sure of both), at a number index. PickElement is not
// built on it: that cost the array loops five instructions a turn.
VELL_FAST bool FixedArrayElement(const QelPtr& array, const StackItem& index, QelPtr& element)
{
    const int16_t n = LowShort(index.type == qtStkLong ? index.l : TruncToLong(index.d));
    if (n < 1)
        return false;
    const auto i = static_cast<uint32_t>(n - 1);
    auto* object = static_cast<QelArray*>(static_cast<ComplexObject*>(array.ptr));
    if (array.type == qtDoubleArray) {
        double* at = static_cast<QelDoubleArray*>(object)->ElementInside(i);
        element = QelPtr(qtDouble, at);
        return at != nullptr;
    }
    int64_t* at = static_cast<QelLongArray*>(object)->ElementInside(i);
    element = QelPtr(qtLong, at);
    return at != nullptr;
}

// Whether an array handle on the stack is that of a live array: the stack
// may keep one after FREE, which the handler refuses (the arrays the code
// names live as long as it).
VELL_FAST bool LiveOnStack(const StackItem& array)
{
    return InPlace(array.p, array.owner);
}

// The element PICK gives for the top two items, an array and a number
// index inside it, with its array's number (a numeric array's); false,
// changing nothing, for anything else.
VELL_FAST bool PickedOnStack(Stack& stack, QelPtr& element)
{
    const StackItem& below = stack.Peek(1);
    if (!LiveOnStack(below) || !PickElement(below.type, below.p, stack.Peek(0), element))
        return false;
    if (IsNumericArrayType(below.type))
        element.owner = static_cast<QelArray*>(static_cast<ComplexObject*>(below.p))->ElementsOwner();
    return true;
}

// PickedOnStack for an element bound to a reference local straight from
// PICK (FusedPickBind), whose array is most often a STRUCT array: its
// element found in line, where NarrowElement's call cost a loop that binds
// a record at every turn a fifth of the binding.
VELL_FAST bool PickedForBinding(Stack& stack, QelPtr& element)
{
    const StackItem& below = stack.Peek(1);
    const StackItem& index = stack.Peek(0);
    if (below.type != qtStructArray || index.type != qtStkLong) [[unlikely]]
        return PickedOnStack(stack, element);
    const int16_t n = LowShort(index.l);
    if (n < 1 || !below.p || !LiveOnStack(below))
        return false;
    auto* array = static_cast<QelStructArray*>(static_cast<QelArray*>(static_cast<ComplexObject*>(below.p)));
    element = StructElement(array, static_cast<uint32_t>(n - 1));
    return element.ptr != nullptr;
}

// PICK &r (RELREF): the element PICK gives bound to the reference local
// at once (FusedPickBind). A handle the reference does not take goes to
// the plain records, and RELREF's handler reports it.
VELL_APART bool BindPicked(const Record* rec, Fct& fct, Stack& stack)
{
    QelPtr element;
    if (stack.Count() < 2 || !PickedForBinding(stack, element) || !between_instructions::SpendRun(2))
        return false;
    if (!fct.RefAssignInLine(rec[1].index, element)) {
        between_instructions::Refund(2);
        return false;
    }
    stack.DropTop();
    stack.DropTop();
    return true;
}

// PICK with a number on top of an array and an index inside it. The
// element's handle stays on the stack: it carries its array's number.
inline bool Pick(Stack& stack)
{
    QelPtr element;
    if (!PickedOnStack(stack, element))
        return false;
    stack.DropTop();
    stack.DropTop();
    stack.Push(element);
    return true;
}

// The number a CHAR, INT, LONG, FLOAT or DOUBLE in place holds, as a stack
// item. False for anything else.
VELL_FAST bool ScalarAt(const QelPtr& handle, StackItem& out)
{
    if (handle.type == qtLong) {
        out.type = qtStkLong;
        out.l = static_cast<long>(*static_cast<const int64_t*>(handle.ptr));
        return true;
    }
    if (handle.type == qtDouble) {
        out.type = qtStkDouble;
        out.d = *static_cast<const double*>(handle.ptr);
        return true;
    }
    return NarrowInto(handle.type, handle.ptr, out);
}

// The same for a handle that may not be in place (InPlace).
VELL_FAST bool ScalarValue(const QelPtr& handle, StackItem& out)
{
    return InPlace(handle.ptr, handle.owner) && ScalarAt(handle, out);
}

// The locals of the running call, by index; an index outside the set gives
// the empty handle, as the byte loop has it.
struct LocalView {
    const QelPtr* data = nullptr;
    std::size_t count = 0;

    explicit LocalView(const LocalSpan& set) : data(set.data()), count(set.size()) {}
    LocalView(const QelPtr* items, std::size_t n) : data(items), count(n) {}
    VELL_FAST QelPtr At(int16_t index) const
    {
        const QelPtr* found = Find(index);
        return found ? *found : QelPtr();
    }
    // The local's handle in place; null outside the set.
    VELL_FAST const QelPtr* Find(int16_t index) const
    {
        // A negative index reads as 32768 or more: past any set (Fct::kMaxLocals).
        return static_cast<uint16_t>(index) < count ? data + static_cast<uint16_t>(index) : nullptr;
    }
    // The member (flattened position) of the STRUCT the local holds, read
    // from its handle in place (MemberOfStruct); the empty handle outside
    // the set.
    VELL_FAST QelPtr Member(int16_t index, long member) const
    {
        const QelPtr* found = Find(index);
        return found ? MemberOfStruct(*found, member) : QelPtr();
    }
    // The storage of a LONG local of the call's own, which the decoder
    // found in the function's local table (DecodedCode::OwnLong).
    VELL_FAST int64_t* OwnLong(int16_t index) const { return static_cast<int64_t*>(data[index].ptr); }
};

// What a PTR local, a reference local or a STRUCT member pushes when it is
// looked up (QelPtr::Resolve) in its common cases, read without running
// it: a number in place, or a PTR in place that points at one. False for
// anything else, which the record itself looks up.
VELL_FAST bool PointedValue(const QelPtr& value, StackItem& out)
{
    if (value.type == qtPtr) {
        QelPtr target;
        return PointedTarget(value.ptr, value.owner, target) && ScalarAt(target, out);
    }
    return ScalarValue(value, out);
}

// The handle such a record pushes when it pushes one as it is (an array,
// say), in its common cases: the value itself or what a PTR in place
// points at, when it is live and not a PTR. The empty handle for anything
// else, which no fused record takes: the record itself looks it up.
VELL_FAST QelPtr PointedHandle(QelPtr value)
{
    if (value.type == qtPtr) {
        if (!InPlace(value.ptr, value.owner))
            return QelPtr();
        value = *static_cast<const QelPtr*>(value.ptr);
        if (value.type == qtPtr)
            return QelPtr();
    }
    if (!InPlace(value.ptr, value.owner))
        return QelPtr();
    return value;
}

// The number a PTR local's, a reference local's or a member's record
// pushes (PointedValue); an empty item for anything else. Items go in and
// out by value, as NarrowValue's do.
VELL_APART StackItem PointedOperand(const Record& r, LocalView locals)
{
    StackItem out;
    if (r.plain == Op::LocalPointer) {
        if (!PointedValue(locals.At(r.index), out))
            out.type = qtEmpty;
    } else if (r.plain == Op::MemberFetch) {
        if (!PointedValue(locals.Member(r.index, static_cast<short>(r.l)), out))
            out.type = qtEmpty;
    }
    return out;
}

// The handle those records and a member's address push as it is: the one
// PointedHandle gives, or the member's.
VELL_APART QelPtr PointedHandleOf(const Record& r, LocalView locals)
{
    switch (r.plain) {
    case Op::LocalPointer: return PointedHandle(locals.At(r.index));
    case Op::MemberFetch: return PointedHandle(locals.Member(r.index, static_cast<short>(r.l)));
    case Op::MemberAddress: return locals.Member(r.index, static_cast<short>(r.l));
    default: return QelPtr();
    }
}

// The number a push or fetch record would push, read without running it;
// false when it would push anything but a number.
VELL_FAST bool OperandValue(const Record& r, const LocalView& locals, StackItem& out)
{
    // The common operands first, by plain compares.
    if (r.plain == Op::LocalFetch) {
        const QelPtr* local = locals.Find(r.index);
        return local && ScalarValue(*local, out);
    }
    if (r.plain == Op::PushLong) {
        out.type = qtStkLong;
        out.l = r.l;
        return true;
    }
    switch (r.plain) {
    case Op::PushLong:
        out.type = qtStkLong;
        out.l = r.l;
        return true;
    case Op::PushDouble:
        out.type = qtStkDouble;
        out.d = r.d;
        return true;
    case Op::FetchLong:
        out.type = qtStkLong;
        out.l = static_cast<long>(*static_cast<const int64_t*>(r.handle.ptr));
        return true;
    case Op::FetchDouble:
        out.type = qtStkDouble;
        out.d = *static_cast<const double*>(r.handle.ptr);
        return true;
    case Op::Fetch:   // a variable the code names: never an element
        return r.handle.ptr && ScalarAt(r.handle, out);
    case Op::LocalFetch: return ScalarValue(locals.At(r.index), out);
    default: {
        if (r.plain < Op::LocalPointer)
            return false;
        const StackItem value = PointedOperand(r, locals);
        if (value.type == qtEmpty)
            return false;
        out = value;
        return true;
    }
    }
}

// OperandValue, a member of a STRUCT local looked up in line.
VELL_FAST bool MemberOrOperand(const Record& r, const LocalView& locals, StackItem& out)
{
    if (r.plain == Op::MemberFetch)
        return PointedValue(locals.Member(r.index, static_cast<short>(r.l)), out);
    return OperandValue(r, locals, out);
}

// The handle an address record pushes, or the one a fetch record reads
// (which it pushes as it is when it is not a number: an array, say).
VELL_FAST QelPtr HandleOf(const Record& r, const LocalView& locals)
{
    if (r.plain >= Op::LocalPointer) [[unlikely]] {
        // A reference local bound to an array, found live in line, is its
        // handle as it is (PointedHandle's answer); the rest is looked up.
        const QelPtr* local = locals.Find(r.index);
        if (r.plain == Op::LocalPointer && local && IsArrayType(local->type) && InPlace(local->ptr, local->owner))
            return *local;
        return PointedHandleOf(r, locals);
    }
    return r.plain == Op::LocalAddress || r.plain == Op::LocalFetch ? locals.At(r.index) : r.handle;
}

// A typed record's local: its handle in the running call's set, at the byte
// offset the record keeps in place of an address (DecodedCode::TypedSlot).
template <typename Field>
VELL_FAST const QelPtr& LocalAt(Field at, const QelPtr* set)
{
    return *reinterpret_cast<const QelPtr*>(reinterpret_cast<const char*>(set) + reinterpret_cast<uintptr_t>(at));
}

// Where a typed record's number lies: in its storage, or in the running
// call's local.
template <typename Field>
VELL_FAST Field SlotAddress(Field at, bool local, const QelPtr* set)
{
    return local ? static_cast<Field>(LocalAt(at, set).ptr) : at;
}

// Whether a typed record's reference local is bound to storage that lives.
// Never to an array's element, whose place the plain records ask after: a
// function whose reference local is bound to one runs no typed records on
// references (DecodedCode::BindsElements); any other owner's place is
// every address, so its living is all there is to ask.
template <typename Field>
VELL_FAST bool ReferenceInPlace(Field at, const QelPtr* set)
{
    const QelPtr& bound = LocalAt(at, set);
    return bound.ptr && OwnerLives(bound.owner);
}

// Whether a typed record names a reference local not bound yet: the
// general records then take its run (and report it).
VELL_FAST bool UnboundReference(const Record& head, const QelPtr* set)
{
    const uint8_t marks = head.locals;
    if ((marks & (DecodedCode::kReferenceA | DecodedCode::kReferenceB | DecodedCode::kReferenceZ)) == 0) [[likely]]
        return false;
    return ((marks & DecodedCode::kReferenceA) && !ReferenceInPlace(head.a, set))
           || ((marks & DecodedCode::kReferenceB) && !ReferenceInPlace(head.b, set))
           || ((marks & DecodedCode::kReferenceZ) && !ReferenceInPlace(head.z, set));
}

// Where a typed record's a, b and z lie in the running call; false when one
// is a reference local not bound yet (the records kept apart have
// TypedReferences check that before them).
VELL_FAST bool Slots(const Record& head, const QelPtr* set, const void*& a, const void*& b, void*& z)
{
    const uint8_t marks = head.locals;
    if (marks == 0) [[likely]] {
        a = head.a;
        b = head.b;
        z = head.z;
        return true;
    }
    a = SlotAddress(head.a, marks & DecodedCode::kLocalA, set);
    b = SlotAddress(head.b, marks & DecodedCode::kLocalB, set);
    z = SlotAddress(head.z, marks & DecodedCode::kLocalZ, set);
    return !UnboundReference(head, set);
}

// Slots for a record that reads a and b alone (the typed branches).
VELL_FAST bool SlotsOfTwo(const Record& head, const QelPtr* set, const void*& a, const void*& b)
{
    const uint8_t marks = head.locals;
    if (marks == 0) [[likely]] {
        a = head.a;
        b = head.b;
        return true;
    }
    a = SlotAddress(head.a, marks & DecodedCode::kLocalA, set);
    b = SlotAddress(head.b, marks & DecodedCode::kLocalB, set);
    if ((marks & (DecodedCode::kReferenceA | DecodedCode::kReferenceB)) == 0)
        return true;
    return !((marks & DecodedCode::kReferenceA) && !ReferenceInPlace(head.a, set))
           && !((marks & DecodedCode::kReferenceB) && !ReferenceInPlace(head.b, set));
}

// A CHAR, INT or LONG read as a long.
VELL_FAST int64_t IntegerAt(uint8_t type, const void* at)
{
    return type == qtLong ? *static_cast<const int64_t*>(at)
           : type == qtInt ? *static_cast<const int16_t*>(at)
                           : *static_cast<const int8_t*>(at);
}
// A CHAR, INT, LONG, FLOAT or DOUBLE read as a double, as arithmetic with
// a real and the comparisons take it.
VELL_FAST double RealAt(uint8_t type, const void* at)
{
    if (type == qtFloat)
        return *static_cast<const float*>(at);
    if (type == qtDouble)
        return *static_cast<const double*>(at);
    return static_cast<double>(IntegerAt(type, at));
}

// The number a CHAR, INT, LONG, FLOAT or DOUBLE holds, as a stack item
// (as FetchScalar pushes it).
VELL_FAST StackItem TypedItem(uint8_t type, const void* at)
{
    StackItem item;
    if (type == qtFloat || type == qtDouble) {
        item.type = qtStkDouble;
        item.d = RealAt(type, at);
    } else {
        item.type = qtStkLong;
        item.l = static_cast<long>(IntegerAt(type, at));
    }
    return item;
}

// The storage of an element of a CHAR, INT, LONG, FLOAT or DOUBLE array the
// code names (the decoder made sure of it), at a number index as PICK reads
// it (its type the kernel the decoder chose knows); null outside the array.
VELL_FAST void* NumericElement(const QelPtr& array, const StackItem& index)
{
    const int16_t n = LowShort(index.type == qtStkLong ? index.l : TruncToLong(index.d));
    if (n < 1)
        return nullptr;
    const auto i = static_cast<uint32_t>(n - 1);
    auto* object = static_cast<QelArray*>(static_cast<ComplexObject*>(array.ptr));
    switch (array.type) {
    case qtDoubleArray: return static_cast<QelDoubleArray*>(object)->ElementInside(i);
    case qtLongArray: return static_cast<QelLongArray*>(object)->ElementInside(i);
    case qtFloatArray: return static_cast<QelFloatArray*>(object)->ElementInside(i);
    case qtIntArray: return static_cast<QelIntArray*>(object)->ElementInside(i);
    default: return static_cast<QelCharArray*>(object)->ElementInside(i);
    }
}

// The element of arr i PICK on a DOUBLE, LONG or CHAR array the code names
// (Array), at a LONG index where the record keeps it (b, kLocalB for a
// local of the call's own), as PICK finds it; null outside the array
// (ChooseElementMove, ChooseElementRun), the array the record's own or the
// one named.
template <typename Array>
VELL_FAST auto* IndexedElement(const QelPtr& named, const Record& r, const QelPtr* set)
{
    const auto index = static_cast<long>(
        *static_cast<const int64_t*>(SlotAddress(r.b, (r.locals & DecodedCode::kLocalB) != 0, set)));
    const int16_t n = LowShort(index);
    auto* array = static_cast<Array*>(static_cast<QelArray*>(static_cast<ComplexObject*>(named.ptr)));
    return n < 1 ? nullptr : array->ElementInside(static_cast<uint32_t>(n - 1));
}
template <typename Array>
VELL_FAST auto* IndexedElement(const Record& r, const QelPtr* set)
{
    return IndexedElement<Array>(r.handle, r, set);
}

// The element of arr i c op PICK VAL on a DOUBLE or LONG array the code
// names (Array), i a LONG where the record keeps it (b, kLocalB for a local
// of the call's own) and c as it enters in l (negated for -), worked out as
// + - work out two integers and found as PICK finds it; null outside the
// array (ChooseComputedElement).
template <typename Array>
VELL_FAST const auto* ComputedElementAt(const Record& r, const QelPtr* set)
{
    const auto i = static_cast<uint64_t>(
        *static_cast<const int64_t*>(SlotAddress(r.b, (r.locals & DecodedCode::kLocalB) != 0, set)));
    const int16_t n = LowShort(Wrap(i + static_cast<uint64_t>(r.l)));
    auto* array = static_cast<Array*>(static_cast<QelArray*>(static_cast<ComplexObject*>(r.handle.ptr)));
    return n < 1 ? nullptr : array->ElementInside(static_cast<uint32_t>(n - 1));
}

// A number a fused record found fixed in the code (FixOperands).
VELL_FAST StackItem FixedValue(const void* at, bool isDouble)
{
    StackItem item;
    if (isDouble) {
        item.type = qtStkDouble;
        item.d = *static_cast<const double*>(at);
    } else {
        item.type = qtStkLong;
        item.l = static_cast<long>(*static_cast<const int64_t*>(at));
    }
    return item;
}

// The work of the stores a b op &z = whose numbers the code fixes, one
// for each kind of store record, on the record and the running call's set
// of locals.
//
// A typed store: its kernel on where a, b and z lie, those of them that
// are locals (kLocalA, kLocalB, kLocalZ in kLocals) in the call's set.
template <uint8_t kLocals>
VELL_FAST void TypedStore(const Record& r, const QelPtr* set)
{
    r.store(SlotAddress(r.a, (kLocals & DecodedCode::kLocalA) != 0, set),
            SlotAddress(r.b, (kLocals & DecodedCode::kLocalB) != 0, set),
            SlotAddress(r.z, (kLocals & DecodedCode::kLocalZ) != 0, set));
}
// Three LONGs with storage or constants: in wrapping integers, the top
// through a double.
template <ExecCode kOperation>
VELL_FAST void LongStore(const Record& r, const QelPtr*)
{
    const auto a = static_cast<uint64_t>(*static_cast<const int64_t*>(r.a));
    const auto b = static_cast<uint64_t>(LongThroughDouble(*static_cast<const int64_t*>(r.b)));
    *static_cast<int64_t*>(r.z) = Wrap(typed_kernels::Apply<kOperation>(a, b));
}
// v c op &z = on LONGs, the constant as it enters kept in l.
template <ExecCode kOperation>
VELL_FAST void LongConstantStore(const Record& r, const QelPtr*)
{
    const auto a = static_cast<uint64_t>(*static_cast<const int64_t*>(r.a));
    const auto b = static_cast<uint64_t>(r.l);
    *static_cast<int64_t*>(r.z) = Wrap(typed_kernels::Apply<kOperation>(a, b));
}
// Three DOUBLEs with storage or constants.
template <ExecCode kOperation>
VELL_FAST void DoubleStore(const Record& r, const QelPtr*)
{
    const double a = *static_cast<const double*>(r.a);
    const double b = *static_cast<const double*>(r.b);
    *static_cast<double*>(r.z) = typed_kernels::Apply<kOperation>(a, b);
}

// a, b and z all FLOATs (N float) or all DOUBLEs (N double), those marked
// in kLocals locals (of the call's own, or references bound: checked
// first, TypedReferences), the others with storage or constants:
// worked out in N. A FLOAT's sum, difference or product so is the one its
// kernel gives.
constexpr uint8_t kLocalsAZ = DecodedCode::kLocalA | DecodedCode::kLocalZ;
constexpr uint8_t kLocalsABZ = kLocalsAZ | DecodedCode::kLocalB;
template <typename N, ExecCode kOperation, uint8_t kLocals>
VELL_FAST void RealStore(const Record& r, const QelPtr* set)
{
    const N a = *static_cast<const N*>(SlotAddress(r.a, (kLocals & DecodedCode::kLocalA) != 0, set));
    const N b = *static_cast<const N*>(SlotAddress(r.b, (kLocals & DecodedCode::kLocalB) != 0, set));
    *static_cast<N*>(SlotAddress(r.z, (kLocals & DecodedCode::kLocalZ) != 0, set)) = typed_kernels::Apply<kOperation>(a, b);
}

// &a = &b = ... of n arguments into LONG and DOUBLE locals of the call's own
// (FixArguments: the locals in a, b and z as the typed records keep them,
// the stack kinds wanted one a byte of l), each the number on top of its
// local's kind, stored as = stores it; false, having changed nothing, for
// anything else.
VELL_FAST const void* ArgumentSlot(const Record& r, int k)
{
    return k == 0 ? r.a : k == 1 ? r.b : r.z;
}
template <int... k>
VELL_FAST bool TakeArguments(std::integer_sequence<int, k...>, const Record* rec, const QelPtr* set, Stack& stack)
{
    constexpr int n = sizeof...(k);
    if (stack.Count() < n || !stack.HasRoom(1))
        return false;
    const auto wanted = static_cast<uint64_t>(rec->l);
    if (((stack.Peek(k).type != static_cast<QelType>((wanted >> (8 * k)) & 0xff)) | ...))
        return false;
    if (!between_instructions::SpendRun(2 * n))
        return false;
    // A number's eight bytes as they lie: a LONG's or a DOUBLE's.
    (std::memcpy(LocalAt(ArgumentSlot(*rec, k), set).ptr, &stack.Peek(k).l, sizeof(long)), ...);
    (((void)k, stack.DropTop()), ...);
    return true;
}

// a b op c op of an integer chain (FixIntegerChain): false for MOD by 0.
VELL_FAST bool IntegerChain(const Record* rec, const QelPtr* set, long& worked)
{
    const auto a = static_cast<long>(
        *static_cast<const int64_t*>(SlotAddress(rec->a, (rec->locals & DecodedCode::kLocalA) != 0, set)));
    long first = 0;
    return typed_kernels::IntegerOpOnLongs(rec[2].code, a, rec[1].constantAs.asLong, first)
           && typed_kernels::IntegerOpOnLongs(rec[4].code, first, rec[3].constantAs.asLong, worked);
}

// One step of an integer run (FixIntegerRun) on v: the step's number read
// where its record keeps it, entering as the top number enters + - * and
// the integer operations (through a double), its operation as its record's
// outcomes names it; false for MOD by 0.
VELL_FAST bool IntegerRunStep(const Record& step, const QelPtr* set, long& v)
{
    using Step = DecodedCode::IntegerRunStep;
    const auto b = static_cast<long>(EnteringLong(
        *static_cast<const int64_t*>(SlotAddress(step.a, (step.locals & DecodedCode::kLocalA) != 0, set))));
    switch (static_cast<Step>(step.outcomes)) {
    case Step::Plus: v = Wrap(static_cast<uint64_t>(v) + static_cast<uint64_t>(b)); return true;
    case Step::Minus: v = Wrap(static_cast<uint64_t>(v) - static_cast<uint64_t>(b)); return true;
    case Step::Times: v = Wrap(static_cast<uint64_t>(v) * static_cast<uint64_t>(b)); return true;
    case Step::Mod: return typed_kernels::IntegerOpOnLongs(ecMOD, v, b, v);
    case Step::Shift: return typed_kernels::IntegerOpOnLongs(ecBSHIFT, v, b, v);
    case Step::And: v &= b; return true;
    case Step::Or: v |= b; return true;
    case Step::Xor: v ^= b; return true;
    }
    return true;
}

// a b op c op ... of an integer run of three or four steps (FixIntegerRun):
// false for MOD by 0. Kept out of the loop, whose other records it would
// cost registers.
VELL_APART bool IntegerRun(const Record* rec, const QelPtr* set, long& worked)
{
    auto v = static_cast<long>(
        *static_cast<const int64_t*>(SlotAddress(rec->a, (rec->locals & DecodedCode::kLocalA) != 0, set)));
    const std::size_t steps = (rec->span - (rec->op == DecodedCode::Op::FusedIntegerRunStore ? 3u : 1u)) / 2u;
    if (!IntegerRunStep(rec[1], set, v) || !IntegerRunStep(rec[3], set, v) || !IntegerRunStep(rec[5], set, v)
        || (steps > 3 && !IntegerRunStep(rec[7], set, v)))
        return false;
    worked = v;
    return true;
}

// a b op &z = with a and z CHARs (N int8_t) or INTs (N int16_t) and b a CHAR
// or an INT, with storage or constants (no locals): in wrapping integers,
// stored as = stores an integer.
// Those marked in kLocals (a and z, or all three) locals of the call's own
// (NarrowLocalStore).
template <ExecCode kOperation, typename N, uint8_t kLocals = 0>
VELL_FAST void NarrowStore(const Record& r, const QelPtr* set)
{
    const void* const bt = SlotAddress(r.b, (kLocals & DecodedCode::kLocalB) != 0, set);
    const int64_t b = r.bType == qtChar ? *static_cast<const int8_t*>(bt) : *static_cast<const int16_t*>(bt);
    const N a = *static_cast<const N*>(SlotAddress(r.a, (kLocals & DecodedCode::kLocalA) != 0, set));
    const auto v = typed_kernels::Apply<kOperation>(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
    // The low byte or bytes, as LowByte and LowShort keep them.
    *static_cast<N*>(SlotAddress(r.z, (kLocals & DecodedCode::kLocalZ) != 0, set)) =
        static_cast<N>(static_cast<std::make_unsigned_t<N>>(v));
}
template <ExecCode kOperation, typename N, uint8_t kLocals>
VELL_FAST void NarrowLocalStore(const Record& r, const QelPtr* set)
{
    NarrowStore<kOperation, N, kLocals>(r, set);
}

// op &z = of the top two numbers into z (DecodedCode::ChooseStackStore), a
// LONG, INT or CHAR (N int64_t, int16_t, int8_t) of two stack integers, the
// top through a double, in wrapping integers stored as = stores an integer;
// a DOUBLE (N double) of two stack reals. False, having changed nothing,
// for any other numbers (the general record's).
template <typename N>
VELL_FAST bool StackStore(const Record& r, const QelPtr* set, Stack& stack)
{
    constexpr QelType kKind = std::is_floating_point_v<N> ? qtStkDouble : qtStkLong;
    if (stack.Count() < 2)
        return false;
    const StackItem& top = stack.Peek(0);
    const StackItem& deeper = stack.Peek(1);
    if (top.type != kKind || deeper.type != kKind || !between_instructions::SpendRun(3))
        return false;
    const ExecCode operation = r.code;
    N* const z = static_cast<N*>(SlotAddress(r.z, (r.locals & DecodedCode::kLocalZ) != 0, set));
    if constexpr (std::is_floating_point_v<N>) {
        const double a = deeper.d;
        const double b = top.d;
        *z = operation == ecPLUS ? a + b : operation == ecMINUS ? a - b : a * b;
    } else {
        const auto a = static_cast<uint64_t>(deeper.l);
        const auto b = static_cast<uint64_t>(EnteringLong(top.l));
        const uint64_t v = operation == ecPLUS ? a + b : operation == ecMINUS ? a - b : a * b;
        // The low bytes, as LowByte and LowShort keep them.
        *z = static_cast<N>(static_cast<std::make_unsigned_t<N>>(v));
    }
    stack.DropTop();
    stack.DropTop();
    return true;
}

// A DOUBLE chain's number (FixDoubleChain): in its storage, its record, or
// the running call's local (kMark in the record's locals).
template <uint8_t kMark>
VELL_FAST double DoubleSlot(const Record& r, const void* at, const QelPtr* set)
{
    return *static_cast<const double*>(SlotAddress(at, (r.locals & kMark) != 0, set));
}

// (a op b) op2 c in doubles, op and op2 + - or *.
VELL_FAST double ChainOf(ExecCode op, ExecCode op2, double a, double b, double c)
{
    const double t = op == ecPLUS ? a + b : op == ecMINUS ? a - b : a * b;
    return op2 == ecPLUS ? t + c : op2 == ecMINUS ? t - c : t * c;
}

// c iop (MOD BSHIFT BINAND BINIOR BINEOR) of a constant's record on a
// number worked out, in place: an integer constant on an integer in line;
// false for MOD by 0.
VELL_FAST bool IntegerOpConstant(const Record* constant, StackItem& worked)
{
    const ExecCode operation = constant[1].code;
    if (worked.type == qtStkLong && constant->plain == Op::PushLong) [[likely]]
        return typed_kernels::IntegerOpOnLongs(operation, worked.l, constant->constantAs.asLong, worked.l);
    StackItem c;
    if (constant->plain == Op::PushLong) {
        c.type = qtStkLong;
        c.l = constant->l;
    } else {
        c.type = qtStkDouble;
        c.d = constant->d;
    }
    worked = IntegerOp(operation, worked, c);
    return worked.type != qtEmpty;
}

// a op b on LONGs (FixLongBinary), in wrapping integers, b through a
// double as it enters, as the plain records work it out: onto the stack.
VELL_FAST StackItem LongBinary(const Record* rec, const QelPtr* set)
{
    const auto a = static_cast<uint64_t>(
        *static_cast<const int64_t*>(SlotAddress(rec->a, (rec->locals & DecodedCode::kLocalA) != 0, set)));
    const auto b = static_cast<uint64_t>(EnteringLong(
        *static_cast<const int64_t*>(SlotAddress(rec->b, (rec->locals & DecodedCode::kLocalB) != 0, set))));
    const ExecCode op = rec[2].code;
    StackItem out;
    out.type = qtStkLong;
    out.l = Wrap(op == ecPLUS ? a + b : op == ecMINUS ? a - b : a * b);
    return out;
}

// (a op b) op2 c on LONGs (FixLongChain), in wrapping integers, b and c
// through a double as they enter, as the plain records work it out.
VELL_FAST long LongChain(const Record* rec, const QelPtr* set)
{
    const auto at = [&](const void* slot, uint8_t mark) VELL_LAMBDA_INLINE {
        return *static_cast<const int64_t*>(SlotAddress(slot, (rec->locals & mark) != 0, set));
    };
    const auto a = static_cast<uint64_t>(at(rec->a, DecodedCode::kLocalA));
    const auto b = static_cast<uint64_t>(EnteringLong(at(rec->b, DecodedCode::kLocalB)));
    const auto c = static_cast<uint64_t>(EnteringLong(at(rec->z, DecodedCode::kLocalZ)));
    const ExecCode op = rec[2].code;
    const ExecCode op2 = rec[4].code;
    const uint64_t t = op == ecPLUS ? a + b : op == ecMINUS ? a - b : a * b;
    return Wrap(op2 == ecPLUS ? t + c : op2 == ecMINUS ? t - c : t * c);
}

// a b op &z = on LONGs with locals among them (kLocals, as
// TypedStore has them), as the kernel for those kinds works it out.
template <ExecCode kOperation, uint8_t kLocals>
VELL_FAST void LongLocalStore(const Record& r, const QelPtr* set)
{
    const auto a = static_cast<uint64_t>(
        *static_cast<const int64_t*>(SlotAddress(r.a, (kLocals & DecodedCode::kLocalA) != 0, set)));
    const void* b = SlotAddress(r.b, (kLocals & DecodedCode::kLocalB) != 0, set);
    const auto y = static_cast<uint64_t>(EnteringLong(*static_cast<const int64_t*>(b)));
    *static_cast<int64_t*>(SlotAddress(r.z, (kLocals & DecodedCode::kLocalZ) != 0, set)) =
        Wrap(typed_kernels::Apply<kOperation>(a, y));
}

// The fused runs on the stack's top number and on elements, kept out of
// the loop (their work, inlined, cost the loop's other records registers).
// Each reads everything it needs first and returns false, having changed
// nothing, unless its whole run would take the plain records' fast paths
// without growing the stack; else it does the run's work, the budget's
// share included.

// b op c op on the top number (op + - *).
VELL_APART bool OperandChain(const Record* rec, LocalView locals, Stack& stack)
{
    StackItem b;
    StackItem c;
    if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1) || !OperandValue(rec[0], locals, b)
        || !OperandValue(rec[2], locals, c) || !between_instructions::SpendRun(4))
        return false;
    StackItem& a = stack.Peek(0);
    Arithmetic(rec[1].code, a, b);
    Arithmetic(rec[3].code, a, c);
    return true;
}

// b op &z = on the top number.
VELL_APART bool OperandStore(const Record* rec, LocalView locals, Stack& stack)
{
    StackItem b;
    if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1) || !OperandValue(rec[0], locals, b))
        return false;
    QelPtr dest = HandleOf(rec[2], locals);
    if (!NumberTarget(dest) || !between_instructions::SpendRun(4))
        return false;
    StackItem a = stack.Peek(0);
    Arithmetic(rec[1].code, a, b);
    Store(dest.type, dest.ptr, a);
    stack.DropTop();
    return true;
}

// The index an element run's array record keeps (DecodedCode::FixArray).
VELL_FAST StackItem FixedIndex(const Record& array)
{
    return FixedValue(array.a, array.aDouble);
}

// The element arr i PICK finds, arr and i the records a run starts with
// (run[0], run[1]): the array's handle and the element's, as PICK gives
// them; false where PICK would not give one.
VELL_FAST bool PickedElement(const Record* run, const LocalView& locals, QelPtr& array, QelPtr& element)
{
    if (run[0].a) {
        array = run[0].handle;
        return FixedArrayElement(array, FixedIndex(run[0]), element);
    }
    StackItem index;
    array = HandleOf(run[0], locals);
    return OperandValue(run[1], locals, index) && IsLiveHandle(array)
           && PickElement(array.type, array.ptr, index, element);
}

// arr i PICK VAL on a CHAR, INT or FLOAT array the code names at an index
// the code fixes.
VELL_APART bool NarrowFixedElement(const Record* rec, LocalView, Stack& stack)
{
    if (!stack.HasRoom(2))
        return false;
    const void* at = NumericElement(rec->handle, FixedIndex(*rec));
    if (!at || !between_instructions::SpendRun(4))
        return false;
    stack.PushInRoom(TypedItem(typed_kernels::ElementType(rec->handle.type), at));
    return true;
}

// arr i PICK =, the number on top, into a CHAR, INT or FLOAT array the
// code names at an index the code fixes.
VELL_APART bool NarrowFixedElementAssign(const Record* rec, LocalView, Stack& stack)
{
    if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(2))
        return false;
    void* at = NumericElement(rec->handle, FixedIndex(*rec));
    if (!at || !between_instructions::SpendRun(4))
        return false;
    NarrowStore(static_cast<QelType>(typed_kernels::ElementType(rec->handle.type)), at, stack.Peek(0));
    stack.DropTop();
    return true;
}

// arr i PICK =, the number on top.
VELL_APART bool ElementAssign(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr array;
    QelPtr element;
    if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(2)
        || !PickedElement(rec, locals, array, element)
        || !IsScalarTarget(element.type, element.ptr) || !between_instructions::SpendRun(4))
        return false;
    Store(element.type, element.ptr, stack.Peek(0));
    stack.DropTop();
    return true;
}

// arr i PICK &p =: the PTR pointed at the element, as PICK gives it (its
// handle carries its array's number).
VELL_APART bool PointAtElement(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr array;
    QelPtr element;
    const QelPtr pointer = HandleOf(rec[3], locals);
    if (pointer.type != qtPtr || !InPlace(pointer.ptr, pointer.owner) || !stack.HasRoom(2)
        || !PickedElement(rec, locals, array, element) || !IsScalarTarget(element.type, element.ptr)
        || !between_instructions::SpendRun(5))
        return false;
    if (IsNumericArrayType(array.type))
        element.owner = static_cast<QelArray*>(static_cast<ComplexObject*>(array.ptr))->ElementsOwner();
    *static_cast<QelPtr*>(pointer.ptr) = element;
    return true;
}

// s.m b op &s.m =: the member looked up once, as the read and the address
// find the same one. A member that is no number in place (a PTR, say)
// takes the plain records. In line, unlike the other runs here: its call
// cost a loop that updates records through a reference local about 5 % of
// its instructions, and the other records' counts stay the same.
VELL_FAST bool MemberUpdate(const Record* rec, LocalView locals, Stack& stack)
{
    StackItem a;
    StackItem b;
    if (!stack.HasRoom(2) || !OperandValue(rec[1], locals, b))
        return false;
    const QelPtr member = locals.Member(rec->index, static_cast<short>(rec->l));
    if (!IsScalarTarget(member) || !ScalarAt(member, a) || !between_instructions::SpendRun(5))
        return false;
    Arithmetic(rec[2].code, a, b);
    Store(member.type, member.ptr, a);
    return true;
}

// arr i PICK &p =, arr a LONG or DOUBLE array the code names and p a PTR
// local of the call's own, whose storage the set holds: PointAtElement
// without asking the pointer and the array's kind. An index that is not a
// LONG local of the call's own is looked up apart (PointAtLookedUpElement):
// in the same body, its look-up cost the common case registers saved and
// restored at every run. The common case runs in the loop, where its call
// cost a pointer step a fifth of its instructions.
VELL_FAST bool PointAtFixedElementBy(const Record* rec, LocalView locals, Stack& stack, const StackItem& index)
{
    QelPtr element;
    const QelPtr& array = rec[0].handle;
    if (!stack.HasRoom(2) || !IsLiveHandle(array) || !FixedArrayElement(array, index, element)
        || !between_instructions::SpendRun(5))
        return false;
    element.owner = static_cast<QelArray*>(static_cast<ComplexObject*>(array.ptr))->ElementsOwner();
    *static_cast<QelPtr*>(locals.data[rec[3].index].ptr) = element;
    return true;
}
VELL_APART bool PointAtLookedUpElement(const Record* rec, LocalView locals, Stack& stack)
{
    StackItem index;
    return OperandValue(rec[1], locals, index) && IsNumber(index) && PointAtFixedElementBy(rec, locals, stack, index);
}
VELL_FAST bool PointAtFixedElement(const Record* rec, LocalView locals, Stack& stack)
{
    // A LONG local of the call's own as the index (a loop's counter) is read
    // in place.
    if (rec[1].op != Op::LocalFetchLong) [[unlikely]]
        return PointAtLookedUpElement(rec, locals, stack);
    StackItem index;
    index.type = qtStkLong;
    index.l = static_cast<long>(*locals.OwnLong(rec[1].index));
    return PointAtFixedElementBy(rec, locals, stack, index);
}

// a arr i PICK VAL op &z = on the array a reference local holds, of the
// type it was declared with (outcomes), bound and live: its element is the
// typed store's b.
VELL_APART bool StoreReferencedElement(const Record* rec, LocalView locals, Stack& stack)
{
    const void* a = nullptr;
    const void* index = nullptr;
    void* z = nullptr;
    const QelPtr* array = locals.Find(rec[1].index);
    if (!stack.HasRoom(3) || !Slots(*rec, locals.data, a, index, z) || !array || array->type != rec->outcomes
        || !InPlace(array->ptr, array->owner))
        return false;
    const void* const element = NumericElement(*array, TypedItem(rec->bType, index));
    if (!element || !between_instructions::SpendRun(8))
        return false;
    rec->store(a, element, z);
    return true;
}

// Where a run's a, b and z lie (Slots): kOwn, the marks of its locals when
// they are all of the call's own and the kind knows which (no references),
// else 0, which asks the record.
template <uint8_t kOwn>
VELL_FAST bool RunSlots(const Record& head, const QelPtr* set, const void*& a, const void*& b, void*& z)
{
    if constexpr (kOwn == 0) {
        return Slots(head, set, a, b, z);
    } else {
        a = SlotAddress(head.a, (kOwn & DecodedCode::kLocalA) != 0, set);
        b = SlotAddress(head.b, (kOwn & DecodedCode::kLocalB) != 0, set);
        z = SlotAddress(head.z, (kOwn & DecodedCode::kLocalZ) != 0, set);
        return true;
    }
}

// A number a pointer run reads (FusedStorePointer, FusedMovePointer): one
// the code fixes, of its type, or the one a PTR local of the call's own
// points at (at: the PTR's storage), looked up now as RELPTR looks it up
// (PointedValue's common case: a number in place). False for anything
// else, which the plain records take.
VELL_FAST bool PointerRunValue(uint8_t type, const void* at, bool pointer, StackItem& out)
{
    if (!pointer) {
        out = TypedItem(type, at);
        return true;
    }
    // The PTR is a local of the running call's own, which holds its storage.
    QelPtr target;
    return PointedTarget(at, kTransient, target) && ScalarAt(target, out);
}

// Where a pointer run stores its number: a number the code fixes, or the
// one a PTR local of the call's own points at, looked up now as = looks it
// up (PointedTarget). False for anything else.
VELL_FAST bool PointerRunTarget(const Record& head, void* z, QelPtr& out)
{
    if ((head.outcomes & DecodedCode::kPointerZ) == 0) {
        out = QelPtr(static_cast<QelType>(head.zType), z);
        return true;
    }
    return PointedTarget(z, kTransient, out);
}

// a b op &z = with PTR locals of the call's own among a, b and z (kOwn as
// RunSlots has it): in line where a, b and z are all the call's own, apart
// for the others.
template <uint8_t kOwn>
VELL_FAST bool PointerStoreInLine(const Record* rec, LocalView locals, Stack& stack)
{
    const void* a = nullptr;
    const void* b = nullptr;
    void* z = nullptr;
    StackItem x;
    StackItem y;
    QelPtr dest;
    const uint8_t pointers = rec->outcomes;
    if (!stack.HasRoom(2) || !RunSlots<kOwn>(*rec, locals.data, a, b, z)
        || !PointerRunValue(rec->aType, a, (pointers & DecodedCode::kPointerA) != 0, x)
        || !PointerRunValue(rec->bType, b, (pointers & DecodedCode::kPointerB) != 0, y)
        || !PointerRunTarget(*rec, z, dest) || !between_instructions::SpendRun(5))
        return false;
    Arithmetic(rec[2].code, x, y);
    Store(dest.type, dest.ptr, x);
    return true;
}
template <uint8_t kOwn>
VELL_APART bool PointerStore(const Record* rec, LocalView locals, Stack& stack)
{
    return PointerStoreInLine<kOwn>(rec, locals, stack);
}

// a &z = with PTR locals of the call's own among a and z (kOwn as RunSlots
// has it), in line and apart as PointerStore is.
template <uint8_t kOwn>
VELL_FAST bool PointerMoveInLine(const Record* rec, LocalView locals, Stack& stack)
{
    const void* a = nullptr;
    const void* b = nullptr;
    void* z = nullptr;
    StackItem x;
    QelPtr dest;
    if (!stack.HasRoom(2) || !RunSlots<kOwn>(*rec, locals.data, a, b, z)
        || !PointerRunValue(rec->aType, a, (rec->outcomes & DecodedCode::kPointerA) != 0, x)
        || !PointerRunTarget(*rec, z, dest) || !between_instructions::SpendRun(3))
        return false;
    Store(dest.type, dest.ptr, x);
    return true;
}
template <uint8_t kOwn>
VELL_APART bool PointerMove(const Record* rec, LocalView locals, Stack& stack)
{
    return PointerMoveInLine<kOwn>(rec, locals, stack);
}

// StoreReferencedElement on a DOUBLE or a LONG array (kArray) with a and z
// of the element's kind and a LONG index, none of them a reference: worked
// out in line, as the typed kernel for those kinds works it out (kOwn as
// RunSlots has it). In line for the kinds whose numbers are all the call's
// own (StoreReferencedOwn), where the call cost a sum over the array a
// fifth of its instructions.
template <QelType kArray, uint8_t kOwn>
VELL_FAST bool StoreReferencedSameInLine(const Record* rec, LocalView locals, Stack& stack)
{
    using Array = std::conditional_t<kArray == qtDoubleArray, QelDoubleArray, QelLongArray>;
    const void* a = nullptr;
    const void* index = nullptr;
    void* z = nullptr;
    const QelPtr* array = locals.Find(rec[1].index);
    if (!stack.HasRoom(3) || !array || array->type != kArray || !InPlace(array->ptr, array->owner))
        return false;
    RunSlots<kOwn>(*rec, locals.data, a, index, z);   // no references: always there
    const int16_t n = LowShort(static_cast<long>(*static_cast<const int64_t*>(index)));
    if (n < 1)
        return false;
    const auto* element = static_cast<Array*>(static_cast<QelArray*>(static_cast<ComplexObject*>(array->ptr)))
                              ->ElementInside(static_cast<uint32_t>(n - 1));
    if (!element || !between_instructions::SpendRun(8))
        return false;
    const ExecCode operation = rec[5].code;
    if constexpr (kArray == qtDoubleArray) {
        const double x = *static_cast<const double*>(a);
        const double y = *element;
        *static_cast<double*>(z) = operation == ecPLUS ? x + y : operation == ecMINUS ? x - y : x * y;
    } else {
        const auto x = static_cast<uint64_t>(*static_cast<const int64_t*>(a));
        const auto y = static_cast<uint64_t>(EnteringLong(static_cast<int64_t>(*element)));
        *static_cast<int64_t*>(z) = Wrap(operation == ecPLUS ? x + y : operation == ecMINUS ? x - y : x * y);
    }
    return true;
}
template <QelType kArray, uint8_t kOwn>
VELL_APART bool StoreReferencedSame(const Record* rec, LocalView locals, Stack& stack)
{
    return StoreReferencedSameInLine<kArray, kOwn>(rec, locals, stack);
}
template <QelType kArray>
VELL_FAST bool StoreReferencedOwn(const Record* rec, LocalView locals, Stack& stack)
{
    return StoreReferencedSameInLine<kArray, DecodedCode::kLocalA | DecodedCode::kLocalB | DecodedCode::kLocalZ>(
        rec, locals, stack);
}

// arr i PICK VAL op on the top number.
VELL_APART bool ElementOp(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr array;
    QelPtr element;
    StackItem b;
    if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(2)
        || !PickedElement(rec, locals, array, element)
        || !ScalarValue(element, b))
        return false;
    StackItem a = stack.Peek(0);
    if (!BinaryOperation(rec[4], a, b) || !between_instructions::SpendRun(5))
        return false;
    stack.Peek(0) = a;
    return true;
}

// The element arr i c op PICK finds (the element at i op c), arr, i, c and
// op the records a run starts with; false where PICK would not give one.
VELL_FAST bool WorkedOutElement(const Record* run, const LocalView& locals, QelPtr& element)
{
    StackItem index;
    StackItem c;
    if (run[0].a) {
        index = FixedIndex(run[0]);
        Arithmetic(run[3].code, index, FixedValue(run[0].b, run[0].bDouble));
        return FixedArrayElement(run[0].handle, index, element);
    }
    const QelPtr array = HandleOf(run[0], locals);
    if (!OperandValue(run[1], locals, index) || !OperandValue(run[2], locals, c))
        return false;
    Arithmetic(run[3].code, index, c);
    return IsLiveHandle(array) && PickElement(array.type, array.ptr, index, element);
}

// arr i c op PICK VAL: the element at i op c.
VELL_APART bool ComputedElement(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr element;
    StackItem value;
    if (!WorkedOutElement(rec, locals, element) || !stack.HasRoom(3) || !ScalarValue(element, value)
        || !between_instructions::SpendRun(6))
        return false;
    stack.PushInRoom(value);
    return true;
}

// arr i PICK VAL b op arr2 j PICK =.
VELL_APART bool ElementUpdate(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr array;
    QelPtr element;
    StackItem a;
    StackItem b;
    QelPtr array2;
    QelPtr target;
    if (!stack.HasRoom(3) || !PickedElement(rec, locals, array, element) || !ScalarValue(element, a)
        || !OperandValue(rec[4], locals, b) || !PickedElement(rec + 6, locals, array2, target)
        || !IsScalarTarget(target.type, target.ptr)
        || !between_instructions::SpendRun(10))
        return false;
    Arithmetic(rec[5].code, a, b);
    Store(target.type, target.ptr, a);
    return true;
}

// arr i c op PICK =: the number on top stored into the element at i op c.
VELL_APART bool ComputedElementAssign(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr element;
    if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(3) || !WorkedOutElement(rec, locals, element)
        || !IsScalarTarget(element.type, element.ptr) || !between_instructions::SpendRun(6))
        return false;
    Store(element.type, element.ptr, stack.Peek(0));
    stack.DropTop();
    return true;
}

// a arr i PICK VAL op: a worked on with the element, onto the stack.
VELL_APART bool OperandElementOp(const Record* rec, LocalView locals, Stack& stack)
{
    StackItem a;
    QelPtr array;
    QelPtr element;
    StackItem b;
    if (rec->a)
        a = FixedValue(rec->a, rec->aDouble);
    else if (!OperandValue(rec[0], locals, a))
        return false;
    if (!stack.HasRoom(3) || !PickedElement(rec + 1, locals, array, element) || !ScalarValue(element, b))
        return false;
    if (!BinaryOperation(rec[5], a, b) || !between_instructions::SpendRun(6))
        return false;
    stack.PushInRoom(a);
    return true;
}

// arr i PICK VAL arr2 j PICK = (kComputed: arr2 j c op PICK =, the
// element at j op c): the element's number stored into the other element.
// kFixed: on arrays and indexes the code fixes (DecodedCode::FixArray).
template <bool kComputed, bool kFixed>
VELL_APART bool ElementCopy(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr element;
    StackItem value;
    QelPtr target;
    if constexpr (kFixed) {
        if (!stack.HasRoom(kComputed ? 4 : 3) || !FixedArrayElement(rec[0].handle, FixedIndex(rec[0]), element))
            return false;
        ScalarAt(element, value);
        StackItem index = FixedIndex(rec[4]);
        if constexpr (kComputed)
            Arithmetic(rec[7].code, index, FixedValue(rec[4].b, rec[4].bDouble));
        if (!FixedArrayElement(rec[4].handle, index, target))
            return false;
    } else {
        QelPtr array;
        if (!stack.HasRoom(kComputed ? 4 : 3) || !PickedElement(rec, locals, array, element)
            || !ScalarValue(element, value))
            return false;
        if constexpr (kComputed) {
            StackItem index;
            StackItem c;
            const QelPtr array2 = HandleOf(rec[4], locals);
            if (!OperandValue(rec[5], locals, index) || !OperandValue(rec[6], locals, c))
                return false;
            Arithmetic(rec[7].code, index, c);
            if (!IsLiveHandle(array2) || !PickElement(array2.type, array2.ptr, index, target))
                return false;
        } else {
            QelPtr array2;
            if (!PickedElement(rec + 4, locals, array2, target))
                return false;
        }
        if (!IsScalarTarget(target.type, target.ptr))
            return false;
    }
    if (!between_instructions::SpendRun(kComputed ? 10 : 8))
        return false;
    Store(target.type, target.ptr, value);
    return true;
}

// Whether IF (jumping on 0) or BREAKIF (on a nonzero integer, a real
// truncated) jumps for a stack number.
VELL_FAST bool BranchTaken(const Record& branch, const StackItem& item)
{
    return branch.plain == Op::If ? IsZero(item) : BreakTaken(item);
}

// arr i PICK VAL b cmp IF and arr i PICK VAL b cmp BREAKIF: the run's work
// but the jump, and whether it jumps; -1, having changed nothing, when the
// run is not the record's to do. kFixed: on an array, an index and a number
// the code fixes (DecodedCode::FixArray; the number in b).
template <bool kFixed>
VELL_APART int ElementBranch(const Record* rec, LocalView locals, Stack& stack)
{
    QelPtr element;
    StackItem a;
    StackItem b;
    if constexpr (kFixed) {
        if (!stack.HasRoom(2) || !FixedArrayElement(rec->handle, FixedIndex(*rec), element))
            return -1;
        ScalarAt(element, a);
        b = FixedValue(rec->b, rec->bDouble);
    } else {
        QelPtr array;
        if (!stack.HasRoom(2) || !PickedElement(rec, locals, array, element) || !ScalarValue(element, a)
            || !OperandValue(rec[4], locals, b))
            return -1;
    }
    if (!between_instructions::SpendRun(7))
        return -1;
    Compare(rec[5].code, a, b);
    return BranchTaken(rec[6], a) ? 1 : 0;
}

// CHS or ABS of a stack number in place, in its own kind: an integer wraps
// (the most negative LONG stays itself), a real changes its sign bit.
VELL_APART void Unary(ExecCode code, StackItem& item)
{
    if (item.type == qtStkLong) {
        const auto v = static_cast<uint64_t>(item.l);
        if (code == ecCHS || item.l < 0)
            item.l = Wrap(0 - v);
    } else {
        item.d = code == ecCHS ? -item.d : std::fabs(item.d);
    }
}

// op IF and op BREAKIF on the top two numbers: the run's work but the
// jump, and whether it jumps; -1, having changed nothing, when the run is
// not the record's to do.
VELL_APART int OperationBranch(const Record* rec, Stack& stack)
{
    if (stack.Count() < 2 || !IsNumber(stack.Peek(0)) || !IsNumber(stack.Peek(1)))
        return -1;
    StackItem a = stack.Peek(1);
    if (!BinaryOperation(rec[0], a, stack.Peek(0)) || !between_instructions::SpendRun(2))
        return -1;
    stack.DropTop();
    stack.DropTop();
    return BranchTaken(rec[1], a) ? 1 : 0;
}

// VAL of a LONG or DOUBLE variable's handle (in place, InPlace).
inline bool Val(Stack& stack)
{
    StackItem& top = stack.Peek(0);
    if (!InPlace(top.p, top.owner))
        return false;
    if (top.type == qtLong) {
        const long v = *static_cast<const int64_t*>(top.p);
        top.type = qtStkLong;
        top.l = v;
        return true;
    }
    if (top.type == qtDouble) {
        const double v = *static_cast<const double*>(top.p);
        top.type = qtStkDouble;
        top.d = v;
        return true;
    }
    return NarrowInto(top.type, top.p, top);
}

}  // namespace

// Dispatch: where the compiler takes label addresses (GCC, clang), every
// record's work ends with its own indirect jump to the next record's work
// (direct threading, which branch predictors follow far better than one
// shared jump); elsewhere a switch in a loop.
//
// The thread object's attention word is read where what it tells can have
// changed in a way a program sees at an instruction: after code the records
// hand on (a keyword, a call) and at every jump taken, so that a loop always
// passes it. A straight run of records in between ends within the function's
// code; a key or a stop from another thread is tied to no instruction. A
// poll or trace that must see every instruction (quiet false) sends every
// record to the byte loop's step.
#if defined(__GNUC__)
#define VELL_THREADED_DISPATCH 1
#endif

#ifdef VELL_THREADED_DISPATCH
#define VELL_OP(name) \
    case Op::name:    \
    op_##name
// On to the record rec points at. A record runs only while quiet holds,
// and quiet changes only where the records hand code on, which go on
// through VELL_RESYNCED.
#define VELL_DISPATCH()                                      \
    do {                                                     \
        VELL_COUNT(CountRecord(static_cast<uint8_t>(rec->op))); \
        goto* kLabels[static_cast<std::size_t>(rec->op)];       \
    } while (false)
// The record runs as its plain kind (a fused record declined).
#define VELL_AS_PLAIN()                                      \
    do {                                                     \
        VELL_COUNT(CountDeclined());                         \
        goto* kLabels[static_cast<std::size_t>(rec->plain)]; \
    } while (false)
#else
#define VELL_OP(name) case Op::name
#define VELL_DISPATCH()  \
    do {                 \
        goto next;       \
    } while (false)
#define VELL_AS_PLAIN()              \
    do {                             \
        VELL_COUNT(CountDeclined()); \
        op = rec->plain;             \
        goto dispatch;               \
    } while (false)
#endif
// The record runs as the more general kind whose work starts at the label
// (a record of a kind for one case declined).
#define VELL_AS_GENERAL(label)       \
    do {                             \
        VELL_COUNT(CountDeclined()); \
        goto label;                  \
    } while (false)
// The fall-off report's counts (FalloffReport.h), made by the copy of the
// loop that counts alone: the records dispatched (where the records go on),
// and the instructions that fall off them (the byte loop's steps, the
// handler's calls).
#define VELL_COUNT(call)         \
    do {                         \
        if constexpr (kCounting) \
            counts->call;        \
    } while (false)
// On to the record rec points at, through the attention word (where a
// loop passes, at every jump taken).
#define VELL_CHECKED()                                              \
    do {                                                            \
        if (between_instructions::Asks(attention)) [[unlikely]]     \
            goto slow;                                              \
        VELL_DISPATCH();                                            \
    } while (false)
// The same after code the records handed on, which may have changed the
// poll or the trace: quiet is read again (resync) and asked too.
#define VELL_RESYNCED()                                 \
    do {                                                \
        if (Attention()) [[unlikely]]                   \
            goto slow;                                  \
        VELL_DISPATCH();                                \
    } while (false)
#define VELL_NEXT()      \
    do {                 \
        ++rec;           \
        VELL_DISPATCH(); \
    } while (false)
// The running call ends with this result.
#define VELL_FINISH(value) \
    do {                   \
        result = (value);  \
        goto finish;       \
    } while (false)
// On from where code the records handed on left the read position
// (resync): decoded where a record starts there, else the byte loop runs the
// rest of the call.
#define VELL_RESYNC()                           \
    do {                                        \
        if (!resync())                          \
            VELL_FINISH(RunBytes(fct, *frame)); \
    } while (false)
// After code the records handed on (a step of the byte loop, a handler):
// the call ends where that code ended it, else goes on from the read
// position it left.
#define VELL_HANDED_BACK()              \
    do {                                \
        if (frame->done)                \
            VELL_FINISH(frame->result); \
        VELL_RESYNC();                  \
        VELL_RESYNCED();                \
    } while (false)
// HALT ran in a call the records made: it ends the running call and its
// callers.
#define VELL_HALTED()                   \
    do {                                \
        frame->result = 1;              \
        frame->done = true;             \
        VELL_FINISH(frame->result);     \
    } while (false)
// On past a fused run of n records, whose last one is the current
// instruction.
#define VELL_PAST(n)                      \
    do {                                  \
        currentCode_ = rec[(n) - 1].code; \
        rec += (n);                       \
        VELL_DISPATCH();                  \
    } while (false)
// To the record's jump target, through the attention word; the byte loop
// goes on where the target is no record.
#define VELL_JUMP()                             \
    do {                                        \
        if (!jump())                            \
            VELL_FINISH(RunBytes(fct, *frame)); \
        VELL_CHECKED();                         \
    } while (false)
// On past a run of n records whose last one jumps when taken holds (the
// current instruction, where rec points when taken is read), else goes on
// to the next record.
#define VELL_BRANCH_PAST(n, taken)  \
    do {                            \
        rec += (n) - 1;             \
        currentCode_ = rec->code;   \
        VELL_JUMP_IF(taken);        \
    } while (false)
// The end of a record that jumps when taken holds, else goes on to the
// next record.
#define VELL_JUMP_IF(taken) \
    do {                    \
        if (taken)          \
            VELL_JUMP();    \
        VELL_NEXT();        \
    } while (false)

namespace {

// Closes the calls a decoded loop entered itself that are still open when
// an exception leaves it, innermost first, as the nested Execs' guards
// would have.
class DecodedCallsGuard {
public:
    DecodedCallsGuard(QelApp& app, const DecodedCalls& calls) : app_(app), calls_(calls), base_(calls.Depth()) {}
    ~DecodedCallsGuard()
    {
        while (calls_.Depth() > base_)
            app_.CloseDecodedCall();
    }
    DecodedCallsGuard(const DecodedCallsGuard&) = delete;
    DecodedCallsGuard& operator=(const DecodedCallsGuard&) = delete;

    // Whether the running call is the one the loop was started for.
    bool Outermost() const { return calls_.Depth() == base_; }

private:
    QelApp& app_;
    const DecodedCalls& calls_;
    const std::size_t base_;
};

}  // namespace

// Inline: the decoded loop closes a call at every return.
VELL_FAST void QelApp::CloseDecodedCall()
{
    DecodedCall& call = decodedCalls_.Top();
    if (!decodedCalls_.TopRecorded()) {
        // Its values, and the caller's read position as JumpFct puts it back.
        localStack_.Size(static_cast<long>(call.localsBase));
        call.callerFct->SetMarker(call.callerRecord->next);
        decodedCalls_.Pop();
        return;
    }
    // What Exec's guards undo...
    if (call.localsOpen)
        localStack_.Size(static_cast<long>(call.frame.fct->CloseSet()));
    call.localsOpen = false;
    currentFct_ = call.caller;
    --execDepth_;
    // ... and then JumpFct's.
    callList_.PopFront();
    if (call.caller)
        call.caller->SetMarker(call.callerMarker);
    decodedCalls_.Pop();
}

// The values of Fct::CreateLocals for a function with PlainLocals(), made
// here in line: straight onto the local stack, which has room for them.
VELL_FAST const QelPtr* QelApp::MakePlainLocals(const Fct& callee)
{
    return localStack_.AddStarts(callee.LocalStarts().data(), callee.GetLocals());
}

// What JumpFct and Exec record on the way in, in their order, for each call
// entered since the last time. The caller of each is the running function
// of the call below (Exec makes the function it runs the current one), and
// its read position is where the call's record goes on.
void QelApp::RecordPendingCalls()
{
    while (decodedCalls_.Pending()) {
        DecodedCall& call = decodedCalls_.At(decodedCalls_.PendingFrom());
        Fct& callee = *call.frame.fct;
        callList_.PushFront(currentFct_);
        try {
            callee.OpenPlainSet(localStack_.Values(), call.localsBase);
        } catch (...) {
            callList_.PopFront();
            throw;
        }
        call.caller = currentFct_;
        call.callerMarker = call.callerRecord->next;
        call.localsOpen = true;
        ++execDepth_;
        currentFct_ = &callee;
        decodedCalls_.RecordedOne();
    }
}

int16_t QelApp::RunDecoded(Fct* fct, ExecFrame& frame)
{
    return falloffs_ ? DecodedLoop<true>(fct, frame) : DecodedLoop<false>(fct, frame);
}

template <bool kCounting>
int16_t QelApp::DecodedLoop(Fct* fct, ExecFrame& outerFrame)
{
    // The running call: its function, records and frame. A call made from
    // the records (Op::Call) is entered here, without a nested Exec, and
    // the caller's state goes back when it ends (finish).
    //
    // A nested call that changes a running function's code leaves its
    // records alive until that call ends (Fct::SetDerived).
    const DecodedCode* decoded = DecodedCode::Of(*fct);
    const Record* rec = decoded->Records();
    ExecFrame* frame = &outerFrame;
    Stack& stack = stack_;
    LocalView locals(fct->CurrentLocals());
    Op op = rec->op;
    int16_t result = 0;
    DecodedCallsGuard open(*this, decodedCalls_);
    [[maybe_unused]] FalloffReport* const counts = falloffs_.get();

    // Whether the instruction must run as a step of the byte loop: the
    // between-instructions check has something to do, or the trace is on.
    // The poll and the trace change only through code the records hand on
    // (a keyword, a call), after which they are read again (resync); the
    // thread object's word is read where the check is made (VELL_CHECKED).
    const std::atomic<uint32_t>& attention = between_instructions::AttentionWord(TheLanguageSide);
    const auto Quiet = [this]() VELL_LAMBDA_INLINE { return between_instructions::PollQuiet(os_) && !InstructionTrace::On(); };
    bool quiet = Quiet();
    const auto Attention = [&]() VELL_LAMBDA_INLINE { return between_instructions::Asks(attention) || !quiet; };

#ifdef VELL_THREADED_DISPATCH
    // Each kind's work, in the order of DecodedCode::Op.
    static const void* const kLabels[] = {
#define KIND(name) &&op_##name,
#include "program/DecodedKinds.def"
#undef KIND
    };
#endif

    // After an instruction that ran through the byte loop's code: on from
    // where it left the read position, decoded while a record starts there
    // and the code is unchanged, else in the byte loop. The code run may
    // have called this function again, which opens a new set of locals.
    const auto resync = [&]() VELL_LAMBDA_INLINE -> bool {
        const uint16_t marker = fct->GetMarker();
        if (fct->GetDerived().get() != decoded || !decoded->Current())
            return false;
        locals = LocalView(fct->CurrentLocals());
        quiet = Quiet();
        if (marker == rec->next) {
            ++rec;
            return true;
        }
        rec = decoded->At(marker);
        return rec != nullptr;
    };
    // A jump to the record's target; false when the byte loop is to go on
    // there.
    const auto jump = [&]() VELL_LAMBDA_INLINE -> bool {
        if (!rec->to) [[unlikely]] {
            fct->SetMarker(rec->targetPos);
            return false;
        }
        rec = rec->to;
        return true;
    };

    for (;;) {
        if (Attention()) [[unlikely]] {
        slow:
            RecordCalls();
            fct->SetMarker(rec->pos);
            if (rec->op == Op::End)
                VELL_FINISH(RunBytes(fct, *frame));
            VELL_COUNT(CountCheckStep());
            if (!StepBytes(fct, *frame))
                VELL_FINISH(0);
            VELL_HANDED_BACK();
        }
#ifndef VELL_THREADED_DISPATCH
    next:
#endif
        VELL_COUNT(CountRecord(static_cast<uint8_t>(rec->op)));
        op = rec->op;
#ifndef VELL_THREADED_DISPATCH
    dispatch:
#endif
        switch (op) {
        VELL_OP(Bytes):
            VELL_COUNT(CountFalloff(*fct, rec->pos, FalloffReport::Kind::Step));
            RecordCalls();
            fct->SetMarker(rec->pos);
            if (!StepBytes(fct, *frame))
                VELL_FINISH(0);
            VELL_HANDED_BACK();
        VELL_OP(Handler):
            between_instructions::Spend();
        handler:
            VELL_COUNT(CountFalloff(*fct, rec->pos,
                                    rec->op == Op::Handler ? FalloffReport::Kind::Handler : FalloffReport::Kind::Declined));
            RecordCalls();
            currentCode_ = rec->code;
            fct->SetMarker(static_cast<uint16_t>(rec->pos + sizeof(ExecCode)));
            kKeywordDispatch[rec->code](*this, *frame, rec->code);
            VELL_HANDED_BACK();
        VELL_OP(End):
            RecordCalls();
            fct->SetMarker(rec->pos);
            VELL_FINISH(RunBytes(fct, *frame));
        // The records that push what they name: each kind and its value.
#define VELL_PUSHES(X)                                                              \
    X(PushLong, rec->l)                                                            \
    X(PushDouble, rec->d)                                                          \
    X(FetchLong, static_cast<long>(*static_cast<const int64_t*>(rec->handle.ptr))) \
    X(FetchDouble, *static_cast<const double*>(rec->handle.ptr))                   \
    X(Address, rec->handle)                                                        \
    X(LocalFetchLong, static_cast<long>(*locals.OwnLong(rec->index)))              \
    X(LocalAddress, localStack_.Escaping(locals.At(rec->index)))                    \
    X(MemberAddress, Fct::StructMemberAddress(locals.At(rec->index), static_cast<short>(rec->l)))
#define VELL_PUSH(kind, value)             \
    VELL_OP(kind):                         \
        between_instructions::Spend();     \
        currentCode_ = rec->code;          \
        stack.Push(value);                 \
        VELL_NEXT();
        VELL_PUSHES(VELL_PUSH)
        // FLOAT and DOUBLE reads in line: a FLOAT with storage, and the
        // call's own DOUBLE and FLOAT locals.
#define VELL_REAL_PUSHES(X)                                                            \
    X(FetchFloat, static_cast<double>(*static_cast<const float*>(rec->handle.ptr)))    \
    X(LocalFetchDouble, *static_cast<const double*>(locals.data[rec->index].ptr))      \
    X(LocalFetchFloat, static_cast<double>(*static_cast<const float*>(locals.data[rec->index].ptr)))
        VELL_REAL_PUSHES(VELL_PUSH)
#undef VELL_REAL_PUSHES
#undef VELL_PUSH
#undef VELL_PUSHES
        VELL_OP(Fetch):
            between_instructions::Spend();
            currentCode_ = rec->code;
            if (!FetchScalar(stack, rec->handle))
                FetchStack(rec->handle);
            VELL_NEXT();
        VELL_OP(LocalFetch): {
            between_instructions::Spend();
            currentCode_ = rec->code;
            const QelPtr* local = locals.Find(rec->index);
            if (!local || !FetchScalar(stack, *local))
                FetchStack(locals.At(rec->index));
            VELL_NEXT();
        }
        VELL_OP(LocalPointer):
        VELL_OP(MemberFetch):
        VELL_OP(PointerFetch): {
            between_instructions::Spend();
            // Looked up now, as the pointer may point elsewhere since, the
            // reference be bound elsewhere, the STRUCT be gone; the code the
            // value executes as is the current instruction. A number of a
            // local's own or in place needs no looking up.
            QelPtr value = rec->plain == Op::PointerFetch ? rec->handle
                           : rec->plain == Op::LocalPointer
                               ? locals.At(rec->index)
                               : locals.Member(rec->index, static_cast<short>(rec->l));
            if (rec->plain != Op::PointerFetch && FetchScalar(stack, value)) {
                currentCode_ = ecSTK_FETCH;
                VELL_NEXT();
            }
            value.Resolve();
            const ExecCode chosen = PtrExecCode(value.type);
            currentCode_ = chosen;
            if (chosen == ecSTK_FETCH) {
                FetchStack(value);
            } else if (chosen == ecADR) {
                stack.Push(value);
            } else if (chosen == ecJUMP_EXEC) {
                fct->SetMarker(rec->next);
                if (JumpFct(static_cast<Fct*>(value.ptr)) == 1) {
                    VELL_HALTED();
                }
                VELL_RESYNC();
                VELL_RESYNCED();
            }
            VELL_NEXT();
        }
        VELL_OP(Bind): {
            // A handle on top bound to a reference local of its type; the
            // handler reports anything else.
            between_instructions::Spend();
            if (stack.Count() < 1 || IsNumber(stack.Peek(0))
                || !fct->RefAssignAt(rec->index, Stack::HandleOf(stack.Peek(0))))
                goto handler;
            currentCode_ = rec->code;
            stack.DropTop();
            VELL_NEXT();
        }
        VELL_OP(Noop):   // only where the code ends after it (DoesNothing: no spending)
            currentCode_ = rec->code;
            VELL_NEXT();
        VELL_OP(If): {
            between_instructions::Spend();
            currentCode_ = rec->code;
            bool truth;
            if (stack.Count() != 0 && IsNumber(stack.Peek(0))) {
                const StackItem& top = stack.Peek(0);
                truth = !IsZero(top);
                stack.DropTop();
            } else {
                truth = stack.IF();
            }
            VELL_JUMP_IF(!truth);
        }
        VELL_OP(Jump):
            between_instructions::Spend();
            currentCode_ = rec->code;
            VELL_JUMP();
        VELL_OP(NLoop): {
            between_instructions::Spend();
            currentCode_ = rec->code;
            const long count = stack.PopLongInt();
            frame->Counter(static_cast<std::size_t>(rec->index)) = count;
            VELL_JUMP_IF(count <= 0);
        }
        VELL_OP(EndLoop): {
            between_instructions::Spend();
            currentCode_ = rec->code;
            // Wraps at the bottom of the range, as the byte loop's ENDLOOP.
            long& counter = frame->Counter(static_cast<std::size_t>(rec->index));
            counter = static_cast<long>(static_cast<unsigned long>(counter) - 1);
            VELL_JUMP_IF(counter != 0);
        }
        VELL_OP(Break):
            between_instructions::Spend();
            currentCode_ = rec->code;
            VELL_JUMP();
        VELL_OP(BreakIf): {
            between_instructions::Spend();
            if (stack.Count() == 0 || !IsNumber(stack.Peek(0)))
                goto handler;
            currentCode_ = rec->code;
            const bool taken = BreakTaken(stack.Peek(0));
            stack.DropTop();
            VELL_JUMP_IF(taken);
        }
        VELL_OP(Append):
            between_instructions::Spend();
            // Named before the append, which may end the program with "Out
            // of Memory".
            currentCode_ = rec->code;
            if (stack.Count() < 2 || !AppendNumber(stack.Peek(0), stack.Peek(1)))
                goto handler;
            stack.DropTop();
            stack.DropTop();
            VELL_NEXT();
        VELL_OP(FusedAppend): {   // arr APP
            // The byte loop pushes the array's handle on the way.
            if (stack.Count() < 1 || !stack.HasRoom(1))
                VELL_AS_PLAIN();
            const QelPtr array = HandleOf(rec[0], locals);
            StackItem handle;
            handle.type = array.type;
            handle.owner = array.owner;
            handle.p = array.ptr;
            if (!between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            currentCode_ = rec[1].code;
            if (!AppendNumber(handle, stack.Peek(0))) {
                between_instructions::Refund(2);
                VELL_AS_PLAIN();
            }
            stack.DropTop();
            VELL_PAST(2);
        }
        VELL_OP(FusedArithmeticStore):
        fused_arithmetic_store: {   // op &z =
            // The stack never grows on the way: no room is needed.
            if (stack.Count() < 2 || !IsNumber(stack.Peek(0)) || !IsNumber(stack.Peek(1)))
                VELL_AS_PLAIN();
            void* const z = SlotAddress(rec->z, rec->locals & DecodedCode::kLocalZ, locals.data);
            if (!z || UnboundReference(*rec, locals.data) || !between_instructions::SpendRun(3))
                VELL_AS_PLAIN();
            const StackItem& top = stack.Peek(0);
            StackItem& deeper = stack.Peek(1);
            if (top.type == qtStkLong && deeper.type == qtStkLong) {
                rec->store(&deeper.l, &top.l, z);
            } else {
                StackItem result = deeper;
                Arithmetic(rec->code, result, top);
                Store(static_cast<QelType>(rec->zType), z, result);
            }
            stack.DropTop();
            stack.DropTop();
            VELL_PAST(3);
        }
        VELL_OP(Not):
            between_instructions::Spend();
            if (stack.Count() == 0 || !IsNumber(stack.Peek(0)))
                goto handler;
            currentCode_ = rec->code;
            Not(stack.Peek(0));
            VELL_NEXT();
        VELL_OP(FusedNotIf):     // NOT IF: on when the number is 0
        VELL_OP(FusedNotBreakIf): {   // NOT BREAKIF: out when the number is 0
            if (stack.Count() == 0 || !IsNumber(stack.Peek(0)) || !between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            const StackItem& top = stack.Peek(0);
            // IF jumps when the flag NOT leaves is 0, BREAKIF when it is 1.
            const bool jumps = IsZero(top) == (rec->op == Op::FusedNotBreakIf);
            stack.DropTop();
            VELL_BRANCH_PAST(2, jumps);
        }
        VELL_OP(Return):
            // The call ends here with 0 (a frame holds 1 only once HALT has
            // ended it); nothing reads its frame afterwards.
            between_instructions::Spend();
            currentCode_ = rec->code;
            VELL_FINISH(0);
        VELL_OP(JumpReturn):   // a jump to RETURN
            if (!between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            currentCode_ = ecRETURN;
            VELL_FINISH(0);
        // The operations on the top two numbers that cannot fail: each kind
        // and its work on the deeper number (deeper) with the top one (top).
#define VELL_TWO_NUMBER_OPS(X)                        \
    X(Arithmetic, Arithmetic(rec->code, deeper, top)) \
    X(Compare, Compare(rec->code, deeper, top))       \
    X(Logic, deeper = Logic(rec->code, deeper, top))
#define VELL_TWO_NUMBER_OP(kind, work)                                                      \
    VELL_OP(kind): {                                                                        \
        between_instructions::Spend();                                                      \
        if (stack.Count() < 2 || !IsNumber(stack.Peek(0)) || !IsNumber(stack.Peek(1)))      \
            goto handler;                                                                   \
        currentCode_ = rec->code;                                                           \
        StackItem& deeper = stack.Peek(1);                                                  \
        const StackItem& top = stack.Peek(0);                                               \
        work;                                                                               \
        stack.DropTop();                                                                    \
        VELL_NEXT();                                                                        \
    }
        VELL_TWO_NUMBER_OPS(VELL_TWO_NUMBER_OP)
#undef VELL_TWO_NUMBER_OP
#undef VELL_TWO_NUMBER_OPS
        VELL_OP(IntegerOp):
        VELL_OP(MixedOp): {
            between_instructions::Spend();
            if (stack.Count() < 2 || !IsNumber(stack.Peek(0)) || !IsNumber(stack.Peek(1)))
                goto handler;
            const StackItem result = rec->plain == Op::IntegerOp ? IntegerOp(rec->code, stack.Peek(1), stack.Peek(0))
                                                                 : MixedOp(rec->code, stack.Peek(1), stack.Peek(0));
            // MOD and / by 0 and ^ that reports: the handler's report.
            if (result.type == qtEmpty)
                goto handler;
            currentCode_ = rec->code;
            stack.Peek(1) = result;
            stack.DropTop();
            VELL_NEXT();
        }
        // The words whose common case a helper does on the stack: each kind,
        // the items it needs and its helper, which declines anything else
        // to the handler.
#define VELL_STACK_WORDS(X) \
    X(Assign, 2, Assign)    \
    X(Pick, 2, Pick)        \
    X(Val, 1, Val)
#define VELL_STACK_WORD(kind, items, work)                 \
    VELL_OP(kind):                                         \
        between_instructions::Spend();                     \
        if (stack.Count() < (items) || !work(stack))       \
            goto handler;                                  \
        currentCode_ = rec->code;                          \
        VELL_NEXT();
        VELL_STACK_WORDS(VELL_STACK_WORD)
#undef VELL_STACK_WORD
#undef VELL_STACK_WORDS
        VELL_OP(Call): {
            // The handler's call without its dispatch and operand read; a
            // handle that names no function goes to the handler, which
            // reports it.
            between_instructions::Spend();
            if (rec->handle.type != qtFct)
                goto handler;
            currentCode_ = rec->code;
            fct->SetMarker(rec->next);
            Fct* const callee = static_cast<Fct*>(rec->handle.ptr);
            // Entered here unless Exec has something to report or nothing
            // to run, or the byte loop is chosen.
            if (!callee || !callee->IsValid() || callee->IsEmpty()
                || execDepth_ + static_cast<int>(decodedCalls_.PendingCount()) >= kMaxCallDepth
                || !localStack_.Room(callee->GetLocals()) || !DecodedCode::Enabled())
                [[unlikely]] {
                if (JumpFct(callee) == 1) {
                    VELL_HALTED();
                }
                goto returned;
            }
            if (callee->PlainLocals()) [[likely]] {
                // Entered with its values made and the rest left to
                // RecordCalls; the read positions are set as JumpFct and
                // Exec set them.
                DecodedCall& call = decodedCalls_.Push();
                call.frame.Start(callee);
                call.callerFct = fct;
                call.callerCode = decoded;
                call.callerRecord = rec;
                call.callerFrame = frame;
                callee->Reset();
                call.callerLocals = locals.data;
                call.callerLocalCount = locals.count;
                call.localsBase = localStack_.Size();
                locals = LocalView(MakePlainLocals(*callee), callee->GetLocals());
                fct = callee;
                frame = &call.frame;
                decoded = DecodedCode::Of(*callee);
                rec = decoded->Records();
                VELL_CHECKED();
            }
            {
                // A set that binds references opens as Exec opens it, after
                // the callers' records: what JumpFct and Exec do on the way
                // in, in their order.
                RecordCalls();
                DecodedCall& call = decodedCalls_.Push();
                decodedCalls_.RecordedOne();
                call.caller = currentFct_;
                callList_.PushFront(call.caller);
                if (call.caller)
                    call.callerMarker = call.caller->GetMarker();
                callee->Reset();
                ++execDepth_;
                call.callerLocals = locals.data;
                call.callerLocalCount = locals.count;
                call.localsBase = localStack_.Size();
                callee->CreateLocals(localStack_);
                locals = LocalView(callee->CurrentLocals());
                call.localsOpen = true;
                currentFct_ = callee;
                call.frame.Start(callee);
                call.callerFct = fct;
                call.callerCode = decoded;
                call.callerRecord = rec;
                call.callerFrame = frame;
                fct = callee;
                frame = &call.frame;
                decoded = DecodedCode::Of(*callee);
                rec = decoded->Records();
                VELL_CHECKED();
            }
        }

        // The fused records. Each reads everything it needs first and
        // declines, having changed nothing, unless its whole run would take
        // the plain records' fast paths without growing the stack (growth
        // may fail for memory, which the plain records then report).
        VELL_OP(FusedStore): {   // a b op &z =
            StackItem a;
            StackItem b;
            if (!stack.HasRoom(2) || !OperandValue(rec[0], locals, a) || !OperandValue(rec[1], locals, b))
                VELL_AS_PLAIN();
            QelPtr dest = HandleOf(rec[3], locals);
            if (!NumberTarget(dest) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            Arithmetic(rec[2].code, a, b);
            Store(dest.type, dest.ptr, a);
            VELL_PAST(5);
        }
        // a b cmp IF and a b cmp BREAKIF: whether the comparison's flag
        // makes the last record jump.
#define VELL_GENERAL_BRANCH(jumps)                                                                   \
    do {                                                                                             \
        StackItem a;                                                                                 \
        StackItem b;                                                                                 \
        if (!stack.HasRoom(2) || !OperandValue(rec[0], locals, a) || !OperandValue(rec[1], locals, b) \
            || !between_instructions::SpendRun(4))                                                   \
            VELL_AS_PLAIN();                                                                         \
        Compare(rec[2].code, a, b);                                                                  \
        VELL_BRANCH_PAST(4, jumps(a));                                                               \
    } while (false)
        VELL_OP(FusedBranch):
        fused_branch:
            VELL_GENERAL_BRANCH(IsZero);
        VELL_OP(FusedBreakIf):
            VELL_GENERAL_BRANCH(BreakTaken);
#undef VELL_GENERAL_BRANCH
        // The typed runs: their numbers where the decoder found them, a
        // local's in the running call's set.
        VELL_OP(TypedReferences): {   // a typed run kept apart, on reference locals
            if (UnboundReference(*rec, locals.data))
                VELL_AS_PLAIN();
            // On as its typed kind, kept in outcomes.
            VELL_COUNT(CountAsKind(rec->outcomes));
#ifdef VELL_THREADED_DISPATCH
            goto* kLabels[static_cast<std::size_t>(rec->outcomes)];
#else
            op = static_cast<Op>(rec->outcomes);
            goto dispatch;
#endif
        }
        // The stores a b op &z = whose numbers the code fixes: one body for
        // each kind (VELL_STORE_RUN), its work on the record and the running
        // call's locals (StoreWork). Its references are bound
        // (TypedReferences).
#define VELL_STORE_RUN(kind, work)                                        \
    VELL_OP(kind):                                                        \
        if (!stack.HasRoom(2) || !between_instructions::SpendRun(5))      \
            VELL_AS_PLAIN();                                              \
        work(*rec, locals.data);                                          \
        VELL_PAST(5);
        // The typed stores, the locals among a, b and z known by the kind.
        // The three kinds of a typed store with no locals share a body, and
        // a twin at odd positions has a second one (FusedStoreTypedTwin).
        VELL_OP(FusedStoreTyped):
        VELL_OP(FusedStoreIntegerTyped):
        VELL_STORE_RUN(FusedStoreRealTyped, TypedStore<0>)
        // The twin is counted as the kind it stands for, kept in outcomes.
        VELL_OP(FusedStoreTypedTwin):
            VELL_COUNT(CountAsKind(rec->outcomes));
            if (!stack.HasRoom(2) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            TypedStore<0>(*rec, locals.data);
            VELL_PAST(5);
#define VELL_TYPED_STORES(X)                                                                         \
    X(FusedStoreTypedLocalA, TypedStore<DecodedCode::kLocalA>)                                      \
    X(FusedStoreTypedLocalB, TypedStore<DecodedCode::kLocalB>)                                      \
    X(FusedStoreTypedLocalAB, TypedStore<DecodedCode::kLocalA | DecodedCode::kLocalB>)              \
    X(FusedStoreTypedLocalZ, TypedStore<DecodedCode::kLocalZ>)                                      \
    X(FusedStoreTypedLocalAZ, TypedStore<DecodedCode::kLocalA | DecodedCode::kLocalZ>)              \
    X(FusedStoreTypedLocalBZ, TypedStore<DecodedCode::kLocalB | DecodedCode::kLocalZ>)              \
    X(FusedStoreTypedLocalABZ, TypedStore<DecodedCode::kLocalA | DecodedCode::kLocalB | DecodedCode::kLocalZ>)
        VELL_TYPED_STORES(VELL_STORE_RUN)
#undef VELL_TYPED_STORES
        // a b cmp IF, a b cmp BREAKIF and a b cmp NOT IF: the run's
        // length, and whether it jumps when the comparison holds (IF jumps
        // on 0, BREAKIF and NOT IF on 1).
#define VELL_TYPED_BRANCHES(X)      \
    X(FusedBranchTyped, 4, false)  \
    X(FusedBreakIfTyped, 4, true)  \
    X(FusedBranchNotTyped, 5, true)
#define VELL_TYPED_BRANCH(kind, span, jumpsWhenHolds)                                                       \
    VELL_OP(kind): {                                                                                        \
        const void* a = nullptr;                                                                            \
        const void* b = nullptr;                                                                            \
        if (!stack.HasRoom(2) || !SlotsOfTwo(*rec, locals.data, a, b) || !between_instructions::SpendRun(span)) \
            VELL_AS_PLAIN();                                                                                \
        const bool jumps = rec->compare(a, b) == (jumpsWhenHolds);                                          \
        VELL_BRANCH_PAST(span, jumps);                                                                      \
    }
        VELL_TYPED_BRANCHES(VELL_TYPED_BRANCH)
#undef VELL_TYPED_BRANCH
#undef VELL_TYPED_BRANCHES
        VELL_OP(FusedBranchComputedTyped): {   // a b c op cmp IF
            const void* a = nullptr;
            const void* b = nullptr;
            void* c = nullptr;
            if (!stack.HasRoom(3) || !Slots(*rec, locals.data, a, b, c) || !between_instructions::SpendRun(6))
                VELL_AS_PLAIN();
            const bool holds = rec->computedCompare(a, b, c, rec[3].code, rec[4].code);
            VELL_BRANCH_PAST(6, !holds);
        }
        // The typed element runs: the array the code names, its element
        // found as PICK finds it (declined outside, for the plain records'
        // report).
        VELL_OP(FusedElementStoreTyped): {   // a b op arr i PICK =
            const void* at = nullptr;
            const void* bt = nullptr;
            void* index = nullptr;
            if (!stack.HasRoom(3) || !Slots(*rec, locals.data, at, bt, index))
                VELL_AS_PLAIN();
            void* const element = NumericElement(rec[3].handle, TypedItem(rec->zType, index));
            if (!element || !between_instructions::SpendRun(7))
                VELL_AS_PLAIN();
            rec->store(at, bt, element);
            VELL_PAST(7);
        }
        VELL_OP(FusedElementMoveTyped): {   // arr i PICK VAL &z =
            const void* unused = nullptr;
            const void* index = nullptr;
            void* z = nullptr;
            if (!stack.HasRoom(2) || !Slots(*rec, locals.data, unused, index, z))
                VELL_AS_PLAIN();
            const void* const element = NumericElement(rec->handle, TypedItem(rec->bType, index));
            if (!element || !between_instructions::SpendRun(6))
                VELL_AS_PLAIN();
            rec->move(element, z);
            VELL_PAST(6);
        }
        // arr i c op PICK VAL on a DOUBLE or LONG array at a LONG's
        // neighbour: each kind, its array and the number it pushes.
#define VELL_COMPUTED_ELEMENTS(X)                          \
    X(FusedComputedElementDouble, QelDoubleArray, double) \
    X(FusedComputedElementLong, QelLongArray, long)
#define VELL_COMPUTED_ELEMENT(kind, Array, Number)                                  \
    VELL_OP(kind): {                                                                \
        const auto* const element = ComputedElementAt<Array>(*rec, locals.data);    \
        if (!element || !stack.HasRoom(3) || !between_instructions::SpendRun(6))    \
            VELL_AS_PLAIN();                                                        \
        stack.Push(static_cast<Number>(*element));                                  \
        VELL_PAST(6);                                                               \
    }
        VELL_COMPUTED_ELEMENTS(VELL_COMPUTED_ELEMENT)
#undef VELL_COMPUTED_ELEMENT
#undef VELL_COMPUTED_ELEMENTS
        // arr i PICK VAL op (op + - *) and arr i PICK = at a LONG index, the
        // number on top of the element's kind: each kind, its array and the
        // stack kind wanted on top.
#define VELL_ELEMENT_OPS(X)                            \
    X(FusedElementOpDouble, QelDoubleArray, qtStkDouble) \
    X(FusedElementOpLong, QelLongArray, qtStkLong)
#define VELL_ELEMENT_OP(kind, Array, wanted)                                                            \
    VELL_OP(kind): {                                                                                    \
        const auto* const element = IndexedElement<Array>(*rec, locals.data);                            \
        if (!element || stack.Count() < 1 || stack.Peek(0).type != (wanted) || !stack.HasRoom(2)         \
            || !between_instructions::SpendRun(5))                                                      \
            VELL_AS_PLAIN();                                                                            \
        StackItem& top = stack.Peek(0);                                                                 \
        const ExecCode operation = rec[4].code;                                                         \
        if constexpr ((wanted) == qtStkDouble) {                                                        \
            const double b = *element;                                                                  \
            top.d = operation == ecPLUS ? top.d + b : operation == ecMINUS ? top.d - b : top.d * b;     \
        } else {                                                                                        \
            const auto a = static_cast<uint64_t>(top.l);                                                \
            const auto b = static_cast<uint64_t>(EnteringLong(*element));                               \
            top.l = Wrap(operation == ecPLUS ? a + b : operation == ecMINUS ? a - b : a * b);           \
        }                                                                                               \
        VELL_PAST(5);                                                                                   \
    }
        VELL_ELEMENT_OPS(VELL_ELEMENT_OP)
#undef VELL_ELEMENT_OP
#undef VELL_ELEMENT_OPS
#define VELL_ELEMENT_ASSIGNS(X)                                \
    X(FusedElementAssignDouble, QelDoubleArray, qtStkDouble, d) \
    X(FusedElementAssignLong, QelLongArray, qtStkLong, l)
#define VELL_ELEMENT_ASSIGN(kind, Array, wanted, field)                                                 \
    VELL_OP(kind): {                                                                                    \
        auto* const element = IndexedElement<Array>(*rec, locals.data);                                 \
        if (!element || stack.Count() < 1 || stack.Peek(0).type != (wanted) || !stack.HasRoom(2)         \
            || !between_instructions::SpendRun(4))                                                      \
            VELL_AS_PLAIN();                                                                            \
        *element = stack.Peek(0).field;                                                                 \
        stack.DropTop();                                                                                \
        VELL_PAST(4);                                                                                   \
    }
        VELL_ELEMENT_ASSIGNS(VELL_ELEMENT_ASSIGN)
#undef VELL_ELEMENT_ASSIGN
#undef VELL_ELEMENT_ASSIGNS
        // a arr i PICK VAL op on a DOUBLE, a DOUBLE array and a LONG index.
        VELL_OP(FusedOperandElementDouble): {
            const double* const element = IndexedElement<QelDoubleArray>(rec[1].handle, *rec, locals.data);
            if (!element || !stack.HasRoom(3) || !between_instructions::SpendRun(6))
                VELL_AS_PLAIN();
            const double a = *static_cast<const double*>(SlotAddress(rec->a, (rec->locals & DecodedCode::kLocalA) != 0, locals.data));
            const double b = *element;
            double worked = 0.0;
            switch (rec[5].code) {
            case ecPLUS: worked = a + b; break;
            case ecMINUS: worked = a - b; break;
            case ecTIMES: worked = a * b; break;
            case ecLESS: worked = a < b ? 1.0 : 0.0; break;
            case ecGREATER: worked = a > b ? 1.0 : 0.0; break;
            case ecLESS_EQUAL: worked = a <= b ? 1.0 : 0.0; break;
            default: worked = a >= b ? 1.0 : 0.0; break;
            }
            stack.Push(worked);
            VELL_PAST(6);
        }
        // arr i PICK VAL &z = with a LONG index and z of the element's kind
        // (a CHAR's into a LONG): each kind, its array and z's number.
#define VELL_ELEMENT_MOVES(X)                                 \
    X(FusedElementMoveDouble, QelDoubleArray, double)        \
    X(FusedElementMoveLong, QelLongArray, int64_t)           \
    X(FusedElementMoveChar, QelCharArray, int64_t)
#define VELL_ELEMENT_MOVE(kind, Array, Target)                                                             \
    VELL_OP(kind): {                                                                                       \
        const auto* const element = IndexedElement<Array>(*rec, locals.data);                               \
        if (!element || !stack.HasRoom(2) || !between_instructions::SpendRun(6))                           \
            VELL_AS_PLAIN();                                                                               \
        *static_cast<Target*>(SlotAddress(rec->z, (rec->locals & DecodedCode::kLocalZ) != 0, locals.data)) = \
            static_cast<Target>(*element);                                                                 \
        VELL_PAST(6);                                                                                      \
    }
        VELL_ELEMENT_MOVES(VELL_ELEMENT_MOVE)
#undef VELL_ELEMENT_MOVE
#undef VELL_ELEMENT_MOVES
        VELL_OP(FusedElementStoreNarrow): {   // v arr i PICK =, a CHAR, INT or FLOAT array
            const QelPtr& array = rec[1].handle;
            const StackItem index = FixedValue(rec->b, rec->bDouble);
            const int16_t n = LowShort(index.type == qtStkLong ? index.l : TruncToLong(index.d));
            if (!stack.HasRoom(3) || n < 1)
                VELL_AS_PLAIN();
            const QelPtr element = NarrowElement(array.type, static_cast<QelArray*>(static_cast<ComplexObject*>(array.ptr)),
                                                 static_cast<uint32_t>(n - 1));
            if (!element.ptr || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            NarrowStore(element.type, element.ptr, FixedValue(rec->a, rec->aDouble));
            VELL_PAST(5);
        }
        VELL_OP(FusedElement): {   // arr i PICK VAL
            // An array's handle is pushed as it is by its address or its
            // fetch; PickElement declines anything else.
            const QelPtr array = HandleOf(rec[0], locals);
            StackItem index;
            QelPtr element;
            StackItem value;
            if (!stack.HasRoom(2) || !OperandValue(rec[1], locals, index)
                || !PickElement(array.type, array.ptr, index, element) || !ScalarValue(element, value)
                || !between_instructions::SpendRun(4))
                VELL_AS_PLAIN();
            stack.PushInRoom(value);
            VELL_PAST(4);
        }
        VELL_OP(FusedElementFixed): {   // arr i PICK VAL, fixed by the code
            QelPtr element;
            StackItem value;
            if (!stack.HasRoom(2) || !FixedArrayElement(rec->handle, FixedIndex(*rec), element)
                || !between_instructions::SpendRun(4))
                VELL_AS_PLAIN();
            ScalarAt(element, value);
            stack.PushInRoom(value);
            VELL_PAST(4);
        }
        VELL_OP(FusedMove): {   // a &z =
            StackItem a;
            if (!stack.HasRoom(2) || !OperandValue(rec[0], locals, a))
                VELL_AS_PLAIN();
            QelPtr dest = HandleOf(rec[1], locals);
            if (!NumberTarget(dest) || !between_instructions::SpendRun(3))
                VELL_AS_PLAIN();
            Store(dest.type, dest.ptr, a);
            VELL_PAST(3);
        }
        VELL_OP(FusedBinary):
        fused_binary: {   // a b op
            StackItem a;
            StackItem b;
            if (!stack.HasRoom(2) || !OperandValue(rec[0], locals, a) || !OperandValue(rec[1], locals, b))
                VELL_AS_PLAIN();
            // Worked out on the copies: MOD and / by 0 decline, and the plain
            // records reach the handler's report.
            if (!BinaryOperation(rec[2], a, b) || !between_instructions::SpendRun(3))
                VELL_AS_PLAIN();
            stack.PushInRoom(a);
            VELL_PAST(3);
        }
        VELL_OP(FusedBinaryTyped): {   // a b op
            const void* a = nullptr;
            const void* b = nullptr;
            if (!stack.HasRoom(2) || !SlotsOfTwo(*rec, locals.data, a, b))
                VELL_AS_PLAIN();
            const StackItem result = rec->binary(a, b);
            if (result.type == qtEmpty || !between_instructions::SpendRun(3))
                VELL_AS_PLAIN();
            stack.PushInRoom(result);
            VELL_PAST(3);
        }
        VELL_OP(FusedIntegerOpConst): {   // c op on the top number
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1))
                VELL_AS_PLAIN();
            StackItem& top = stack.Peek(0);
            // An integer constant on an integer, in line.
            if (top.type == qtStkLong && rec->plain == Op::PushLong) {
                long result = 0;
                if (!typed_kernels::IntegerOpOnLongs(rec[1].code, top.l, rec->constantAs.asLong, result)
                    || !between_instructions::SpendRun(2))
                    VELL_AS_PLAIN();
                top.l = result;
                VELL_PAST(2);
            }
            StackItem c;
            if (rec->plain == Op::PushLong) {
                c.type = qtStkLong;
                c.l = rec->l;
            } else {
                c.type = qtStkDouble;
                c.d = rec->d;
            }
            // MOD by 0 declines: the plain records reach the handler's report.
            const StackItem result = IntegerOp(rec[1].code, stack.Peek(0), c);
            if (result.type == qtEmpty || !between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            stack.Peek(0) = result;
            VELL_PAST(2);
        }
        VELL_OP(FusedAssign):
        fused_assign: {   // &z =
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1))
                VELL_AS_PLAIN();
            QelPtr dest = HandleOf(rec[0], locals);
            if (!NumberTarget(dest) || !between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            Store(dest.type, dest.ptr, stack.Peek(0));
            stack.DropTop();
            VELL_PAST(2);
        }
        // &z = into a LONG or DOUBLE the code names, of a number of its kind
        // on top, in line: each kind, the stack kind it takes, its type.
#define VELL_NAMED_ASSIGNS(X)                     \
    X(FusedAssignLong, qtStkLong, int64_t, l)   \
    X(FusedAssignDouble, qtStkDouble, double, d)
#define VELL_NAMED_ASSIGN(kind, stackKind, N, member)                                        \
    VELL_OP(kind): {                                                                       \
        if (stack.Count() < 1 || !stack.HasRoom(1)) [[unlikely]]                           \
            VELL_AS_GENERAL(fused_assign);                                                 \
        const StackItem& top = stack.Peek(0);                                              \
        if (top.type != (stackKind) || !between_instructions::SpendRun(2)) [[unlikely]]    \
            VELL_AS_GENERAL(fused_assign);                                                 \
        *static_cast<N*>(rec->handle.ptr) = top.member;                                    \
        stack.DropTop();                                                                   \
        VELL_PAST(2);                                                                      \
    }
        VELL_NAMED_ASSIGNS(VELL_NAMED_ASSIGN)
#undef VELL_NAMED_ASSIGN
#undef VELL_NAMED_ASSIGNS
        VELL_OP(FusedPickVal): {   // PICK VAL
            QelPtr element;
            StackItem value;
            if (stack.Count() < 2 || !LiveOnStack(stack.Peek(1))
                || !PickElement(stack.Peek(1).type, stack.Peek(1).p, stack.Peek(0), element)
                || !ScalarValue(element, value) || !between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            stack.DropTop();
            stack.Peek(0) = value;
            VELL_PAST(2);
        }
        // local c op and local c cmp IF on a LONG local of the call's own;
        // anything else as the general records. local c + and local c -
        // add the constant as decoded; local c * has its own record.
#define VELL_LOCAL_CONSTANTS(X) \
    X(FusedLocalConst, ecPLUS)  \
    X(FusedLocalTimesConst, ecTIMES)
#define VELL_LOCAL_CONSTANT(kind, operation)                                         \
    VELL_OP(kind): {                                                                 \
        const auto a = static_cast<uint64_t>(*locals.OwnLong(rec->index));          \
        const auto b = static_cast<uint64_t>(rec->l);                               \
        if (!stack.HasRoom(2) || !between_instructions::SpendRun(3)) [[unlikely]]   \
            VELL_AS_GENERAL(fused_binary);                                          \
        stack.Push(Wrap(typed_kernels::Apply<operation>(a, b)));                                  \
        VELL_PAST(3);                                                               \
    }
        VELL_LOCAL_CONSTANTS(VELL_LOCAL_CONSTANT)
#undef VELL_LOCAL_CONSTANT
#undef VELL_LOCAL_CONSTANTS
        // v c cmp IF on a LONG local of the call's own and on a LONG
        // variable with storage: each kind and where its LONG lies.
#define VELL_LONG_CONSTANT_BRANCHES(X)                   \
    X(FusedBranchLocalConst, locals.OwnLong(rec->index)) \
    X(FusedBranchLongConst, static_cast<const int64_t*>(rec->handle.ptr))
#define VELL_LONG_CONSTANT_BRANCH(kind, where)                                   \
    VELL_OP(kind): {                                                             \
        const int64_t* v = where;                                                \
        if (!stack.HasRoom(2) || !between_instructions::SpendRun(4)) [[unlikely]] \
            VELL_AS_GENERAL(fused_branch);                                       \
        /* Both read as doubles, as Compare reads them; two integers within a  \
           double are equal only when they are the same. */                      \
        const double a = static_cast<double>(*v);                                \
        const uint8_t outcome = a < rec->d   ? DecodedCode::kLess                \
                                : a > rec->d ? DecodedCode::kGreater             \
                                             : DecodedCode::kEqual;              \
        const bool holds = (rec->outcomes & outcome) != 0;                       \
        VELL_BRANCH_PAST(4, !holds);                                             \
    }
        VELL_LONG_CONSTANT_BRANCHES(VELL_LONG_CONSTANT_BRANCH)
#undef VELL_LONG_CONSTANT_BRANCH
#undef VELL_LONG_CONSTANT_BRANCHES
        VELL_OP(FusedAssignLocal): {   // &local =, a LONG local of the call's own
            int64_t* local = locals.OwnLong(rec->index);
            if (stack.Count() < 1 || !stack.HasRoom(1)) [[unlikely]]
                VELL_AS_GENERAL(fused_assign);
            const StackItem& top = stack.Peek(0);
            if (top.type != qtStkLong || !between_instructions::SpendRun(2)) [[unlikely]]
                VELL_AS_GENERAL(fused_assign);
            *local = top.l;
            stack.DropTop();
            VELL_PAST(2);
        }
        // The stores on LONGs with storage or constants (the constant of v c
        // op &z = as it enters, in l), and on DOUBLEs with storage or
        // constants, in line. A body of their own for each kind: sharing one
        // timed markedly worse on the array loops, for code layout alone.
#define VELL_NUMBER_STORES(X)                         \
    X(FusedAddLong, LongStore<ecPLUS>)                \
    X(FusedSubLong, LongStore<ecMINUS>)               \
    X(FusedStoreLong, LongStore<ecTIMES>)             \
    X(FusedAddLongConst, LongConstantStore<ecPLUS>)   \
    X(FusedSubLongConst, LongConstantStore<ecMINUS>)  \
    X(FusedAddDouble, DoubleStore<ecPLUS>)            \
    X(FusedSubDouble, DoubleStore<ecMINUS>)           \
    X(FusedTimesDouble, DoubleStore<ecTIMES>)
        VELL_NUMBER_STORES(VELL_STORE_RUN)
#undef VELL_NUMBER_STORES
        // The stores on FLOATs alone and on DOUBLEs with locals among them,
        // in line (RealStore).
#define VELL_REAL_STORES(X)                                            \
    X(FusedAddFloat, (RealStore<float, ecPLUS, 0>))                    \
    X(FusedSubFloat, (RealStore<float, ecMINUS, 0>))                   \
    X(FusedTimesFloat, (RealStore<float, ecTIMES, 0>))                 \
    X(FusedAddFloatAZ, (RealStore<float, ecPLUS, kLocalsAZ>))          \
    X(FusedSubFloatAZ, (RealStore<float, ecMINUS, kLocalsAZ>))         \
    X(FusedTimesFloatAZ, (RealStore<float, ecTIMES, kLocalsAZ>))       \
    X(FusedAddFloatABZ, (RealStore<float, ecPLUS, kLocalsABZ>))        \
    X(FusedSubFloatABZ, (RealStore<float, ecMINUS, kLocalsABZ>))       \
    X(FusedTimesFloatABZ, (RealStore<float, ecTIMES, kLocalsABZ>))     \
    X(FusedAddDoubleAZ, (RealStore<double, ecPLUS, kLocalsAZ>))        \
    X(FusedSubDoubleAZ, (RealStore<double, ecMINUS, kLocalsAZ>))       \
    X(FusedTimesDoubleAZ, (RealStore<double, ecTIMES, kLocalsAZ>))     \
    X(FusedAddDoubleABZ, (RealStore<double, ecPLUS, kLocalsABZ>))      \
    X(FusedSubDoubleABZ, (RealStore<double, ecMINUS, kLocalsABZ>))     \
    X(FusedTimesDoubleABZ, (RealStore<double, ecTIMES, kLocalsABZ>))
        VELL_REAL_STORES(VELL_STORE_RUN)
#undef VELL_REAL_STORES
        // The stores on CHARs and INTs with storage, in line (NarrowStore).
#define VELL_NARROW_STORES(X)                             \
    X(FusedAddChar, (NarrowStore<ecPLUS, int8_t>))        \
    X(FusedSubChar, (NarrowStore<ecMINUS, int8_t>))       \
    X(FusedTimesChar, (NarrowStore<ecTIMES, int8_t>))     \
    X(FusedAddInt, (NarrowStore<ecPLUS, int16_t>))        \
    X(FusedSubInt, (NarrowStore<ecMINUS, int16_t>))       \
    X(FusedTimesInt, (NarrowStore<ecTIMES, int16_t>))
        VELL_NARROW_STORES(VELL_STORE_RUN)
#undef VELL_NARROW_STORES
        // The stores on CHAR and INT locals of the call's own (a and z, or
        // all three), in line (NarrowLocalStore).
#define VELL_NARROW_LOCAL_STORES(X)                                      \
    X(FusedAddCharAZ, (NarrowLocalStore<ecPLUS, int8_t, kLocalsAZ>))     \
    X(FusedSubCharAZ, (NarrowLocalStore<ecMINUS, int8_t, kLocalsAZ>))    \
    X(FusedTimesCharAZ, (NarrowLocalStore<ecTIMES, int8_t, kLocalsAZ>))  \
    X(FusedAddCharABZ, (NarrowLocalStore<ecPLUS, int8_t, kLocalsABZ>))   \
    X(FusedSubCharABZ, (NarrowLocalStore<ecMINUS, int8_t, kLocalsABZ>))  \
    X(FusedTimesCharABZ, (NarrowLocalStore<ecTIMES, int8_t, kLocalsABZ>)) \
    X(FusedAddIntAZ, (NarrowLocalStore<ecPLUS, int16_t, kLocalsAZ>))     \
    X(FusedSubIntAZ, (NarrowLocalStore<ecMINUS, int16_t, kLocalsAZ>))    \
    X(FusedTimesIntAZ, (NarrowLocalStore<ecTIMES, int16_t, kLocalsAZ>))  \
    X(FusedAddIntABZ, (NarrowLocalStore<ecPLUS, int16_t, kLocalsABZ>))   \
    X(FusedSubIntABZ, (NarrowLocalStore<ecMINUS, int16_t, kLocalsABZ>))  \
    X(FusedTimesIntABZ, (NarrowLocalStore<ecTIMES, int16_t, kLocalsABZ>))
        VELL_NARROW_LOCAL_STORES(VELL_STORE_RUN)
#undef VELL_NARROW_LOCAL_STORES
#undef VELL_STORE_RUN
        // op &z = of the top two numbers into a LONG, INT, CHAR or DOUBLE
        // that is no reference, in line (StackStore): each kind and its
        // number's type.
#define VELL_STACK_STORES(X)               \
    X(FusedStackStoreLong, int64_t)       \
    X(FusedStackStoreInt, int16_t)        \
    X(FusedStackStoreChar, int8_t)        \
    X(FusedStackStoreDouble, double)
#define VELL_STACK_STORE(kind, N)                   \
    VELL_OP(kind):                                  \
        if (!StackStore<N>(*rec, locals.data, stack)) \
            VELL_AS_GENERAL(fused_arithmetic_store); \
        VELL_PAST(3);
        VELL_STACK_STORES(VELL_STACK_STORE)
#undef VELL_STACK_STORE
#undef VELL_STACK_STORES
        // The stores on LONGs with locals among them, in line
        // (LongLocalStore); a reference not bound yet sends the run to the
        // plain records.
#define VELL_LONG_LOCAL_STORES(X)                                                                  \
    X(FusedAddLongAZ, ecPLUS, DecodedCode::kLocalA | DecodedCode::kLocalZ)                         \
    X(FusedSubLongAZ, ecMINUS, DecodedCode::kLocalA | DecodedCode::kLocalZ)                        \
    X(FusedTimesLongAZ, ecTIMES, DecodedCode::kLocalA | DecodedCode::kLocalZ)                      \
    X(FusedAddLongABZ, ecPLUS, DecodedCode::kLocalA | DecodedCode::kLocalB | DecodedCode::kLocalZ)  \
    X(FusedSubLongABZ, ecMINUS, DecodedCode::kLocalA | DecodedCode::kLocalB | DecodedCode::kLocalZ) \
    X(FusedTimesLongABZ, ecTIMES, DecodedCode::kLocalA | DecodedCode::kLocalB | DecodedCode::kLocalZ)
#define VELL_LONG_LOCAL_STORE(kind, operation, marks)                                            \
    VELL_OP(kind):                                                                               \
        if (!stack.HasRoom(2) || UnboundReference(*rec, locals.data)                             \
            || !between_instructions::SpendRun(5))                                               \
            VELL_AS_PLAIN();                                                                     \
        LongLocalStore<operation, marks>(*rec, locals.data);                                     \
        VELL_PAST(5);
        VELL_LONG_LOCAL_STORES(VELL_LONG_LOCAL_STORE)
#undef VELL_LONG_LOCAL_STORE
#undef VELL_LONG_LOCAL_STORES
        VELL_OP(FusedElementStore): {   // v arr i PICK =
            StackItem v;
            StackItem index;
            QelPtr element;
            const QelPtr array = HandleOf(rec[1], locals);
            if (!stack.HasRoom(3) || !OperandValue(rec[0], locals, v) || !OperandValue(rec[2], locals, index)
                || !PickElement(array.type, array.ptr, index, element)
                || !IsScalarTarget(element.type, element.ptr) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            Store(element.type, element.ptr, v);
            VELL_PAST(5);
        }
        VELL_OP(FusedElementStoreFixed): {   // v arr i PICK =, fixed by the code
            QelPtr element;
            const QelPtr& array = rec[1].handle;
            if (!stack.HasRoom(3) || !FixedArrayElement(array, FixedValue(rec->b, rec->bDouble), element)
                || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            Store(element.type, element.ptr, FixedValue(rec->a, rec->aDouble));
            VELL_PAST(5);
        }
        VELL_OP(FusedStoreElementFixed): {   // a arr i PICK VAL op &z =, fixed by the code
            QelPtr element;
            StackItem b;
            const QelPtr& array = rec[1].handle;
            if (!stack.HasRoom(3) || !FixedArrayElement(array, FixedValue(rec->b, rec->bDouble), element)
                || !ScalarValue(element, b) || !between_instructions::SpendRun(8))
                VELL_AS_PLAIN();
            StackItem a = FixedValue(rec->a, rec->aDouble);
            Arithmetic(rec[5].code, a, b);
            Store(rec->zDouble ? qtDouble : qtLong, rec->z, a);
            VELL_PAST(8);
        }
        VELL_OP(FusedStoreElement): {   // a arr i PICK VAL op &z =
            StackItem a;
            StackItem index;
            QelPtr element;
            StackItem b;
            const QelPtr array = HandleOf(rec[1], locals);
            if (!stack.HasRoom(3) || !OperandValue(rec[0], locals, a) || !OperandValue(rec[2], locals, index)
                || !PickElement(array.type, array.ptr, index, element) || !ScalarValue(element, b))
                VELL_AS_PLAIN();
            QelPtr dest = HandleOf(rec[6], locals);
            if (!NumberTarget(dest) || !between_instructions::SpendRun(8))
                VELL_AS_PLAIN();
            Arithmetic(rec[5].code, a, b);
            Store(dest.type, dest.ptr, a);
            VELL_PAST(8);
        }
        // The runs on the stack's top number and on elements, their work
        // kept out of the loop.
        VELL_OP(FusedOperandOp): {   // b op, in line
            StackItem b;
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1)
                || !OperandValue(rec[0], locals, b))
                VELL_AS_PLAIN();
            StackItem a = stack.Peek(0);
            if (!BinaryOperation(rec[1], a, b) || !between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            stack.Peek(0) = a;
            VELL_PAST(2);
        }
        VELL_OP(FusedOperandBranch): {   // b cmp IF, b cmp BREAKIF, in line
            StackItem b;
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1)
                || !OperandValue(rec[0], locals, b) || !between_instructions::SpendRun(3))
                VELL_AS_PLAIN();
            StackItem a = stack.Peek(0);
            Compare(rec[1].code, a, b);
            stack.DropTop();
            // IF jumps on 0, BREAKIF on anything else.
            VELL_BRANCH_PAST(3, IsZero(a) == (rec->plain == Op::If));
        }
        // The runs whose work is kept out of the loop (but for MemberUpdate's
        // and PointAtFixedElement's, in line): each kind, its work and its
        // length.
#define VELL_APART_RUNS(X)                         \
    X(FusedOperandStore, OperandStore, 4)         \
    X(FusedElementAssign, ElementAssign, 4)       \
    X(FusedPointAtElement, PointAtElement, 5)     \
    X(FusedElementOp, ElementOp, 5)               \
    X(FusedComputedElement, ComputedElement, 6)   \
    X(FusedElementUpdate, ElementUpdate, 10)      \
    X(FusedComputedElementAssign, ComputedElementAssign, 6) \
    X(FusedOperandElementOp, OperandElementOp, 6)   \
    X(FusedElementCopy, (ElementCopy<false, false>), 8)      \
    X(FusedElementShift, (ElementCopy<true, false>), 10)     \
    X(FusedElementCopyFixed, (ElementCopy<false, true>), 8)  \
    X(FusedElementShiftFixed, (ElementCopy<true, true>), 10)     \
    X(FusedMemberUpdate, MemberUpdate, 5)         \
    X(FusedPointAtFixedElement, PointAtFixedElement, 5)   \
    X(FusedStoreElementRef, StoreReferencedElement, 8) \
    X(FusedOperandChain, OperandChain, 4)         \
    X(FusedElementNarrowFixed, NarrowFixedElement, 4)  \
    X(FusedElementAssignNarrowFixed, NarrowFixedElementAssign, 4)
#define VELL_APART_RUN(kind, work, span)        \
    VELL_OP(kind):                              \
        if (!work(rec, locals, stack))          \
            VELL_AS_PLAIN();                    \
        VELL_PAST(span);
        VELL_APART_RUNS(VELL_APART_RUN)
#undef VELL_APART_RUN
#undef VELL_APART_RUNS
        VELL_OP(FusedBinaryChain):
        VELL_OP(FusedChain): {   // a b op c op: FusedBinaryTyped, then c op
            const void* a = nullptr;
            const void* b = nullptr;
            StackItem c;
            if (!stack.HasRoom(2) || !SlotsOfTwo(*rec, locals.data, a, b) || !OperandValue(rec[3], locals, c))
                VELL_AS_PLAIN();
            StackItem worked = rec->binary(a, b);
            if (worked.type == qtEmpty || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            Arithmetic(rec[4].code, worked, c);
            stack.PushInRoom(worked);
            VELL_PAST(5);
        }
        // The chains on DOUBLEs, in line (FixDoubleChain): a b op c op onto
        // the stack, and b op c op on a DOUBLE on top.
        VELL_OP(FusedChainDouble): {
            if (!stack.HasRoom(2) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            const double a = DoubleSlot<DecodedCode::kLocalA>(*rec, rec->a, locals.data);
            const double b = DoubleSlot<DecodedCode::kLocalB>(*rec, rec->b, locals.data);
            const double c = DoubleSlot<DecodedCode::kLocalZ>(*rec, rec->z, locals.data);
            stack.Push(ChainOf(rec[2].code, rec[4].code, a, b, c));
            VELL_PAST(5);
        }
        VELL_OP(FusedBinaryIntegerConst): {   // a b op c iop
            const void* a = nullptr;
            const void* b = nullptr;
            if (!stack.HasRoom(2) || !SlotsOfTwo(*rec, locals.data, a, b))
                VELL_AS_PLAIN();
            StackItem worked = rec->binary(a, b);
            // MOD and / by 0 decline: the plain records reach the handler's
            // report.
            if (worked.type == qtEmpty || !IntegerOpConstant(rec + 3, worked) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            stack.PushInRoom(worked);
            VELL_PAST(5);
        }
        VELL_OP(FusedBinaryLong): {   // a b op on LONGs, in line (FixLongBinary)
            if (!stack.HasRoom(2) || !between_instructions::SpendRun(3))
                VELL_AS_PLAIN();
            stack.PushInRoom(LongBinary(rec, locals.data));
            VELL_PAST(3);
        }
        // The chain on LONGs, in line (FixLongChain).
        VELL_OP(FusedChainLong): {
            if (!stack.HasRoom(2) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            stack.Push(LongChain(rec, locals.data));
            VELL_PAST(5);
        }
        VELL_OP(FusedOperandChainDouble): {
            if (stack.Count() < 1 || stack.Peek(0).type != qtStkDouble || !stack.HasRoom(1)
                || !between_instructions::SpendRun(4))
                VELL_AS_PLAIN();
            StackItem& top = stack.Peek(0);
            const double b = DoubleSlot<DecodedCode::kLocalA>(*rec, rec->a, locals.data);
            const double c = DoubleSlot<DecodedCode::kLocalB>(*rec, rec->b, locals.data);
            top.d = ChainOf(rec[1].code, rec[3].code, top.d, b, c);
            VELL_PAST(4);
        }
        // Two integer operations with constants on a LONG, pushed or stored
        // (FixIntegerChain); MOD by 0 declines.
#define VELL_INTEGER_CHAINS(X)          \
    X(FusedIntegerChain, false, 5)      \
    X(FusedIntegerChainStore, true, 7)
#define VELL_INTEGER_CHAIN(kind, store, span)                                                          \
    VELL_OP(kind): {                                                                                   \
        long worked = 0;                                                                               \
        if (!stack.HasRoom(2) || !IntegerChain(rec, locals.data, worked)                               \
            || !between_instructions::SpendRun(span))                                                  \
            VELL_AS_PLAIN();                                                                           \
        if constexpr (store)                                                                           \
            *static_cast<int64_t*>(SlotAddress(rec->z, (rec->locals & DecodedCode::kLocalZ) != 0, locals.data)) = worked; \
        else                                                                                           \
            stack.Push(worked);                                                                        \
        VELL_PAST(span);                                                                               \
    }
        VELL_INTEGER_CHAINS(VELL_INTEGER_CHAIN)
#undef VELL_INTEGER_CHAIN
#undef VELL_INTEGER_CHAINS
        // Two to four integer steps in a row on a LONG, pushed or stored
        // (FixIntegerRun); MOD by 0 declines.
        VELL_OP(FusedIntegerRun): {
            const uint8_t span = rec->span;
            long worked = 0;
            if (!stack.HasRoom(2) || !IntegerRun(rec, locals.data, worked)
                || !between_instructions::SpendRun(span))
                VELL_AS_PLAIN();
            stack.Push(worked);
            VELL_PAST(span);
        }
        VELL_OP(FusedIntegerRunStore): {
            const uint8_t span = rec->span;
            long worked = 0;
            if (!stack.HasRoom(2) || !IntegerRun(rec, locals.data, worked)
                || !between_instructions::SpendRun(span))
                VELL_AS_PLAIN();
            *static_cast<int64_t*>(SlotAddress(rec->z, (rec->locals & DecodedCode::kLocalZ) != 0, locals.data)) = worked;
            VELL_PAST(span);
        }
        // b op &z = on an integer on top, b and z LONGs the code fixes.
        VELL_OP(FusedOperandStoreLong): {
            if (stack.Count() < 1 || stack.Peek(0).type != qtStkLong || !stack.HasRoom(1)
                || !between_instructions::SpendRun(4))
                VELL_AS_PLAIN();
            const auto a = static_cast<uint64_t>(stack.Peek(0).l);
            const auto b = static_cast<uint64_t>(EnteringLong(
                *static_cast<const int64_t*>(SlotAddress(rec->a, (rec->locals & DecodedCode::kLocalA) != 0, locals.data))));
            const ExecCode operation = rec[1].code;
            *static_cast<int64_t*>(SlotAddress(rec->z, (rec->locals & DecodedCode::kLocalZ) != 0, locals.data)) =
                Wrap(operation == ecPLUS ? a + b : operation == ecMINUS ? a - b : a * b);
            stack.DropTop();
            VELL_PAST(4);
        }
        // A call's arguments into its LONG and DOUBLE locals (FixArguments).
#define VELL_TAKE_ARGUMENTS(X) \
    X(FusedTakeOne, 1)         \
    X(FusedTakeTwo, 2)         \
    X(FusedTakeThree, 3)
#define VELL_TAKE(kind, n)                                   \
    VELL_OP(kind):                                           \
        if (!TakeArguments(std::make_integer_sequence<int, n>(), rec, locals.data, stack)) \
            VELL_AS_PLAIN();                                 \
        VELL_PAST(2 * (n));
        VELL_TAKE_ARGUMENTS(VELL_TAKE)
#undef VELL_TAKE
#undef VELL_TAKE_ARGUMENTS
        VELL_OP(FusedOperationBranch): {   // op IF, op BREAKIF
            const int jumps = OperationBranch(rec, stack);
            if (jumps < 0)
                VELL_AS_PLAIN();
            VELL_BRANCH_PAST(2, jumps != 0);
        }
        VELL_OP(FusedBinaryBranch): {   // a b op IF, a b op BREAKIF, op not a comparison
            const void* a = nullptr;
            const void* b = nullptr;
            if (!stack.HasRoom(2) || !SlotsOfTwo(*rec, locals.data, a, b))
                VELL_AS_PLAIN();
            const StackItem worked = rec->binary(a, b);
            if (worked.type == qtEmpty || !between_instructions::SpendRun(4))
                VELL_AS_PLAIN();
            const bool taken = BranchTaken(rec[3], worked);
            VELL_BRANCH_PAST(4, taken);
        }
        // arr i PICK VAL b cmp IF, ... BREAKIF: each kind, and whether the
        // code fixes its array and numbers.
#define VELL_ELEMENT_BRANCHES(X)        \
    X(FusedElementBranch, false)        \
    X(FusedElementBranchFixed, true)
#define VELL_ELEMENT_BRANCH(kind, fixed)                             \
    VELL_OP(kind): {                                                 \
        const int jumps = ElementBranch<fixed>(rec, locals, stack); \
        if (jumps < 0)                                               \
            VELL_AS_PLAIN();                                         \
        VELL_BRANCH_PAST(7, jumps != 0);                             \
    }
        VELL_ELEMENT_BRANCHES(VELL_ELEMENT_BRANCH)
#undef VELL_ELEMENT_BRANCH
#undef VELL_ELEMENT_BRANCHES
        // v c + &z = (or -), all LONG, then ENDLOOP or a jump: each kind
        // and where its v and z lie (variables with storage, or the call's
        // own locals).
#define VELL_STEP_JUMPS(X)                                                                           \
    X(FusedStepJump, static_cast<const int64_t*>(rec->a), static_cast<int64_t*>(rec->z))             \
    X(FusedStepJumpLocal, static_cast<const int64_t*>(LocalAt(rec->a, locals.data).ptr),              \
      static_cast<int64_t*>(LocalAt(rec->z, locals.data).ptr))
#define VELL_STEP_JUMP(kind, from, to)                                                 \
    VELL_OP(kind): {                                                                   \
        if (!stack.HasRoom(2) || !between_instructions::SpendRun(6))                   \
            VELL_AS_PLAIN();                                                           \
        const auto a = static_cast<uint64_t>(*(from));                                 \
        *(to) = Wrap(a + static_cast<uint64_t>(rec->l));                               \
        rec += 5;                                                                      \
        currentCode_ = rec->code;                                                      \
        if (rec->plain == Op::EndLoop) {                                               \
            /* As EndLoop's record counts. */                                          \
            long& counter = frame->Counter(static_cast<std::size_t>(rec->index));      \
            counter = static_cast<long>(static_cast<unsigned long>(counter) - 1);      \
            if (counter == 0)                                                          \
                VELL_NEXT();                                                           \
        }                                                                              \
        VELL_JUMP();                                                                   \
    }
        VELL_STEP_JUMPS(VELL_STEP_JUMP)
#undef VELL_STEP_JUMP
#undef VELL_STEP_JUMPS
        VELL_OP(FusedAddLocalConst): {   // local c + &local = (or -), LONG locals of the call's own
            if (!stack.HasRoom(2) || !between_instructions::SpendRun(5))
                VELL_AS_PLAIN();
            const auto a = static_cast<uint64_t>(*static_cast<const int64_t*>(LocalAt(rec->a, locals.data).ptr));
            *static_cast<int64_t*>(LocalAt(rec->z, locals.data).ptr) = Wrap(a + static_cast<uint64_t>(rec->l));
            VELL_PAST(5);
        }
        // Stores and moves through PTR locals of the call's own, and an
        // element of the DOUBLE or LONG array a reference local holds worked
        // into a number of its kind, their work kept out of the loop (in line
        // where the numbers are all the call's own locals).
        // Each kind, its work and its length; with a, b and z the call's own
        // locals, the kinds that know it.
#define VELL_POINTER_RUNS(X)                                                                                \
    X(FusedStorePointer, PointerStore<0>, 5)                                                                \
    X(FusedMovePointer, PointerMove<0>, 3)                                                                  \
    X(FusedStorePointerOwn, (PointerStoreInLine<DecodedCode::kLocalA | DecodedCode::kLocalB | DecodedCode::kLocalZ>), 5) \
    X(FusedMovePointerOwn, (PointerMoveInLine<DecodedCode::kLocalA | DecodedCode::kLocalZ>), 3)              \
    X(FusedStoreElementRefDouble, (StoreReferencedSame<qtDoubleArray, 0>), 8)                               \
    X(FusedStoreElementRefLong, (StoreReferencedSame<qtLongArray, 0>), 8)                                   \
    X(FusedStoreElementRefDoubleOwn, StoreReferencedOwn<qtDoubleArray>, 8)                                \
    X(FusedStoreElementRefLongOwn, StoreReferencedOwn<qtLongArray>, 8)
#define VELL_POINTER_RUN(kind, work, span) \
    VELL_OP(kind):                         \
        if (!work(rec, locals, stack))     \
            VELL_AS_PLAIN();               \
        VELL_PAST(span);
        VELL_POINTER_RUNS(VELL_POINTER_RUN)
#undef VELL_POINTER_RUN
#undef VELL_POINTER_RUNS
        VELL_OP(FusedOperandElementTyped): {   // a arr i PICK VAL op
            const void* a = nullptr;
            const void* index = nullptr;
            if (!stack.HasRoom(3) || !SlotsOfTwo(*rec, locals.data, a, index))
                VELL_AS_PLAIN();
            const void* const element = NumericElement(rec[1].handle, TypedItem(rec->bType, index));
            if (!element)
                VELL_AS_PLAIN();
            // MOD or / by 0 and ^ that reports decline: the plain records
            // reach the handler's report.
            const StackItem worked = rec->binary(a, element);
            if (worked.type == qtEmpty || !between_instructions::SpendRun(6))
                VELL_AS_PLAIN();
            stack.PushInRoom(worked);
            VELL_PAST(6);
        }
        VELL_OP(FusedLogicBranch): {   // AND IF, OR IF, AND BREAKIF, OR BREAKIF
            if (stack.Count() < 2 || !IsNumber(stack.Peek(0)) || !IsNumber(stack.Peek(1))
                || !between_instructions::SpendRun(2))
                VELL_AS_PLAIN();
            // As Logic has them: a NaN counts as nonzero. The flag, 1 or 0,
            // leaves IF when it is 0 and BREAKIF's loop when it is 1.
            const bool b = NonZero(stack.Peek(0));
            const bool a = NonZero(stack.Peek(1));
            const bool holds = rec->code == ecAND ? a && b : a || b;
            const bool jumps = holds == (rec[1].plain == Op::BreakIf);
            stack.DropTop();
            stack.DropTop();
            VELL_BRANCH_PAST(2, jumps);
        }
        VELL_OP(FusedElementChainTyped): {   // arr i PICK VAL b op c op
            const void* index = nullptr;
            const void* b = nullptr;
            void* c = nullptr;
            if (!stack.HasRoom(2) || !Slots(*rec, locals.data, index, b, c))
                VELL_AS_PLAIN();
            const void* const element = NumericElement(rec->handle, TypedItem(rec->aType, index));
            if (!element || !between_instructions::SpendRun(8))
                VELL_AS_PLAIN();
            StackItem worked = rec->binary(element, b);
            Arithmetic(rec[7].code, worked, TypedItem(rec->zType, c));
            stack.PushInRoom(worked);
            VELL_PAST(8);
        }
        VELL_OP(FusedPickBind):   // PICK &r (RELREF)
            if (!BindPicked(rec, *fct, stack))
                VELL_AS_PLAIN();
            VELL_PAST(2);
        VELL_OP(FusedMemberBranch): {   // a b cmp IF, a b cmp BREAKIF, a member among a and b
            StackItem a;
            StackItem b;
            if (!stack.HasRoom(2) || !MemberOrOperand(rec[0], locals, a) || !MemberOrOperand(rec[1], locals, b)
                || !between_instructions::SpendRun(4))
                VELL_AS_PLAIN();
            // IF jumps on the flag 0, BREAKIF on 1.
            const bool jumps = CompareHolds(rec[2].code, a, b) != (rec[3].plain == Op::If);
            VELL_BRANCH_PAST(4, jumps);
        }
        VELL_OP(FusedElementUpdateTyped): {   // arr i PICK VAL b op arr2 j PICK =
            const void* index = nullptr;
            const void* b = nullptr;
            void* targetIndex = nullptr;
            if (!stack.HasRoom(3) || !Slots(*rec, locals.data, index, b, targetIndex))
                VELL_AS_PLAIN();
            const void* const element = NumericElement(rec->handle, TypedItem(rec->aType, index));
            void* const target = NumericElement(rec[6].handle, TypedItem(rec->zType, targetIndex));
            if (!element || !target || !between_instructions::SpendRun(10))
                VELL_AS_PLAIN();
            rec->store(element, b, target);
            VELL_PAST(10);
        }
        // The stack words: DROP and DUP of a number, SWAP of any two items
        // (as the handlers do); anything else goes to the handler.
        VELL_OP(Drop):
            between_instructions::Spend();
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)))
                goto handler;
            currentCode_ = rec->code;
            stack.DropTop();
            VELL_NEXT();
        VELL_OP(Dup): {
            between_instructions::Spend();
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)) || !stack.HasRoom(1))
                goto handler;
            currentCode_ = rec->code;
            const StackItem top = stack.Peek(0);
            stack.Push(top);
            VELL_NEXT();
        }
        VELL_OP(Unary):   // CHS ABS of a number
            between_instructions::Spend();
            if (stack.Count() < 1 || !IsNumber(stack.Peek(0)))
                goto handler;
            currentCode_ = rec->code;
            Unary(rec->code, stack.Peek(0));
            VELL_NEXT();
        VELL_OP(Swap):
            between_instructions::Spend();
            if (stack.Count() < 2)
                goto handler;
            currentCode_ = rec->code;
            std::swap(stack.Peek(0), stack.Peek(1));
            VELL_NEXT();
        }
    }

finish:
    // The running call has ended. The one the loop was started for returns
    // to its Exec; one entered here goes back to its caller's record. A call
    // not recorded yet is one entered here: Exec records every call before
    // it starts a loop.
    if (decodedCalls_.TopRecorded() && open.Outermost())
        return result;
    if (!decodedCalls_.TopRecorded()) {
        // Nothing but records ran since the call: the code is as it was.
        DecodedCall& call = decodedCalls_.Top();
        if (result != 1) [[likely]] {
            fct = call.callerFct;
            decoded = call.callerCode;
            rec = call.callerRecord;
            frame = call.callerFrame;
            locals = LocalView(call.callerLocals, call.callerLocalCount);
            // CloseDecodedCall's for a call not recorded: the values from
            // its base on are the ones its entry made, pooled (the calls it
            // made have closed).
            localStack_.DropPooled(call.localsBase);
            fct->SetMarker(rec->next);
            decodedCalls_.Pop();
            ++rec;
            VELL_CHECKED();
        }
        RecordCalls();
    }
    {
        DecodedCall& call = decodedCalls_.Top();
        fct = call.callerFct;
        decoded = call.callerCode;
        rec = call.callerRecord;
        frame = call.callerFrame;
        const LocalView callerLocals(call.callerLocals, call.callerLocalCount);
        CloseDecodedCall();
        if (result != 1 && fct->GetMarker() == rec->next && fct->GetDerived().get() == decoded
            && decoded->Current()) [[likely]] {
            // The poll and the trace are as the callee's records last read
            // them: they change only through code handed on, read again
            // after it (resync).
            locals = callerLocals;
            ++rec;
            VELL_CHECKED();
        }
    }
    if (result == 1) {
        // HALT ends the callers too.
        VELL_HALTED();
    }
returned:
    // After a call from the records: resync's common case, back where the
    // call left off.
    if (fct->GetMarker() == rec->next && fct->GetDerived().get() == decoded && decoded->Current()) [[likely]] {
        locals = LocalView(fct->CurrentLocals());
        quiet = Quiet();
        ++rec;
        VELL_RESYNCED();
    }
    VELL_RESYNC();
    VELL_RESYNCED();
}
