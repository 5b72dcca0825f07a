/*
 * Carries out the array keywords by popping handles, positions and counts from the operand stack,
 * working on the array, and pushing any result. Operands come off in the reverse of the order in
 * which they were written, so the sequence of pops in each function is its calling convention.
 * Positions are 1-based on the stack and 0-based in the array classes; the conversion happens
 * here, along with most range checks. Wrong operand types end in QELfatal_error, and the code
 * after such a call relies on it not returning. SUBSET also needs the running program, which takes
 * ownership of a newly made array.
 */
#include "program/ArrayKeywords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/InstructionInfo.h"
#include "program/ErrorReport.h"
#include "program/QelApp.h"
#include "io/IOPath.h"
#include "values/Owners.h"
#include "values/MakeInfo.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// Two reals closer than this are the same table point.
constexpr double kInterpolTolerance = 2.220446049250313e-16;

// Hands the handle back as well, for callers that must know the array's type or address and not
// just its object.
QelArray* PopArrayFatal(Stack& stack, QelPtr& handle)
{
    QelArray* array = stack.PopIFArray(handle);
    if (!array)
        QELfatal_error(qeArrayRequired);
    return array;
}

QelArray* PopArrayFatal(Stack& stack)
{
    QelPtr handle;
    return PopArrayFatal(stack, handle);
}

QelArray* PopNumericArrayFatal(Stack& stack)
{
    QelPtr handle;
    QelArray* array = stack.PopIFNumericArray(handle);
    if (!array)
        QELfatal_error(qeNumericArrayRequired);
    return array;
}

// Record search of a pointer array: the 1-based position of the first
// element that is, or (through the subscripts) holds, the target; 0 if none.
long Find3(QelPtrArray& array, const QelPtr& target, const std::vector<long>& subscripts)
{
    // Find answers -1 for no match, so adding 1 gives both the 1-based position and the 0 that
    // means none.
    if (subscripts.empty())
        return array.Find(target) + 1;
    // Beyond the subscripts a plain value is matched by its text, so two separate objects with
    // equal text count as the same.
    const std::string wanted = target.SValue(true);
    for (uint32_t i = 0; i < array.Ready(); ++i) {
        QelPtr reached = array.GetPtrFromSubs(i, subscripts);
        reached.Resolve();
        if (QelArray* inner = IsArray(reached)) {
            if (inner->Find(target) >= 0)
                return i + 1;
        } else if (reached.SValue(true) == wanted) {
            return i + 1;
        }
    }
    return 0;
}

// Pops a target number in the array's element form and gives the 1-based
// position of the first ready element with the same bytes; 0 if none.
long FindElementBytes(Stack& stack, QelArray& array)
{
    // The target is stored in the element's own type so that its bytes can be compared directly.
    // Comparing bytes has its own rules: 0.0 does not match -0.0, while a NaN matches one with the
    // same bits. Every branch of the switch takes exactly one item off the stack.
    union {
        int8_t c;
        int16_t i;
        int64_t l;
        float f;
        double d;
    } wanted{};
    switch (array.ElementType()) {
    case qtChar: wanted.c = LowByte(stack.PopLongInt()); break;
    case qtInt: wanted.i = LowShort(stack.PopLongInt()); break;
    case qtLong: wanted.l = stack.PopLongInt(); break;
    case qtFloat: wanted.f = ToFloat(stack.PopDouble()); break;
    case qtDouble: wanted.d = stack.PopDouble(); break;
    default:
        // STRUCT elements have no number form: nothing can match.
        stack.Drop(1);
        return 0;
    }
    const uint16_t width = array.ElementSize();
    // Only ready elements count, and the bound by Size keeps the scan inside the storage.
    const uint32_t n = std::min(array.Ready(), array.Size());
    for (uint32_t i = 0; i < n; ++i)
        if (std::memcmp(array.TheData(i), &wanted, width) == 0)
            return i + 1;
    return 0;
}

// The handle that stands on top, as it stands (pointers not followed).
QelPtr RawTop(const Stack& stack)
{
    return QelPtr(stack.NextItem(), stack.GetAddress(false));
}

long FindInPointers(Stack& stack, QelPtrArray& array)
{
    if (stack.Numeric()) {
        // A pointer array holds no numbers: nothing can match.
        stack.Drop(1);
        return 0;
    }
    // The handle is copied before the drop, because the stack item is gone afterwards. The
    // comparison is with the stored handles themselves, not with what they point to.
    const QelPtr wanted = RawTop(stack);
    stack.Drop(1);
    for (uint32_t i = 0; i < array.Ready(); ++i)
        if (array.Stored(i) == wanted)
            return i + 1;
    return 0;
}

// interpol_vect: the table index the interpolation starts from.
uint32_t interpol_vect(const std::vector<double>& xs, uint32_t n, double x)
{
    // The first two points alone decide the direction, so the table must keep to it throughout.
    // The scan then starts at the end with the largest x and walks towards smaller ones until x is
    // no longer below the point.
    const bool ascending = xs[1] > xs[0];
    uint32_t p;
    uint32_t start;
    if (ascending) {
        p = start = n - 1;
        while (x < xs[p] && p > 0)
            --p;
    } else {
        p = start = 0;
        while (x < xs[p] && p < n - 1)
            ++p;
    }
    // x lies beyond the largest table point, so step one point inwards and let the last segment be
    // extended. With xs 1, 2, 4 and x = 5, p goes from 2 to 1.
    if (p == start && std::fabs(x - xs[p]) > kInterpolTolerance)
        p = ascending ? n - 2 : 1;
    return p;
}

// Linear interpolation between point p and its neighbour q on the side of larger x. With xs 1, 2,
// 4, ys 10, 20, 40 and x = 3: p is 1, q is 2, f is 1 / 2, and the result is 20 + 20 * 0.5 = 30.
// For x = 5, f is 3 / 2 and the line runs on to 50.
double interpolate(const std::vector<double>& ys, const std::vector<double>& xs, double x)
{
    const auto ny = static_cast<uint32_t>(ys.size());
    const auto nx = static_cast<uint32_t>(xs.size());
    // No segment exists with fewer than two points: the first y is the answer, or 0 without any.
    if (ny < 2 || nx < 2)
        return ny > 0 ? ys[0] : 0.0;
    const uint32_t n = std::min(nx, ny);
    const bool ascending = xs[1] > xs[0];
    const uint32_t p = interpol_vect(xs, n, x);
    const double r = x - xs[p];
    // This exit must come before q is formed: a hit on the point with the largest x leaves p at n
    // - 1 (ascending) or 0 (descending), where q would fall outside the table.
    if (std::fabs(r) <= kInterpolTolerance)
        return ys[p];
    const uint32_t q = ascending ? p + 1 : p - 1;
    const double f = r / (xs[q] - xs[p]);
    return ys[p] + (ys[q] - ys[p]) * f;
}

}  // namespace

void ArrSetReady(QelArray* array, int16_t n)
{
    // Clamped while still signed: -3 becomes 0, whereas a direct cast to uint32_t would turn it
    // into a huge count.
    const long clamped = std::clamp<long>(n, 0, array->Size());
    array->SetReady(static_cast<uint32_t>(clamped));
}

double ArrGetDouble(QelArray* array, int16_t i)
{
    // A negative index would become a huge one in the cast, so it reads as 0.0; the upper end is
    // left to GetDouble.
    return i < 0 ? 0.0 : array->GetDouble(static_cast<uint32_t>(i));
}

uint16_t ArrElementSize(QelArray* array)
{
    return array->ElementSize();
}

void ExecSize(Stack& stack)
{
    const QelArray* array = PopArrayFatal(stack);
    stack.Push(static_cast<long>(array->Size()));
}

void ExecResize(Stack& stack)
{
    // A number on top means the array was written first; the swap brings both forms to array on
    // top, count below.
    if (stack.Numeric())
        stack.Swap(1);
    QelArray* array = PopArrayFatal(stack);
    const int16_t n = stack.PopShortInt();
    // A negative size is no size: the array stays as it is.
    if (n >= 0)
        array->Resize(static_cast<uint32_t>(n));
}

void ExecGetReady(Stack& stack)
{
    const QelPtr value = stack.PopAndResolve();
    if (const QelArray* array = IsArray(value)) {
        stack.Push(static_cast<long>(array->Ready()));
    } else if (value.type == qtIOPath && value.ptr) {
        // For a path, ready is a flag: 1 when it holds something to read. A path handle with a
        // null pointer falls through to the error.
        stack.Push(static_cast<IOPath*>(value.ptr)->IsEmpty() ? 0L : 1L);
    } else {
        QELfatal_error(qeArrayRequired);
    }
}

void ExecSetReady(Stack& stack)
{
    if (stack.Numeric())
        stack.Swap(1);
    QelArray* array = PopArrayFatal(stack);
    ArrSetReady(array, stack.PopShortInt());
}

// FIND and PFIND share this code and part ways on pointer arrays: FIND compares what the elements
// refer to, PFIND the handles. The result is a 1-based position, or 0 for none.
void array_find(Stack& stack, ExecCode code)
{
    // Subscripts stand between the array and the target; the one written
    // nearest the target comes off first and is used first.
    std::vector<long> subscripts;
    for (;;) {
        // Each swap lifts the item below the target to the top. Subscripts are taken off until a
        // non-number, the array, comes up; the target is then left on top once the array is
        // popped.
        stack.Swap(1);
        if (!stack.Numeric())
            break;
        subscripts.push_back(stack.PopShortInt() - 1L);
    }
    QelPtr handle;
    QelArray* array = PopArrayFatal(stack, handle);
    auto* pointers = handle.type == qtPtrArray ? static_cast<QelPtrArray*>(array) : nullptr;
    if (!subscripts.empty() && !pointers)
        QELfatal_error(qePointerArrayRequired);

    long result = 0;
    const QelPtr target = stack.NextNonPtrItem(false);
    if (QelArray* targetArray = IsArray(target)) {
        stack.Drop(1);
        // Order matters here: a search through subscripts, or for a non-pointer array among
        // pointers, goes to Find3. Two arrays of one type use the array overload of Find, except
        // under PFIND with pointer arrays, which looks for the target's own handle in the last
        // branch.
        if (!subscripts.empty() || (pointers && target.type != qtPtrArray))
            result = Find3(*pointers, target, subscripts);
        else if (target.type == handle.type && (target.type != qtPtrArray || code == ecFIND))
            result = array->Find(*targetArray) + 1;
        else if (!pointers)
            QELfatal_error(qePointerArrayRequired);
        else
            result = pointers->Find(target) + 1;
    } else if (pointers && code == ecFIND) {
        result = Find3(*pointers, stack.NextNonPtrItem(true), subscripts);
        // Dropped only after the search, since the handle may address the stack cell itself.
        stack.Drop(1);
    } else if (pointers) {
        result = FindInPointers(stack, *pointers);
    } else {
        result = FindElementBytes(stack, *array);
    }
    stack.Push(result);
}

void pick_fn(QelApp& app)
{
    Stack& stack = app.OperandStack();
    if (!stack.Numeric())
        stack.Swap(1);
    const int16_t n = stack.PopShortInt();
    QelPtr handle;
    QelArray* array = PopArrayFatal(stack, handle);
    const uint32_t size = array->Size();
    // The limit is the size, not the ready count, so elements that are not ready yet can be picked
    // too.
    if (n >= 1 && static_cast<uint32_t>(n) <= size) {
        stack.Push(array->GetPtr(static_cast<uint32_t>(n - 1)));
        return;
    }
    std::string module;
    const std::string name = find_name_from_address(app.OS() ? app.OS()->ActiveSys() : nullptr, handle.ptr, module);
    char details[160];
    // The name is cut to 100 characters, which leaves room in the buffer for the index and the
    // size.
    std::snprintf(details, sizeof details, "%.100s[%d], but max is %u", name.c_str(), n, size);
    QELfatal_error(qeValueOutOfRange, details);
}

void ExecSubset(QelApp& program)
{
    Stack& stack = program.OperandStack();
    long flags = 0;
    long start = 0;
    long last = 0;   // an end position, or a count with flags bit 0
    bool positionsTaken = false;
    // Tells the three written forms apart. Two numbers on top are start and end; one number above
    // the array is the flags; with no number on top, flags stay 0 and both positions lie below the
    // array.
    if (stack.Numeric()) {
        const long x = stack.PopShortInt();
        if (stack.Numeric()) {
            start = stack.PopShortInt();
            last = x;
            positionsTaken = true;
        } else {
            flags = x;
        }
    }
    QelPtr sourceHandle;
    QelArray* source = PopArrayFatal(stack, sourceHandle);
    if (!positionsTaken) {
        last = stack.PopShortInt();
        start = stack.PopShortInt();
    }
    // Start 3 and end 7 give 7 - 3 + 1 = 5 elements, copied from index 2; with flags bit 0 set,
    // the 5 is given directly.
    long count = (flags & 1) ? last : last - start + 1;
    // Positions count from 1: a start before the first element, or an end
    // before the start, selects nothing.
    if (start < 1 || count < 0)
        count = 0;

    QelPtr destHandle;
    QelArray* dest = nullptr;
    // Flags bit 1 means the caller supplies the destination, which lies below the positions and so
    // can be popped only now.
    if (flags & 2) {
        dest = stack.PopIFArray(destHandle);
        if (!dest)
            QELfatal_error(std::string("Missing dest array for SUBSET"));
    } else {
        if (sourceHandle.type == qtStructArray) {
            // A STRUCT array's elements need its definition: start from a copy.
            destHandle = sourceHandle.Clone();
            IsArray(destHandle)->Unlock();
        } else {
            destHandle = QelPtr(sourceHandle.type, nullptr).Make(MakeInfo(static_cast<uint32_t>(count)));
        }
        dest = IsArray(destHandle);
        if (!dest)
            QELfatal_error(qeOutOfMemory);
        program.AddItem(destHandle);
    }
    // With nothing selected, start may be 0 or negative, so index 0 is passed in place of start -
    // 1.
    source->Subset(*dest, static_cast<uint32_t>(count ? start - 1 : 0), static_cast<uint32_t>(count));
    stack.Push(destHandle);
}

// Unlike its neighbours, this keyword raises no error when the top is not an array; it just
// returns.
void array_shift(Stack& stack)
{
    QelPtr handle;
    QelArray* array = stack.PopIFArray(handle);
    if (!array)
        return;
    const long count = stack.PopShortInt();
    const long from = stack.PopShortInt() - 1L;
    const long to = stack.PopShortInt() - 1L;
    const long size = array->Size();
    // Only positions inside the array move anything.
    if (from < 0 || to < 0 || from >= size || to >= size)
        return;
    // Cut so that neither range passes the end: in an array of 10, moving 20 elements from
    // position 2 to position 5 has from 1 and to 4, so n is 10 - 4 = 6. A negative count moves
    // nothing.
    const long n = std::clamp<long>(count, 0, size - std::max(from, to));
    array->Move(static_cast<uint32_t>(to), static_cast<uint32_t>(from), static_cast<uint32_t>(n));
}

void array_insert(Stack& stack)
{
    QelArray* dest = PopArrayFatal(stack);
    // Positions below 1 are taken as 1, so they insert at the front.
    const long position = std::max<long>(stack.PopShortInt(), 1);
    QelArray* source = PopArrayFatal(stack);
    dest->Insert(static_cast<uint32_t>(position - 1), *source);
}

void array_delete(Stack& stack)
{
    QelArray* array = PopArrayFatal(stack);
    // Both numbers are popped before either is tested, so the stack is left the same when nothing
    // is deleted.
    const long count = stack.PopShortInt();
    const long position = stack.PopShortInt();
    if (position < 1 || count <= 0)
        return;
    array->Delete(static_cast<uint32_t>(position - 1), static_cast<uint32_t>(count));
}

void array_compare(Stack& stack)
{
    const QelArray* b = PopArrayFatal(stack);
    const QelArray* a = PopArrayFatal(stack);
    stack.Push(a->Compare(*b) ? 1L : 0L);
}

// Never touches the stack, so the caller can still take the general path after false. The type
// test comes first because the later cast to QelCharArray relies on it.
bool AppendNumber(const StackItem& top, const StackItem& value)
{
    const QelPtr direct = Stack::HandleOf(top);
    if (!IsNumericArrayType(top.type) || (value.type != qtStkLong && value.type != qtStkDouble) || !top.p ||
        !IsLiveHandle(direct))
        return false;
    QelArray* array = IsArray(direct);
    if (value.type == qtStkLong && top.type == qtCharArray)
        static_cast<QelCharArray*>(array)->AppendLong(value.l);
    else if (value.type == qtStkLong)
        array->AppendLong(value.l);
    else
        array->AppendDouble(value.d);
    return true;
}

void array_append(Stack& stack)
{
    // The usual form first; a freed array, and every other form, takes the
    // general path and its errors.
    if (stack.Count() >= 2 && AppendNumber(stack.Peek(0), stack.Peek(1))) {
        stack.DropTop();
        stack.DropTop();
        return;
    }
    QelPtr handle;
    QelArray* array = PopArrayFatal(stack, handle);
    // Asked after the array is popped, so it describes the item to append. A number meant for a
    // pointer array is dropped without an error.
    const bool number = stack.Numeric();
    // A pointer array would keep the address of a stack cell that is about
    // to be popped: a number is not appended to it.
    if (!(number && handle.type == qtPtrArray))
        array->AppendPtr(stack.NextNonPtrItem(true));
    stack.Drop(1);
}

void array_lock(Stack& stack)
{
    QelArray* array = PopArrayFatal(stack);
    if (stack.PopDouble() != 0.0)
        array->Lock();
    else
        array->Unlock();
}

void array_maxi(Stack& stack)
{
    const QelArray* array = PopNumericArrayFatal(stack);
    uint32_t index = 0;
    // An array without a maximum gives -1, not the 0 that FIND uses for no match.
    stack.Push(array->MaxIndex(index) ? static_cast<long>(index) + 1 : -1L);
}

void array_mini(Stack& stack)
{
    const QelArray* array = PopNumericArrayFatal(stack);
    uint32_t index = 0;
    stack.Push(array->MinIndex(index) ? static_cast<long>(index) + 1 : -1L);
}

double math_interpol(Stack& stack)
{
    const double x = stack.PopDouble();
    std::vector<double> xs;
    std::vector<double> ys;
    if (!stack.Pop_MakeDoubleVector(xs) || !stack.Pop_MakeDoubleVector(ys))
        QELfatal_error(qeNumericArrayRequired);
    return interpolate(ys, xs, x);
}
