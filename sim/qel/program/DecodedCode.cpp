#include "program/DecodedCode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "program/ExecFrame.h"
#include "values/NumberConversion.h"

namespace {

constexpr uint32_t kCodeBytes = sizeof(ExecCode);
constexpr uint32_t kHandleBytes = sizeof(QelPtr);
constexpr uint32_t kShortBytes = sizeof(short);

// Reads fixed-size operands after an instruction; refuses to read past the
// end of the code, where the byte loop would read zeros.
class OperandReader {
public:
    OperandReader(const std::vector<uint8_t>& code, uint32_t at) : code_(code), at_(at) {}

    template <class T>
    bool Read(T& value)
    {
        if (at_ + sizeof(T) > code_.size())
            return false;
        std::memcpy(&value, code_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Skip(uint32_t n)
    {
        if (at_ + n > code_.size())
            return false;
        at_ += n;
        return true;
    }
    uint32_t At() const { return at_; }

private:
    const std::vector<uint8_t>& code_;
    uint32_t at_;
};

using Op = DecodedCode::Op;

// The record kind of a keyword that has a fast path.
Op KeywordOp(ExecCode code)
{
    switch (code) {
    case ecPLUS:
    case ecMINUS:
    case ecTIMES: return Op::Arithmetic;
    case ecEQUAL:
    case ecNOT_EQUAL:
    case ecLESS:
    case ecGREATER:
    case ecGREATER_EQUAL:
    case ecLESS_EQUAL: return Op::Compare;
    case ecNOT: return Op::Not;
    case ecAND:
    case ecOR: return Op::Logic;
    case ecMOD:
    case ecBSHIFT:
    case ecBINAND:
    case ecBINIOR:
    case ecBINEOR: return Op::IntegerOp;
    case ecDIVIDE:
    case ecMIN:
    case ecMAX:
    case ecPOWER: return Op::MixedOp;
    case ecASSIGN: return Op::Assign;
    case ecPICK: return Op::Pick;
    case ecVAL: return Op::Val;
    case ecDROP: return Op::Drop;
    case ecDUP: return Op::Dup;
    case ecSWAP: return Op::Swap;
    case ecAPP: return Op::Append;
    case ecCHS:
    case ecABS: return Op::Unary;
    default: return Op::Handler;
    }
}

}  // namespace

bool DecodedCode::ChosenByEnvironment()
{
    const char* byteLoop = std::getenv("VELL_BYTE_LOOP");
    return !(byteLoop && std::strcmp(byteLoop, "1") == 0);
}

bool DecodedCode::Names(const QelPtr& handle)
{
    if (!handle.ptr)
        return true;
    if (!IsLiveHandle(handle))
        return false;
    if (std::find(named_.begin(), named_.end(), handle.owner) == named_.end()) {
        named_.push_back(handle.owner);
        Owners().NameInCode(handle.owner);
    }
    return true;
}

bool DecodedCode::Revalidate() const
{
    for (const OwnerId owner : named_)
        if (!OwnerLives(owner))
            return false;
    epoch_ = Owners().CodeEpoch();
    return true;
}

const DecodedCode* DecodedCode::Make(Fct& fct)
{
    auto made = std::make_shared<const DecodedCode>(fct.Code(), fct.Locals());
    const DecodedCode* decoded = made.get();
    fct.SetDerived(std::move(made));
    return decoded;
}

DecodedCode::DecodedCode(const std::vector<uint8_t>& code, const std::vector<LocalObject>& locals)
    : locals_(&locals)
{
    epoch_ = Owners().CodeEpoch();
    Decode(code);
    Link();
    Fuse();
    Specialise();
    locals_ = nullptr;
}

namespace {

// The typed kinds whose work is kept out of the loop: a run of them on
// reference locals has their binding checked first, by TypedReferences (the
// others check it in line).
bool IsTypedApart(DecodedCode::Op op)
{
    using Kind = DecodedCode::Op;
    return op == Kind::FusedStoreTyped || op == Kind::FusedStoreIntegerTyped || op == Kind::FusedStoreRealTyped
           || (op >= Kind::FusedStoreTypedLocalA && op <= Kind::FusedStoreTypedLocalABZ);
}

// The stores on FLOATs and DOUBLEs in line (ChooseRealStore): on reference
// locals, their binding is checked first too.
bool IsRealStore(DecodedCode::Op op)
{
    using Kind = DecodedCode::Op;
    return op >= Kind::FusedAddFloat && op <= Kind::FusedTimesDoubleABZ;
}

}  // namespace

// The plain records that know more than their instruction alone: a typed
// run kept apart on reference locals, which checks their binding first; a fetch
// of a LONG local of the call's own, a fetch of what is not a number, and a
// jump to the end of the call, which ends it at once.
void DecodedCode::Specialise()
{
    for (Record& rec : records_) {
        if (!ChooseKernel(rec)) {
            rec.op = rec.plain;
            rec.span = 1;
        }
        if (IsTypedApart(rec.op) && rec.span > 1)
            ChooseRealStore(rec);
        if (IsTypedApart(rec.op) && rec.span > 1)
            ChooseLongStore(rec);
        if (IsTypedApart(rec.op) && rec.span > 1)
            ChooseNarrowLocalStore(rec);
        if (IsTypedApart(rec.op) && rec.locals == 0 && (&rec - records_.data()) % 2 == 1) {
            rec.outcomes = static_cast<uint8_t>(rec.op);
            rec.op = Op::FusedStoreTypedTwin;
        }
        // A typed store on locals takes the kind for its locals.
        const uint8_t localMarks = rec.locals & (kLocalA | kLocalB | kLocalZ);
        if (rec.span > 1 && localMarks != 0 && IsTypedApart(rec.op))
            rec.op = static_cast<Op>(static_cast<uint8_t>(Op::FusedStoreTypedLocalA) - 1 + localMarks);
        if (rec.span > 1 && (rec.locals & (kReferenceA | kReferenceB | kReferenceZ)) != 0
            && (IsTypedApart(rec.op) || IsRealStore(rec.op))) {
            rec.outcomes = static_cast<uint8_t>(rec.op);
            rec.op = Op::TypedReferences;
        }
        if (rec.op == Op::FusedArithmeticStore)
            ChooseStackStore(rec);
        if (rec.op == Op::FusedElementMoveTyped)
            ChooseElementMove(rec);
        if (rec.op == Op::FusedComputedElement)
            ChooseComputedElement(rec);
        if (rec.op == Op::FusedElementOp || rec.op == Op::FusedElementAssign)
            ChooseElementRun(rec);
        if (rec.op == Op::FusedOperandElementTyped)
            ChooseOperandElement(rec);
        if (rec.op == Op::LocalFetch && OwnLong(rec.index))
            rec.op = Op::LocalFetchLong;
        ChooseRealFetch(rec);
        // A fetch of anything but a number pushes its handle, as ADR does.
        if (rec.op == Op::Fetch && !IsScalarType(rec.handle.type))
            rec.op = Op::Address;
        if (rec.op == Op::Jump && rec.to && rec.to->op == Op::Return)
            rec.op = Op::JumpReturn;
    }
}

// A FusedElementMoveTyped run (arr i PICK VAL &z =) whose index is a LONG
// and whose z is of its element's kind (a CHAR element's into a LONG), none
// of them a reference: the kind that moves it in line.
void DecodedCode::ChooseElementMove(Record& rec)
{
    const QelType array = rec.handle.type;
    if (rec.bType != qtLong || (rec.locals & (kReferenceA | kReferenceB | kReferenceZ)) != 0)
        return;
    if (array == qtDoubleArray && rec.zType == qtDouble)
        rec.op = Op::FusedElementMoveDouble;
    else if (array == qtLongArray && rec.zType == qtLong)
        rec.op = Op::FusedElementMoveLong;
    else if (array == qtCharArray && rec.zType == qtLong)
        rec.op = Op::FusedElementMoveChar;
}

// A FusedComputedElement run (arr i c op PICK VAL) on a DOUBLE or LONG array
// the code names, i a LONG with storage or a local of the call's own (not a
// reference), c an integer constant and op + or -: the kind that finds the
// element in line, i kept in b (kLocalB for a local), c as it enters in l,
// negated for -.
void DecodedCode::ChooseComputedElement(Record& rec) const
{
    const Record* run = &rec;
    const QelType array = rec.handle.type;
    const ExecCode operation = run[3].code;
    TypedOperand index;
    if ((rec.plain != Op::Fetch && rec.plain != Op::Address) || !rec.handle.ptr
        || (array != qtDoubleArray && array != qtLongArray) || !TypedValue(run[1], index) || index.type != qtLong
        || index.reference || run[2].plain != Op::PushLong || (operation != ecPLUS && operation != ecMINUS))
        return;
    const int64_t entering = LongThroughDouble(run[2].l);
    rec.b = index.at;
    rec.locals = index.local ? kLocalB : 0;
    rec.l = static_cast<long>(operation == ecPLUS ? entering : 0 - static_cast<uint64_t>(entering));
    rec.op = array == qtDoubleArray ? Op::FusedComputedElementDouble : Op::FusedComputedElementLong;
}

// A FusedElementOp run (arr i PICK VAL op, op + - *) or a FusedElementAssign
// run (arr i PICK =) on a DOUBLE or LONG array the code names at a LONG
// index, with storage, a constant or a local of the call's own (not a
// reference): the kind that finds the element in line, the index kept in b
// (kLocalB for a local).
void DecodedCode::ChooseElementRun(Record& rec) const
{
    const Record* run = &rec;
    const QelType array = rec.handle.type;
    const bool op = rec.op == Op::FusedElementOp;
    TypedOperand index;
    if ((rec.plain != Op::Fetch && rec.plain != Op::Address) || !rec.handle.ptr
        || (array != qtDoubleArray && array != qtLongArray) || !TypedValue(run[1], index) || index.type != qtLong
        || index.reference || (op && run[4].plain != Op::Arithmetic))
        return;
    rec.b = index.at;
    rec.locals = index.local ? kLocalB : 0;
    const bool doubles = array == qtDoubleArray;
    rec.op = op ? (doubles ? Op::FusedElementOpDouble : Op::FusedElementOpLong)
                : (doubles ? Op::FusedElementAssignDouble : Op::FusedElementAssignLong);
}

// A FusedOperandElementTyped run (a arr i PICK VAL op) with a a DOUBLE, the
// array a DOUBLE array and the index a LONG, none a reference, op + - * < >
// <= or >=: the kind that works it out in line.
void DecodedCode::ChooseOperandElement(Record& rec)
{
    const ExecCode operation = (&rec)[5].code;
    if (rec.aType != qtDouble || rec.bType != qtLong || (&rec)[1].handle.type != qtDoubleArray
        || (rec.locals & (kReferenceA | kReferenceB | kReferenceZ)) != 0
        || (operation != ecPLUS && operation != ecMINUS && operation != ecTIMES && operation != ecLESS
            && operation != ecGREATER && operation != ecLESS_EQUAL && operation != ecGREATER_EQUAL))
        return;
    rec.op = Op::FusedOperandElementDouble;
}

// A run of &local = into LONG and DOUBLE locals of the call's own from
// record i on, as a call takes its arguments: the kind that takes two or
// three at once, or a DOUBLE alone.
void DecodedCode::FixArguments(std::size_t i)
{
    constexpr std::size_t kMost = 3;
    uint8_t doubles = 0;
    uint64_t wanted = 0;   // the stack kinds, a byte each
    std::size_t n = 0;
    const void* slots[kMost] = {};
    while (n < kMost && i + 2 * n + 2 < records_.size()) {
        const Record& address = records_[i + 2 * n];
        QelType type = qtEmpty;
        if (address.plain != Op::LocalAddress || records_[i + 2 * n + 1].plain != Op::Assign
            || !OwnScalar(address.index, type) || (type != qtLong && type != qtDouble)
            || (n > 0 && !RunsAfter(i + 2 * n - 1)) || !RunsAfter(i + 2 * n))
            break;
        doubles = static_cast<uint8_t>(doubles | (type == qtDouble ? 1u << n : 0u));
        wanted |= static_cast<uint64_t>(type == qtDouble ? qtStkDouble : qtStkLong) << (8 * n);
        slots[n] = reinterpret_cast<const void*>(static_cast<uintptr_t>(address.index) * sizeof(QelPtr));
        ++n;
    }
    if (n == 0 || (n == 1 && doubles == 0))
        return;
    Record& head = records_[i];
    head.op = n == 1 ? Op::FusedTakeOne : n == 2 ? Op::FusedTakeTwo : Op::FusedTakeThree;
    head.span = static_cast<uint8_t>(2 * n);
    head.l = static_cast<long>(wanted);
    head.a = slots[0];
    head.b = slots[1];
    head.z = const_cast<void*>(slots[2]);
}

// A FusedOperandStore whose b and z are LONGs the code fixes, no
// references: the kind that works it out in line.
void DecodedCode::FixOperandStoreLong(Record& head)
{
    Record* run = &head;
    TypedOperand b;
    TypedOperand z;
    if (!TypedValue(run[0], b) || b.type != qtLong || b.reference || !TypedSlot(run[2], z) || z.type != qtLong
        || z.reference)
        return;
    KeepOperands(head, b, TypedOperand(), z);
    head.op = Op::FusedOperandStoreLong;
}

// A run of a b op c op (and &z = when store) that FusedIntegerChain (or
// FusedIntegerChainStore) takes: a and z LONGs the code fixes, b and c
// integer constants, each kept as it enters an integer operation.
bool DecodedCode::FixIntegerChain(Record& head, bool store)
{
    Record* run = &head;
    TypedOperand a;
    TypedOperand z;
    if (!TypedValue(run[0], a) || a.type != qtLong || a.reference || run[1].plain != Op::PushLong
        || run[3].plain != Op::PushLong)
        return false;
    if (store && (!TypedSlot(run[5], z) || z.type != qtLong || z.reference))
        return false;
    KeepOperands(head, a, TypedOperand(), z);
    run[1].constantAs.asLong = LongThroughDouble(run[1].l);
    run[3].constantAs.asLong = LongThroughDouble(run[3].l);
    return true;
}

// A run of a LONG and three or four integer steps in a row (a b op c op ...,
// each step a LONG and + - * MOD BSHIFT BINAND BINIOR or BINEOR), pushed or
// stored by &z = into a LONG, that FusedIntegerRun (or
// FusedIntegerRunStore) takes: every number a LONG constant, a LONG with
// storage or a LONG local of the call's own, no reference. The head keeps a
// and z as the typed records keep them, each step's record where its number
// lies (a, and kLocalA for a local). Runs of two steps, and steps on
// constants alone with operations but + - * (FusedIntegerChain and the step
// on the top), keep the records they had, which cost less.
namespace {

// The step of an integer run an operation makes (one FixIntegerRun takes).
DecodedCode::IntegerRunStep RunStepOf(ExecCode code)
{
    using Step = DecodedCode::IntegerRunStep;
    switch (code) {
    case ecPLUS: return Step::Plus;
    case ecMINUS: return Step::Minus;
    case ecTIMES: return Step::Times;
    case ecMOD: return Step::Mod;
    case ecBSHIFT: return Step::Shift;
    case ecBINAND: return Step::And;
    case ecBINIOR: return Step::Or;
    default: return Step::Xor;
    }
}

}  // namespace

bool DecodedCode::FixIntegerRun(std::size_t i)
{
    constexpr std::size_t kMostSteps = 4;
    const auto longValue = [this](const Record& r, TypedOperand& out) {
        return TypedValue(r, out) && out.type == qtLong && !out.reference;
    };
    TypedOperand a;
    if (!longValue(records_[i], a))
        return false;
    TypedOperand numbers[kMostSteps];
    std::size_t steps = 0;
    bool constantChain = true;
    while (steps < kMostSteps) {
        const std::size_t at = i + 1 + 2 * steps;
        if (at + 1 >= records_.size())
            break;
        const Op operation = records_[at + 1].plain;
        if ((operation != Op::Arithmetic && operation != Op::IntegerOp) || !RunsAfter(at - 1) || !RunsAfter(at)
            || !longValue(records_[at], numbers[steps]))
            break;
        constantChain = constantChain && records_[at].plain == Op::PushLong && operation == Op::IntegerOp;
        ++steps;
    }
    if (steps < 2 || constantChain)
        return false;
    const std::size_t after = i + 1 + 2 * steps;
    TypedOperand z;
    const bool store = after + 1 < records_.size() && RunsAfter(after - 1) && RunsAfter(after)
                       && (records_[after].plain == Op::Address || records_[after].plain == Op::LocalAddress)
                       && records_[after + 1].plain == Op::Assign && TypedSlot(records_[after], z)
                       && z.type == qtLong && !z.reference;
    // Two steps: the records of two in a row (FusedChainLong,
    // FusedBinaryIntegerConst, FusedIntegerChain) and a store cost less.
    if (steps == 2)
        return false;
    Record& head = records_[i];
    KeepOperands(head, a, TypedOperand(), store ? z : TypedOperand());
    for (std::size_t k = 0; k < steps; ++k) {
        Record& number = records_[i + 1 + 2 * k];
        number.a = numbers[k].at;
        number.locals = numbers[k].local ? kLocalA : 0;
        number.outcomes = static_cast<uint8_t>(RunStepOf(records_[i + 2 + 2 * k].code));
    }
    head.op = store ? Op::FusedIntegerRunStore : Op::FusedIntegerRun;
    head.span = static_cast<uint8_t>(1 + 2 * steps + (store ? 2 : 0));
    return true;
}

// A number of a DOUBLE chain (FixDoubleChain): a DOUBLE the run reads
// where TypedValue finds it, or an integer constant read as a DOUBLE (as
// arithmetic with a double reads it), kept in its record.
bool DecodedCode::ChainDouble(Record& r, TypedOperand& out) const
{
    if (r.plain == Op::PushLong) {
        r.constantAs.asDouble = static_cast<double>(r.l);
        out = TypedOperand();
        out.at = &r.constantAs.asDouble;
        out.type = qtDouble;
        return true;
    }
    return TypedValue(r, out) && out.type == qtDouble && !out.reference;
}

// A FusedChain whose a, b and c are DOUBLEs, or a FusedOperandChain whose b
// and c are: the kind that works them out in line (FusedChain's a and b as
// FixTyped keeps them, c in z; FusedOperandChain's b and c in a and b).
void DecodedCode::FixDoubleChain(Record& head)
{
    Record* run = &head;
    TypedOperand b;
    TypedOperand c;
    if (head.op == Op::FusedChain) {
        if (head.aType != qtDouble || head.bType != qtDouble
            || (head.locals & (kReferenceA | kReferenceB | kReferenceZ)) != 0 || !ChainDouble(run[3], c))
            return;
        head.z = const_cast<void*>(c.at);
        head.zType = c.type;
        head.locals = static_cast<uint8_t>(head.locals | (c.local ? kLocalZ : 0));
        head.op = Op::FusedChainDouble;
        return;
    }
    // The head's own constant, read as a double, lies in its record too.
    if (!ChainDouble(run[0], b) || !ChainDouble(run[2], c))
        return;
    KeepOperands(head, b, c, TypedOperand());
    head.op = Op::FusedOperandChainDouble;
}

// A typed store on FLOATs alone, on DOUBLEs with locals of the call's own
// or references among them, or on CHARs and INTs with storage or constants
// alone, a and z of one kind: the kind that works it out in line,
// where there is one for its locals (none, a and z, or all three; none for
// DOUBLEs being FusedAddDouble's).
void DecodedCode::ChooseRealStore(Record& rec)
{
    const bool floats = rec.aType == qtFloat && rec.bType == qtFloat && rec.zType == qtFloat;
    const bool doubles = rec.aType == qtDouble && rec.bType == qtDouble && rec.zType == qtDouble;
    const auto narrow = [](uint8_t type) { return type == qtChar || type == qtInt; };
    const ExecCode operation = (&rec)[2].code;
    if (operation != ecPLUS && operation != ecMINUS && operation != ecTIMES)
        return;
    if (narrow(rec.aType) && narrow(rec.bType) && rec.zType == rec.aType && rec.locals == 0) {
        // The kinds' order: CHARs, then INTs; in each, + - *.
        const int k = operation == ecPLUS ? 0 : operation == ecMINUS ? 1 : 2;
        rec.op = static_cast<Op>(static_cast<int>(Op::FusedAddChar) + (rec.aType == qtChar ? 0 : 3) + k);
        return;
    }
    if (!floats && !doubles)
        return;
    // The kinds' order: FLOATs alone, FLOATs AZ, FLOATs ABZ, DOUBLEs AZ,
    // DOUBLEs ABZ; in each, + - *.
    int set = 0;
    switch (rec.locals & (kLocalA | kLocalB | kLocalZ)) {
    case 0: set = floats ? 0 : -1; break;
    case kLocalA | kLocalZ: set = floats ? 1 : 3; break;
    case kLocalA | kLocalB | kLocalZ: set = floats ? 2 : 4; break;
    default: set = -1; break;
    }
    if (set < 0)
        return;
    const int k = operation == ecPLUS ? 0 : operation == ecMINUS ? 1 : 2;
    rec.op = static_cast<Op>(static_cast<int>(Op::FusedAddFloat) + 3 * set + k);
}

// A fetch of a FLOAT with storage, or of a DOUBLE or FLOAT local of the
// call's own, not the head of a fused run: the kind that reads it in line.
void DecodedCode::ChooseRealFetch(Record& rec) const
{
    QelType type = qtEmpty;
    if (rec.op == Op::Fetch && rec.handle.ptr && rec.handle.type == qtFloat)
        rec.op = Op::FetchFloat;
    else if (rec.op == Op::LocalFetch && OwnScalar(rec.index, type) && (type == qtDouble || type == qtFloat))
        rec.op = type == qtDouble ? Op::LocalFetchDouble : Op::LocalFetchFloat;
}

// A typed store on LONGs whose a and z are locals, of the call's own or references, and b a local too or
// not: the kind that works it out in line.
void DecodedCode::ChooseLongStore(Record& rec)
{
    const ExecCode operation = (&rec)[2].code;
    const uint8_t marks = rec.locals & (kLocalA | kLocalB | kLocalZ);
    if (rec.aType != qtLong || rec.bType != qtLong || rec.zType != qtLong
        || (marks != (kLocalA | kLocalZ) && marks != (kLocalA | kLocalB | kLocalZ))
        || (operation != ecPLUS && operation != ecMINUS && operation != ecTIMES))
        return;
    // The kinds' order: a and z locals, then all three; in each, + - *.
    const int k = operation == ecPLUS ? 0 : operation == ecMINUS ? 1 : 2;
    rec.op = static_cast<Op>(static_cast<int>(Op::FusedAddLongAZ) + (marks == (kLocalA | kLocalZ) ? 0 : 3) + k);
}

// A FusedBinaryTyped of + - * whose a and b are LONGs (a constant b read as
// the number it is, not as ConstantB keeps it), neither a reference: the
// kind that works it out in line.
void DecodedCode::FixLongBinary(Record& head)
{
    Record* run = &head;
    if ((head.locals & (kReferenceA | kReferenceB)) != 0 || head.aType != qtLong
        || (head.bType != qtLong && run[1].plain != Op::PushLong) || run[2].plain != Op::Arithmetic)
        return;
    if (run[1].plain == Op::PushLong) {
        head.b = &run[1].l;
        head.bType = qtLong;
    }
    head.op = Op::FusedBinaryLong;
}

// A FusedChain whose a, b and c are LONGs (a constant among them read as
// the number it is, not as ConstantB keeps it), none a reference: the kind
// that works them out in line (a and b as FixTyped keeps them, c in z).
void DecodedCode::FixLongChain(Record& head)
{
    Record* run = &head;
    TypedOperand c;
    if ((head.locals & (kReferenceA | kReferenceB)) != 0 || head.aType != qtLong
        || (head.bType != qtLong && run[1].plain != Op::PushLong) || !TypedValue(run[3], c) || c.type != qtLong
        || c.reference)
        return;
    if (run[1].plain == Op::PushLong) {
        head.b = &run[1].l;
        head.bType = qtLong;
    }
    head.z = const_cast<void*>(c.at);
    head.zType = c.type;
    head.locals = static_cast<uint8_t>(head.locals | (c.local ? kLocalZ : 0));
    head.op = Op::FusedChainLong;
}

// A typed store on CHAR or INT locals of the call's own, a and z of one
// kind (a and z locals, or all three), b a CHAR or an INT: the kind that
// works it out in line.
void DecodedCode::ChooseNarrowLocalStore(Record& rec)
{
    const auto narrow = [](uint8_t type) { return type == qtChar || type == qtInt; };
    const ExecCode operation = (&rec)[2].code;
    const uint8_t marks = rec.locals;
    if (!narrow(rec.aType) || !narrow(rec.bType) || rec.zType != rec.aType
        || (marks != (kLocalA | kLocalZ) && marks != (kLocalA | kLocalB | kLocalZ))
        || (operation != ecPLUS && operation != ecMINUS && operation != ecTIMES))
        return;
    // The kinds' order: CHARs AZ, CHARs ABZ, INTs AZ, INTs ABZ; in each, + - *.
    const int set = (rec.aType == qtChar ? 0 : 2) + (marks == (kLocalA | kLocalZ) ? 0 : 1);
    const int k = operation == ecPLUS ? 0 : operation == ecMINUS ? 1 : 2;
    rec.op = static_cast<Op>(static_cast<int>(Op::FusedAddCharAZ) + 3 * set + k);
}

// op &z = on the stack's top two numbers into a LONG, INT, CHAR or DOUBLE
// that is no reference (whose binding the general record checks): the kind
// that works it out in line.
void DecodedCode::ChooseStackStore(Record& rec)
{
    if ((rec.locals & kReferenceZ) != 0)
        return;
    switch (rec.zType) {
    case qtLong: rec.op = Op::FusedStackStoreLong; return;
    case qtInt: rec.op = Op::FusedStackStoreInt; return;
    case qtChar: rec.op = Op::FusedStackStoreChar; return;
    case qtDouble: rec.op = Op::FusedStackStoreDouble; return;
    default: return;
    }
}

// &z = into a LONG or DOUBLE with storage the code names (not an element's
// handle, which the general record asks after): the kind that stores in
// line.
void DecodedCode::ChooseNamedAssign(Record& rec)
{
    if (rec.plain != Op::Address || !rec.handle.ptr || IsElementsOwner(rec.handle.owner))
        return;
    if (rec.handle.type == qtLong)
        rec.op = Op::FusedAssignLong;
    else if (rec.handle.type == qtDouble)
        rec.op = Op::FusedAssignDouble;
}

// A typed record's kernel, for its numbers' kinds and its operation; false
// when there is none (the record then runs as its plain kind).
bool DecodedCode::ChooseKernel(Record& rec)
{
    namespace kernels = typed_kernels;
    const Record* run = &rec;
    switch (rec.op) {
    case Op::FusedStoreTyped:
    case Op::FusedStoreIntegerTyped:
    case Op::FusedStoreRealTyped:
        rec.store = kernels::StoreOf(rec.aType, rec.bType, rec.zType, run[2].code);
        return rec.store != nullptr;
    case Op::FusedElementStoreTyped:
        rec.store = kernels::StoreOf(rec.aType, rec.bType, kernels::ElementType(run[3].handle.type), run[2].code);
        return rec.store != nullptr;
    case Op::FusedElementMoveTyped:
        rec.move = kernels::MoveOf(kernels::ElementType(rec.handle.type), rec.zType);
        return rec.move != nullptr;
    case Op::FusedStoreElementRef:
        rec.store = kernels::StoreOf(rec.aType, kernels::ElementType(static_cast<QelType>(rec.outcomes)), rec.zType,
                                     run[5].code);
        return rec.store != nullptr;
    case Op::FusedBranchTyped:
    case Op::FusedBreakIfTyped:
    case Op::FusedBranchNotTyped:
        rec.compare = kernels::CompareOf(rec.aType, rec.bType, run[2].code);
        return rec.compare != nullptr;
    case Op::FusedBranchComputedTyped:
        rec.computedCompare = kernels::ComputedCompareOf(rec.aType, rec.bType, rec.zType, run[3].code, run[4].code);
        return rec.computedCompare != nullptr;
    case Op::FusedOperandElementTyped:
        rec.binary = kernels::BinaryOf(rec.aType, kernels::ElementType(run[1].handle.type), run[5].code);
        return rec.binary != nullptr;
    case Op::FusedElementUpdateTyped:
        rec.store = kernels::StoreOf(kernels::ElementType(rec.handle.type), rec.bType,
                                     kernels::ElementType(run[6].handle.type), run[5].code);
        return rec.store != nullptr;
    case Op::FusedElementChainTyped:
        rec.binary = kernels::BinaryOf(kernels::ElementType(rec.handle.type), rec.bType, run[5].code);
        return rec.binary != nullptr;
    case Op::FusedBinaryTyped:
    case Op::FusedBinaryBranch:
    case Op::FusedChain:
    case Op::FusedBinaryChain:
    case Op::FusedBinaryIntegerConst:
        rec.binary = kernels::BinaryOf(rec.aType, rec.bType, run[2].code);
        return rec.binary != nullptr;
    case Op::FusedIntegerOpConst:
        if (rec.plain == Op::PushLong)
            rec.constantAs.asLong = LongThroughDouble(rec.l);
        return true;
    case Op::FusedArithmeticStore:
        rec.store = kernels::StoreOf(qtLong, qtLong, rec.zType, rec.code);
        return rec.store != nullptr;
    default: return true;
    }
}

// Whether the local at an index is a LONG of the call's own.
bool DecodedCode::OwnLong(int16_t index) const
{
    QelType type = qtEmpty;
    return OwnScalar(index, type) && type == qtLong;
}

// Whether the local at an index is a CHAR, INT, LONG, FLOAT or DOUBLE of
// the call's own (not a reference), and its type.
bool DecodedCode::OwnScalar(int16_t index, QelType& type) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= locals_->size())
        return false;
    const LocalObject& local = (*locals_)[static_cast<std::size_t>(index)];
    type = local.templ.type;
    return !local.isReference && IsScalarType(type);
}

// Whether the local at an index is a PTR of the call's own (not a
// reference): the set holds its storage's handle.
bool DecodedCode::OwnPointer(int16_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= locals_->size())
        return false;
    const LocalObject& local = (*locals_)[static_cast<std::size_t>(index)];
    return !local.isReference && local.templ.type == qtPtr;
}

// Whether the local at an index is a CHAR, INT, LONG, FLOAT or DOUBLE of
// the call's own or a reference to one, its type, and which. A reference
// holds its type from the set's opening on (Fct::RefAssign binds only a
// handle of that type) and its storage once bound.
bool DecodedCode::ScalarLocal(int16_t index, QelType& type, bool& reference) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= locals_->size())
        return false;
    const LocalObject& local = (*locals_)[static_cast<std::size_t>(index)];
    type = local.templ.type;
    reference = local.isReference;
    return IsScalarType(type);
}

void DecodedCode::BindsElements() const
{
    // The kinds of the records are what the form chose to run faster, not
    // part of what it means, so a form held as const changes them here.
    for (const Record& held : records_) {
        if ((held.locals & (kReferenceA | kReferenceB | kReferenceZ)) == 0)
            continue;
        auto& rec = const_cast<Record&>(held);
        rec.op = rec.plain;
        rec.span = 1;
    }
}

bool DecodedCode::IsSlot(uint16_t position, uint16_t n) const
{
    const auto it = std::lower_bound(slots_.begin(), slots_.end(), position);
    return it != slots_.end() && *it == position && n <= kHandleBytes;
}

// One record per instruction from position 0 on, as long as each one is
// whole and the next one starts after it inside the code. The records end
// with an End record where decoding stopped: at the end of the code, or at
// an instruction left to the byte loop.
void DecodedCode::Decode(const std::vector<uint8_t>& code)
{
    startAt_.assign(code.size() + 1, -1);
    uint32_t pos = 0;
    Record elided;   // the last instruction that does nothing, elided
    while (pos + kCodeBytes <= code.size()) {
        Record rec;
        rec.pos = static_cast<uint16_t>(pos);
        std::memcpy(&rec.code, code.data() + pos, kCodeBytes);
        OperandReader in(code, pos + kCodeBytes);
        bool whole = true;
        uint32_t next = 0;   // set where the operands do not say it
        switch (rec.code) {
        case ecINLINEFETCH: {
            QelType type{};
            whole = in.Read(type);
            if (!whole)
                break;
            switch (type) {
            case qtChar: {
                char v = 0;
                whole = in.Read(v);
                rec.op = Op::PushLong;
                rec.l = static_cast<long>(static_cast<signed char>(v));
                break;
            }
            case qtInt: {
                short v = 0;
                whole = in.Read(v);
                rec.op = Op::PushLong;
                rec.l = v;
                break;
            }
            case qtLong: {
                long v = 0;
                whole = in.Read(v);
                rec.op = Op::PushLong;
                rec.l = v;
                break;
            }
            case qtFloat: {
                float v = 0;
                whole = in.Read(v);
                rec.op = Op::PushDouble;
                rec.d = static_cast<double>(v);
                break;
            }
            case qtDouble: {
                double v = 0;
                whole = in.Read(v);
                rec.op = Op::PushDouble;
                rec.d = v;
                break;
            }
            case qtCharArray:
            case qtIntArray:
            case qtLongArray:
            case qtFloatArray:
            case qtDoubleArray:
            case qtPtrArray: {
                // The constant lies in the code; its handler pushes it. The
                // length moves the read position as a signed distance.
                short length = 0;
                whole = in.Read(length);
                rec.op = Op::Handler;
                next = static_cast<uint16_t>(in.At() + length);
                break;
            }
            default:
                rec.op = Op::Handler;
                break;
            }
            break;
        }
        case ecSTK_FETCH:
        case ecADR:
            whole = in.Read(rec.handle);
            rec.op = rec.code == ecSTK_FETCH ? Op::Fetch : Op::Address;
            if (!Names(rec.handle)) {
                rec.op = Op::Handler;
                break;
            }
            // The handle lies in the code: a LONG or DOUBLE with storage
            // stays one while the code is unchanged.
            if (rec.op == Op::Fetch && rec.handle.ptr && rec.handle.type == qtLong)
                rec.op = Op::FetchLong;
            else if (rec.op == Op::Fetch && rec.handle.ptr && rec.handle.type == qtDouble)
                rec.op = Op::FetchDouble;
            break;
        case ecJUMP_EXEC:
            whole = in.Read(rec.handle);
            rec.op = Names(rec.handle) ? Op::Call : Op::Handler;
            break;
        case ecRELFETCH:
        case ecRELADDR:
            whole = in.Read(rec.index);
            rec.op = rec.code == ecRELFETCH ? Op::LocalFetch : Op::LocalAddress;
            break;
        case ecRELREF:
            whole = in.Read(rec.index);
            rec.op = Op::Bind;
            break;
        case ecRELSTRUCTADDR: {
            short member = 0;
            whole = in.Read(rec.index) && in.Read(member);
            rec.l = member;
            rec.op = Op::MemberAddress;
            break;
        }
        case ecPTRFLAG:
            whole = in.Read(rec.handle);
            if (whole)
                slots_.push_back(static_cast<uint16_t>(in.At()));
            whole = whole && in.Skip(kHandleBytes);
            rec.op = Op::PointerFetch;
            break;
        case ecRELPTR:
        case ecRELSTRUCT: {
            // The byte loop writes the value it looks up into the slot that
            // follows, for the instruction it runs as; the records read it
            // from the local.
            short member = 0;
            whole = in.Read(rec.index) && (rec.code == ecRELPTR || in.Read(member));
            rec.l = member;
            if (whole)
                slots_.push_back(static_cast<uint16_t>(in.At()));
            whole = whole && in.Skip(kHandleBytes);
            rec.op = rec.code == ecRELPTR ? Op::LocalPointer : Op::MemberFetch;
            break;
        }
        case ecIF:
        case ecELSE:
        case ecSKIP_CODE: {
            short offset = 0;
            whole = in.Read(offset);
            rec.targetPos = static_cast<uint16_t>(in.At() + offset);
            rec.op = rec.code == ecIF ? Op::If : Op::Jump;
            // LOOP opens with a jump over its exit slot, the offset BREAK
            // goes on by: data, not an instruction. Only a jump could run
            // those bytes, and none lands there but in damaged code, which
            // the byte loop then runs (no record starts there).
            // The jump leads to the instruction after the slot: it does
            // nothing.
            if (whole && rec.code == ecSKIP_CODE && offset == static_cast<short>(kShortBytes)) {
                in.Skip(kShortBytes);
                rec.op = Op::Noop;
            }
            break;
        }
        case ecBREAKIF:
        case ecBREAK: {
            // To the loop's exit slot, then on by the offset it holds: the
            // record jumps straight to where that leads.
            short offset = 0;
            whole = in.Read(offset);
            rec.op = Op::Handler;
            const auto slot = static_cast<uint16_t>(in.At() + offset);
            if (whole && slot + kShortBytes <= code.size()) {
                short exit = 0;
                std::memcpy(&exit, code.data() + slot, sizeof exit);
                rec.l = slot;
                rec.targetPos = static_cast<uint16_t>(slot + kShortBytes + exit);
                rec.op = rec.code == ecBREAK ? Op::Break : Op::BreakIf;
            }
            break;
        }
        case ecNLOOP:
        case ecENDLOOP: {
            short offset = 0;
            whole = in.Read(rec.index) && in.Read(offset);
            rec.targetPos = static_cast<uint16_t>(in.At() + offset);
            // A slot outside the frame's loops is left to the handler, which
            // ends the program.
            const bool slotOk = rec.index >= 0 && rec.index < ExecFrame::kLoopSlots;
            rec.op = !slotOk ? Op::Handler : rec.code == ecNLOOP ? Op::NLoop : Op::EndLoop;
            break;
        }
        case ecNOOP:
        case ecTHEN: rec.op = Op::Noop; break;
        case ecRETURN: rec.op = Op::Return; break;
        default:
            rec.op = rec.code < kExecCodeCount ? KeywordOp(rec.code) : Op::Bytes;
            break;
        }
        if (!whole)
            break;   // the byte loop reads a cut-off operand as zeros
        if (next == 0)
            next = in.At();
        rec.next = static_cast<uint16_t>(next);
        rec.plain = rec.op;
        startAt_[pos] = static_cast<int32_t>(records_.size());
        // An instruction that does nothing has no record: what runs there
        // is the record after it (the next one made).
        if (rec.op == Op::Noop && next > pos && next <= code.size()) {
            elided = rec;
            pos = next;
            continue;
        }
        records_.push_back(rec);
        if (next <= pos || next > code.size()) {
            pos = next;   // no next record: the byte loop goes on from there
            break;
        }
        pos = next;
    }
    // The last of those before the End record keeps its record, so that
    // the byte loop's report of the code's end names it as its own does.
    if (elided.op == Op::Noop && startAt_[elided.pos] == static_cast<int32_t>(records_.size()))
        records_.push_back(elided);
    Record end;
    end.op = Op::End;
    end.plain = Op::End;
    end.pos = static_cast<uint16_t>(pos);
    if (pos < startAt_.size() && startAt_[pos] < 0)
        startAt_[pos] = static_cast<int32_t>(records_.size());
    records_.push_back(end);
}

void DecodedCode::Link()
{
    for (Record& rec : records_) {
        if (rec.op == Op::Break || rec.op == Op::BreakIf) {
            // An exit slot inside a pointer slot changes as the pointer is
            // looked up: the handler reads it then.
            const auto slot = static_cast<uint16_t>(rec.l);
            const auto it = std::lower_bound(slots_.begin(), slots_.end(), static_cast<uint16_t>(slot > kHandleBytes ? slot - kHandleBytes + 1 : 0));
            if (it != slots_.end() && *it < slot + kShortBytes) {
                rec.op = Op::Handler;
                rec.plain = Op::Handler;
                continue;
            }
        }
        if (rec.op != Op::If && rec.op != Op::Jump && rec.op != Op::NLoop && rec.op != Op::EndLoop
            && rec.op != Op::Break && rec.op != Op::BreakIf)
            continue;
        rec.target = rec.targetPos < startAt_.size() ? startAt_[rec.targetPos] : -1;
        rec.to = rec.target < 0 ? nullptr : &records_[static_cast<std::size_t>(rec.target)];
    }
}

namespace {

// A record whose value a fused record can read without running it: a
// constant or a fetch.
bool IsOperand(Op op)
{
    return op == Op::PushLong || op == Op::PushDouble || op == Op::Fetch || op == Op::FetchLong
           || op == Op::FetchDouble || op == Op::LocalFetch || op == Op::LocalPointer || op == Op::MemberFetch;
}

// A record that pushes a handle without reading through it.
bool IsHandle(Op op) { return op == Op::Address || op == Op::LocalAddress || op == Op::MemberAddress; }
// A record that may push an array's handle: its address or its fetch.
bool IsArrayHandle(Op op)
{
    return IsHandle(op) || op == Op::Fetch || op == Op::LocalFetch || op == Op::LocalPointer || op == Op::MemberFetch;
}

bool IsConstant(Op op) { return op == Op::PushLong || op == Op::PushDouble; }
bool IsIntegerOp(Op op) { return op == Op::IntegerOp; }
bool IsArithmetic(Op op) { return op == Op::Arithmetic; }
bool IsBinary(Op op)
{
    return op == Op::Arithmetic || op == Op::Compare || op == Op::IntegerOp || op == Op::Logic || op == Op::MixedOp;
}
bool IsCompare(Op op) { return op == Op::Compare; }
bool IsAssign(Op op) { return op == Op::Assign; }
bool IsIf(Op op) { return op == Op::If; }
bool IsBreakIf(Op op) { return op == Op::BreakIf; }
bool IsIfOrBreakIf(Op op) { return op == Op::If || op == Op::BreakIf; }
bool IsNot(Op op) { return op == Op::Not; }
bool IsPick(Op op) { return op == Op::Pick; }
bool IsVal(Op op) { return op == Op::Val; }
bool IsAppend(Op op) { return op == Op::Append; }
bool IsBind(Op op) { return op == Op::Bind; }
// A two-number operation but + - *.
bool IsOtherBinary(Op op) { return IsBinary(op) && op != Op::Arithmetic; }
// ENDLOOP, or a jump that always goes (ELSE, an open loop's end).
bool IsLoopTurn(Op op) { return op == Op::EndLoop || op == Op::Jump; }

// Whether a typed slot is a CHAR, INT or LONG.
bool IntegerSlotType(uint8_t type) { return type == qtChar || type == qtInt || type == qtLong; }

// Whether a typed run reads anything but two LONGs (FixTyped): the general
// records' fast paths do two LONGs in line.
bool NotLongs(const DecodedCode::Record& head)
{
    return head.aType != qtLong || head.bType != qtLong;
}

struct Pattern {
    Op fused;
    std::array<bool (*)(Op), 10> parts;
    uint8_t span;
};

// Longest first: a record heads the first run that matches.
const Pattern kPatterns[] = {
    {Op::FusedElementUpdate,
     {IsArrayHandle, IsOperand, IsPick, IsVal, IsOperand, IsArithmetic, IsArrayHandle, IsOperand, IsPick, IsAssign},
     10},
    {Op::FusedStoreElement, {IsOperand, IsArrayHandle, IsOperand, IsPick, IsVal, IsArithmetic, IsHandle, IsAssign}, 8},
    {Op::FusedOperandElementOp, {IsOperand, IsArrayHandle, IsOperand, IsPick, IsVal, IsBinary}, 6},
    {Op::FusedStore, {IsOperand, IsOperand, IsArithmetic, IsHandle, IsAssign}, 5},
    {Op::FusedElementStore, {IsOperand, IsArrayHandle, IsOperand, IsPick, IsAssign}, 5},
    {Op::FusedElementStoreTyped, {IsOperand, IsOperand, IsArithmetic, IsArrayHandle, IsOperand, IsPick, IsAssign}, 7},
    {Op::FusedElementShift,
     {IsArrayHandle, IsOperand, IsPick, IsVal, IsArrayHandle, IsOperand, IsOperand, IsArithmetic, IsPick, IsAssign},
     10},
    {Op::FusedElementCopy, {IsArrayHandle, IsOperand, IsPick, IsVal, IsArrayHandle, IsOperand, IsPick, IsAssign}, 8},
    {Op::FusedElementChainTyped,
     {IsArrayHandle, IsOperand, IsPick, IsVal, IsOperand, IsArithmetic, IsOperand, IsArithmetic},
     8},
    {Op::FusedElementBranch, {IsArrayHandle, IsOperand, IsPick, IsVal, IsOperand, IsCompare, IsIfOrBreakIf}, 7},
    {Op::FusedBranchComputedTyped, {IsOperand, IsOperand, IsOperand, IsArithmetic, IsCompare, IsIf}, 6},
    {Op::FusedElementMoveTyped, {IsArrayHandle, IsOperand, IsPick, IsVal, IsHandle, IsAssign}, 6},
    {Op::FusedBranchNotTyped, {IsOperand, IsOperand, IsCompare, IsNot, IsIf}, 5},
    {Op::FusedBranch, {IsOperand, IsOperand, IsCompare, IsIf}, 4},
    {Op::FusedBreakIf, {IsOperand, IsOperand, IsCompare, IsBreakIf}, 4},
    {Op::FusedBinaryBranch, {IsOperand, IsOperand, IsBinary, IsIfOrBreakIf}, 4},
    {Op::FusedChain, {IsOperand, IsOperand, IsArithmetic, IsOperand, IsArithmetic}, 5},
    {Op::FusedIntegerChainStore, {IsOperand, IsConstant, IsIntegerOp, IsConstant, IsIntegerOp, IsHandle, IsAssign}, 7},
    {Op::FusedIntegerChain, {IsOperand, IsConstant, IsIntegerOp, IsConstant, IsIntegerOp}, 5},
    {Op::FusedBinaryChain, {IsOperand, IsOperand, IsOtherBinary, IsOperand, IsArithmetic}, 5},
    {Op::FusedBinaryIntegerConst, {IsOperand, IsOperand, IsBinary, IsConstant, IsIntegerOp}, 5},
    {Op::FusedComputedElement, {IsArrayHandle, IsOperand, IsOperand, IsArithmetic, IsPick, IsVal}, 6},
    {Op::FusedComputedElementAssign, {IsArrayHandle, IsOperand, IsOperand, IsArithmetic, IsPick, IsAssign}, 6},
    {Op::FusedElementOp, {IsArrayHandle, IsOperand, IsPick, IsVal, IsBinary}, 5},
    {Op::FusedElement, {IsArrayHandle, IsOperand, IsPick, IsVal}, 4},
    {Op::FusedMove, {IsOperand, IsHandle, IsAssign}, 3},
    {Op::FusedBinary, {IsOperand, IsOperand, IsBinary}, 3},
    {Op::FusedArithmeticStore, {IsArithmetic, IsHandle, IsAssign}, 3},
    {Op::FusedAssign, {IsHandle, IsAssign}, 2},
    {Op::FusedIntegerOpConst, {IsConstant, IsIntegerOp}, 2},
    {Op::FusedAppend, {IsArrayHandle, IsAppend}, 2},
    {Op::FusedPickVal, {IsPick, IsVal}, 2},
    {Op::FusedPickBind, {IsPick, IsBind}, 2},
    {Op::FusedNotIf, {IsNot, IsIf}, 2},
    {Op::FusedNotBreakIf, {IsNot, IsBreakIf}, 2},
    // On the stack's top number, where no run of named numbers took the
    // operand.
    {Op::FusedPointAtElement, {IsArrayHandle, IsOperand, IsPick, IsHandle, IsAssign}, 5},
    {Op::FusedElementAssign, {IsArrayHandle, IsOperand, IsPick, IsAssign}, 4},
    {Op::FusedOperandChain, {IsOperand, IsArithmetic, IsOperand, IsArithmetic}, 4},
    {Op::FusedOperandStore, {IsOperand, IsArithmetic, IsHandle, IsAssign}, 4},
    {Op::FusedOperandBranch, {IsOperand, IsCompare, IsIfOrBreakIf}, 3},
    {Op::FusedOperandOp, {IsOperand, IsBinary}, 2},
    {Op::FusedOperationBranch, {IsBinary, IsIfOrBreakIf}, 2},
};

}  // namespace

// Whether the record after the one at an index is the one that runs after
// it: the next instruction's, or the one after what does nothing there.
bool DecodedCode::RunsAfter(std::size_t i) const
{
    const uint16_t next = records_[i].next;
    return next < startAt_.size() && startAt_[next] == static_cast<int32_t>(i + 1);
}

namespace {

// Whether a member's read and a member's address name the same member of
// the same local.
bool SameMember(const DecodedCode::Record& read, const DecodedCode::Record& address)
{
    return read.plain == Op::MemberFetch && address.plain == Op::MemberAddress && read.index == address.index
           && read.l == address.l;
}

// Whether a record names a LONG or DOUBLE array with storage in the code.
bool NamedNumberArray(const DecodedCode::Record& r)
{
    return (r.plain == Op::Fetch || r.plain == Op::Address) && r.handle.ptr
           && (r.handle.type == qtLongArray || r.handle.type == qtDoubleArray);
}

}  // namespace

// Marks the heads of fused runs. A run lies within the decoded records
// (never across the End record) and each of its records runs after the one
// before it, so the fused record's work ends where its last record ends.
void DecodedCode::Fuse()
{
    std::size_t i = 0;
    while (i < records_.size()) {
        if (FixIntegerRun(i)) {
            i += records_[i].span;
            continue;
        }
        uint8_t step = 1;
        for (const Pattern& pattern : kPatterns) {
            if (i + pattern.span >= records_.size())
                continue;
            bool match = true;
            for (uint8_t k = 0; k < pattern.span && match; ++k)
                match = pattern.parts[k](records_[i + k].plain) && (k == 0 || RunsAfter(i + k - 1));
            if (!match)
                continue;
            // a b cmp NOT IF, a b c op cmp IF and the typed element runs
            // have records only for numbers and arrays the code fixes; else
            // their shorter runs take them.
            if ((pattern.fused == Op::FusedBranchNotTyped && !FixTyped(records_[i], false))
                || (pattern.fused == Op::FusedBranchComputedTyped && !FixTypedComputed(records_[i]))
                || (pattern.fused == Op::FusedElementStoreTyped && !FixTypedElement(records_[i], true))
                || (pattern.fused == Op::FusedElementMoveTyped && !FixTypedElement(records_[i], false))
                || (pattern.fused == Op::FusedArithmeticStore && !FixTypedTarget(records_[i]))
                || (pattern.fused == Op::FusedElementChainTyped && !FixTypedElementChain(records_[i]))
                || ((pattern.fused == Op::FusedBinaryBranch || pattern.fused == Op::FusedChain
                     || pattern.fused == Op::FusedBinaryChain || pattern.fused == Op::FusedBinaryIntegerConst)
                    && !FixTyped(records_[i], false))
                || ((pattern.fused == Op::FusedIntegerChain || pattern.fused == Op::FusedIntegerChainStore)
                    && !FixIntegerChain(records_[i], pattern.fused == Op::FusedIntegerChainStore)))
                continue;
            records_[i].op = pattern.fused;
            records_[i].span = pattern.span;
            if (pattern.fused == Op::FusedStore) {
                FixOperands(records_[i]);
                if (records_[i].op == Op::FusedStore && SameMember(records_[i], records_[i + 3]))
                    records_[i].op = Op::FusedMemberUpdate;
            } else if (pattern.fused == Op::FusedElementStore || pattern.fused == Op::FusedStoreElement) {
                FixElementOperands(records_[i]);
                if (records_[i].op == Op::FusedStoreElement)
                    FixReferencedElement(records_[i]);
            } else if (pattern.fused == Op::FusedBinary || pattern.fused == Op::FusedBranch) {
                FixLocalConstant(records_[i]);
            } else if (pattern.fused == Op::FusedElementUpdate && FixTypedElementUpdate(records_[i])) {
                records_[i].op = Op::FusedElementUpdateTyped;
            } else if (pattern.fused == Op::FusedOperandElementOp && FixTypedOperandElement(records_[i])) {
                records_[i].op = Op::FusedOperandElementTyped;
            } else if (pattern.fused == Op::FusedOperationBranch && records_[i].plain == Op::Logic) {
                records_[i].op = Op::FusedLogicBranch;
            } else if (pattern.fused == Op::FusedPointAtElement && NamedNumberArray(records_[i])
                       && records_[i + 3].plain == Op::LocalAddress && OwnPointer(records_[i + 3].index)) {
                records_[i].op = Op::FusedPointAtFixedElement;
            }
            FixArrays(records_[i]);
            // Runs on LONGs alone take the general records' fast paths, in
            // line.
            if (records_[i].op == Op::FusedBranch && FixTyped(records_[i], false) && NotLongs(records_[i])) {
                ConstantB(records_[i], false);
                records_[i].op = Op::FusedBranchTyped;
            } else if (records_[i].op == Op::FusedBreakIf && FixTyped(records_[i], false) && NotLongs(records_[i])) {
                ConstantB(records_[i], false);
                records_[i].op = Op::FusedBreakIfTyped;
            } else if ((records_[i].op == Op::FusedBranch || records_[i].op == Op::FusedBreakIf)
                       && (records_[i].plain == Op::MemberFetch || records_[i + 1].plain == Op::MemberFetch)) {
                records_[i].op = Op::FusedMemberBranch;
            } else if (records_[i].op == Op::FusedBranchNotTyped) {
                ConstantB(records_[i], false);
            } else if (records_[i].op == Op::FusedBinaryBranch || records_[i].op == Op::FusedChain
                       || records_[i].op == Op::FusedBinaryChain || records_[i].op == Op::FusedBinaryIntegerConst) {
                ConstantB(records_[i], records_[i + 2].plain == Op::IntegerOp);
            } else if (records_[i].op == Op::FusedBinary && FixTyped(records_[i], false)) {
                ConstantB(records_[i], records_[i + 2].plain == Op::IntegerOp);
                records_[i].op = Op::FusedBinaryTyped;
            } else if (pattern.fused == Op::FusedAssign && records_[i].plain == Op::LocalAddress
                       && OwnLong(records_[i].index)) {
                records_[i].op = Op::FusedAssignLocal;
            }
            if (records_[i].op == Op::FusedAssign)
                ChooseNamedAssign(records_[i]);
            // A LONG variable's step by a constant, then the loop's turn.
            if ((records_[i].op == Op::FusedAddLongConst || records_[i].op == Op::FusedSubLongConst)
                && i + 6 < records_.size() && IsLoopTurn(records_[i + 5].plain) && RunsAfter(i + 4)) {
                if (records_[i].op == Op::FusedSubLongConst)
                    records_[i].l = static_cast<long>(0 - static_cast<uint64_t>(records_[i].l));
                records_[i].op = Op::FusedStepJump;
                records_[i].span = 6;
            }
            if (records_[i].op == Op::FusedChain || records_[i].op == Op::FusedOperandChain)
                FixDoubleChain(records_[i]);
            if (records_[i].op == Op::FusedChain)
                FixLongChain(records_[i]);
            if (records_[i].op == Op::FusedBinaryTyped)
                FixLongBinary(records_[i]);
            // The constant of a b op c iop, as it enters (FusedIntegerOpConst's).
            if (records_[i].op == Op::FusedBinaryIntegerConst && records_[i + 3].plain == Op::PushLong)
                records_[i + 3].constantAs.asLong = LongThroughDouble(records_[i + 3].l);
            // A LONG local's step by a constant, alone or with the loop's
            // turn.
            if (pattern.fused == Op::FusedStore && FixLocalStep(records_[i])
                && i + 6 < records_.size() && IsLoopTurn(records_[i + 5].plain) && RunsAfter(i + 4)) {
                records_[i].op = Op::FusedStepJumpLocal;
                records_[i].span = 6;
            }
            // A store or a move through a PTR local of the call's own.
            if (records_[i].op == Op::FusedStore || records_[i].op == Op::FusedMove)
                FixPointerRun(records_[i], records_[i].op == Op::FusedStore);
            // An element of a DOUBLE or LONG array a reference local holds
            // worked into a number of its kind.
            if (records_[i].op == Op::FusedStoreElementRef)
                ChooseReferencedSame(records_[i]);
            if (pattern.fused == Op::FusedAssign)
                FixArguments(i);
            if (records_[i].op == Op::FusedOperandStore)
                FixOperandStoreLong(records_[i]);
            step = records_[i].span;
            break;
        }
        i += step;
    }
}

namespace {

// Where a record's number lies when the code fixes it: a constant in the
// record itself, a LONG or DOUBLE variable in its storage.
bool FixedNumber(const DecodedCode::Record& r, const void*& at, bool& isDouble)
{
    switch (r.plain) {
    case Op::PushLong: at = &r.l; isDouble = false; return true;
    case Op::PushDouble: at = &r.d; isDouble = true; return true;
    case Op::FetchLong: at = r.handle.ptr; isDouble = false; return true;
    case Op::FetchDouble: at = r.handle.ptr; isDouble = true; return true;
    default: return false;
    }
}

}  // namespace

// A FusedStore run whose operands and target the code fixes needs no
// look-up: the head keeps where they lie. On LONG constants and variables
// with storage (not locals) alone it takes the LONG records, in line; on
// any numbers, the typed ones.
void DecodedCode::FixOperands(Record& head)
{
    const Record& target = (&head)[3];
    const bool fixedTarget = target.plain == Op::Address && target.handle.ptr && target.handle.type == qtLong;
    const bool longs = fixedTarget && FixedNumber((&head)[0], head.a, head.aDouble)
                       && FixedNumber((&head)[1], head.b, head.bDouble) && !head.aDouble && !head.bDouble;
    if (!longs) {
        head.aDouble = head.bDouble = false;
        if (!FixTyped(head, true))
            return;
        ConstantB(head, false);
        head.op = IntegerSlotType(head.aType) && IntegerSlotType(head.bType) && IntegerSlotType(head.zType)
                      ? Op::FusedStoreIntegerTyped
                  : !IntegerSlotType(head.aType) || !IntegerSlotType(head.bType) ? Op::FusedStoreRealTyped
                                                                                  : Op::FusedStoreTyped;
        if (head.aType == qtDouble && head.bType == qtDouble && head.zType == qtDouble && head.locals == 0) {
            const ExecCode operation = (&head)[2].code;
            head.op = operation == ecPLUS    ? Op::FusedAddDouble
                      : operation == ecMINUS ? Op::FusedSubDouble
                                             : Op::FusedTimesDouble;
        }
        return;
    }
    head.z = target.handle.ptr;
    const ExecCode operation = (&head)[2].code;
    if (head.plain == Op::FetchLong && (&head)[1].plain == Op::PushLong
        && (operation == ecPLUS || operation == ecMINUS)) {
        // A fetch keeps its variable in its handle, so l is free.
        head.l = LongThroughDouble((&head)[1].l);
        head.op = operation == ecPLUS ? Op::FusedAddLongConst : Op::FusedSubLongConst;
    } else {
        head.op = operation == ecPLUS    ? Op::FusedAddLong
                  : operation == ecMINUS ? Op::FusedSubLong
                                         : Op::FusedStoreLong;
    }
}

// A FusedStore run that steps a LONG local of the call's own by an integer
// constant into a LONG local of its own (local c + &local =, or -): the
// locals' places in the set in a and z, the constant as it enters in l,
// negated for -, as FusedAddLongConst has them on variables with storage.
bool DecodedCode::FixLocalStep(Record& head)
{
    const Record& constant = (&head)[1];
    const Record& operation = (&head)[2];
    const Record& target = (&head)[3];
    if (head.plain != Op::LocalFetch || !OwnLong(head.index) || constant.plain != Op::PushLong
        || (operation.code != ecPLUS && operation.code != ecMINUS) || target.plain != Op::LocalAddress
        || !OwnLong(target.index))
        return false;
    const int64_t entering = LongThroughDouble(constant.l);
    head.l = static_cast<long>(operation.code == ecPLUS ? entering : 0 - static_cast<uint64_t>(entering));
    head.a = reinterpret_cast<const void*>(static_cast<uintptr_t>(head.index) * sizeof(QelPtr));
    head.z = reinterpret_cast<void*>(static_cast<uintptr_t>(target.index) * sizeof(QelPtr));
    head.locals = 0;
    head.op = Op::FusedAddLocalConst;
    return true;
}

// A FusedStore or FusedMove run (store: a b op &z =, else a &z =) with a
// PTR local of the call's own among its numbers, read through (RELPTR), or
// as its target, stored through (its RELADDR), the others numbers the code
// fixes: a, b and z as the typed records keep them, a PTR local's place in
// the set as a local's, and which are PTR locals marked in outcomes.
bool DecodedCode::FixPointerRun(Record& head, bool store)
{
    uint8_t pointers = 0;
    const auto pointer = [&](const Record& r, TypedOperand& out, uint8_t mark) {
        if (!OwnPointer(r.index))
            return false;
        out.at = reinterpret_cast<const void*>(static_cast<uintptr_t>(r.index) * sizeof(QelPtr));
        out.local = true;
        pointers |= mark;
        return true;
    };
    const auto value = [&](const Record& r, TypedOperand& out, uint8_t mark) {
        return r.plain == Op::LocalPointer ? pointer(r, out, mark) : TypedValue(r, out);
    };
    TypedOperand a;
    TypedOperand b;
    TypedOperand z;
    const Record& target = (&head)[store ? 3 : 1];
    if (!value((&head)[0], a, kPointerA) || (store && !value((&head)[1], b, kPointerB)))
        return false;
    const bool slot = target.plain == Op::LocalAddress && OwnPointer(target.index)
                          ? pointer(target, z, kPointerZ)
                          : (target.plain == Op::Address || target.plain == Op::LocalAddress) && TypedSlot(target, z);
    if (!slot || pointers == 0)
        return false;
    KeepOperands(head, a, b, z);
    head.outcomes = pointers;
    // a, b and z all locals of the call's own (a and z for a move) have
    // kinds of their own, which find them without asking.
    const uint8_t own = store ? kLocalA | kLocalB | kLocalZ : kLocalA | kLocalZ;
    head.op = head.locals == own ? (store ? Op::FusedStorePointerOwn : Op::FusedMovePointerOwn)
                                 : (store ? Op::FusedStorePointer : Op::FusedMovePointer);
    return true;
}

// A FusedStoreElementRef run on a DOUBLE or LONG array whose a and z are of
// the element's kind and whose index is a LONG, none of them a reference:
// the kind that works it out in line.
void DecodedCode::ChooseReferencedSame(Record& head)
{
    const auto type = static_cast<QelType>(head.outcomes);
    const uint8_t element = type == qtDoubleArray ? qtDouble : type == qtLongArray ? qtLong : qtEmpty;
    const ExecCode operation = (&head)[5].code;
    if (element == qtEmpty || head.aType != element || head.zType != element || head.bType != qtLong
        || (head.locals & (kReferenceA | kReferenceB | kReferenceZ)) != 0
        || (operation != ecPLUS && operation != ecMINUS && operation != ecTIMES))
        return;
    const bool own = head.locals == (kLocalA | kLocalB | kLocalZ);
    head.op = type == qtDoubleArray ? (own ? Op::FusedStoreElementRefDoubleOwn : Op::FusedStoreElementRefDouble)
                                    : (own ? Op::FusedStoreElementRefLongOwn : Op::FusedStoreElementRefLong);
}

// A FusedElementStore or FusedStoreElement run over a LONG or DOUBLE array
// the code names (its fetch or its address), with the value, the index and
// (for FusedStoreElement) the target fixed by the code.
void DecodedCode::FixElementOperands(Record& head)
{
    const Record& array = (&head)[1];
    const bool named = (array.plain == Op::Fetch || array.plain == Op::Address) && array.handle.ptr;
    const bool fixedArray = named && (array.handle.type == qtLongArray || array.handle.type == qtDoubleArray);
    const bool narrowArray = named && head.op == Op::FusedElementStore
                             && (array.handle.type == qtCharArray || array.handle.type == qtIntArray
                                 || array.handle.type == qtFloatArray);
    if ((!fixedArray && !narrowArray) || !FixedNumber((&head)[0], head.a, head.aDouble)
        || !FixedNumber((&head)[2], head.b, head.bDouble))
        return;
    if (narrowArray) {
        head.op = Op::FusedElementStoreNarrow;
        return;
    }
    if (head.op == Op::FusedElementStore) {
        head.op = Op::FusedElementStoreFixed;
        return;
    }
    const Record& target = (&head)[6];
    if (target.plain != Op::Address || !target.handle.ptr
        || (target.handle.type != qtLong && target.handle.type != qtDouble))
        return;
    head.z = target.handle.ptr;
    head.zDouble = target.handle.type == qtDouble;
    head.op = Op::FusedStoreElementFixed;
}

// The array record of an element run on a LONG or DOUBLE array the code
// names (its fetch or its address), at an index the code
// fixes (i, or i c op with a constant c the code fixes too): the record
// keeps where they lie (a: the index, b: the constant), so that the run
// finds its element without a look-up. False, changing nothing, for any
// other.
bool DecodedCode::FixArray(Record& array, const Record& index, const Record* constant)
{
    const void* at = nullptr;
    const void* c = nullptr;
    bool atDouble = false;
    bool cDouble = false;
    if (!NamedNumberArray(array) || !FixedNumber(index, at, atDouble)
        || (constant && !FixedNumber(*constant, c, cDouble)))
        return false;
    array.a = at;
    array.aDouble = atDouble;
    array.b = c;
    array.bDouble = cDouble;
    return true;
}

// The array records of a fused element run that FixArray fixes. A
// FusedElement so fixed takes a kind of its own; a FusedElementBranch,
// FusedElementCopy or FusedElementShift whose arrays and numbers the code
// fixes all takes its fixed kind (the head keeps the number compared, or the
// second array's index and constant, in b and z).
void DecodedCode::FixArrays(Record& head)
{
    Record* run = &head;
    const void* second = nullptr;
    bool secondDouble = false;
    switch (head.op) {
    case Op::FusedElement:
    case Op::FusedElementAssign:
        if (FixArray(head, run[1], nullptr)) {
            if (head.op == Op::FusedElement)
                head.op = Op::FusedElementFixed;
        } else if ((head.plain == Op::Fetch || head.plain == Op::Address) && head.handle.ptr
                   && IsNumericArrayType(head.handle.type) && FixedNumber(run[1], second, secondDouble)) {
            // A CHAR, INT or FLOAT array: a kind of its own, which alone
            // reads the index kept.
            head.a = second;
            head.aDouble = secondDouble;
            head.op = head.op == Op::FusedElement ? Op::FusedElementNarrowFixed : Op::FusedElementAssignNarrowFixed;
        }
        break;
    case Op::FusedElementOp:
        FixArray(head, run[1], nullptr);
        break;
    case Op::FusedComputedElement:
    case Op::FusedComputedElementAssign:
        FixArray(head, run[1], &run[2]);
        break;
    case Op::FusedOperandElementOp:
        // The head keeps where its own number lies too (a constant or a
        // LONG or DOUBLE variable), when the code fixes it.
        if (FixArray(run[1], run[2], nullptr) && FixedNumber(head, second, secondDouble)) {
            head.a = second;
            head.aDouble = secondDouble;
        }
        break;
    case Op::FusedElementUpdate:
        FixArray(head, run[1], nullptr);
        FixArray(run[6], run[7], nullptr);
        break;
    case Op::FusedElementBranch:
        if (FixArray(head, run[1], nullptr) && FixedNumber(run[4], second, secondDouble)) {
            head.b = second;
            head.bDouble = secondDouble;
            head.op = Op::FusedElementBranchFixed;
        }
        break;
    case Op::FusedElementCopy:
        if (FixArray(head, run[1], nullptr) && FixArray(run[4], run[5], nullptr))
            head.op = Op::FusedElementCopyFixed;
        break;
    case Op::FusedElementShift:
        if (FixArray(head, run[1], nullptr) && FixArray(run[4], run[5], &run[6]))
            head.op = Op::FusedElementShiftFixed;
        break;
    default: break;
    }
}

// A FusedBinary (with + - *) or FusedBranch run on a local and an integer
// constant: the head keeps the constant as the operation reads it.
void DecodedCode::FixLocalConstant(Record& head)
{
    const Record& constant = (&head)[1];
    const Record& operation = (&head)[2];
    // A LONG variable with storage compared with the constant has a kind
    // of its own.
    const bool variable = head.plain == Op::FetchLong && head.op == Op::FusedBranch;
    if ((!variable && (head.plain != Op::LocalFetch || !OwnLong(head.index))) || constant.plain != Op::PushLong)
        return;
    if (head.op == Op::FusedBranch) {
        if (operation.plain != Op::Compare)
            return;
        head.d = static_cast<double>(constant.l);
        switch (operation.code) {
        case ecEQUAL: head.outcomes = kEqual; break;
        case ecNOT_EQUAL: head.outcomes = kLess | kGreater; break;
        case ecLESS: head.outcomes = kLess; break;
        case ecGREATER: head.outcomes = kGreater; break;
        case ecGREATER_EQUAL: head.outcomes = kGreater | kEqual; break;
        default: head.outcomes = kLess | kEqual; break;
        }
        head.op = variable ? Op::FusedBranchLongConst : Op::FusedBranchLocalConst;
    } else if (operation.plain == Op::Arithmetic) {
        // local c - is local (-c) + in wrapping arithmetic.
        const int64_t entering = LongThroughDouble(constant.l);
        head.l = static_cast<long>(operation.code == ecMINUS ? 0 - static_cast<uint64_t>(entering) : static_cast<uint64_t>(entering));
        head.op = operation.code == ecTIMES ? Op::FusedLocalTimesConst : Op::FusedLocalConst;
    }
}

// Where a record's number lies and its type, for the typed records: a
// constant, a numeric variable with storage, or a numeric local of the
// call's own or reference to one (its byte offset in the call's local set in
// place of an address).
bool DecodedCode::TypedSlot(const Record& r, TypedOperand& out) const
{
    out = TypedOperand();
    switch (r.plain) {
    case Op::PushLong: out.at = &r.l; out.type = qtLong; return true;
    case Op::PushDouble: out.at = &r.d; out.type = qtDouble; return true;
    case Op::Fetch:
    case Op::FetchLong:
    case Op::FetchDouble:
    case Op::Address:
        if (!r.handle.ptr || !IsScalarType(r.handle.type))
            return false;
        out.at = r.handle.ptr;
        out.type = static_cast<uint8_t>(r.handle.type);
        return true;
    case Op::LocalFetch:
    case Op::LocalAddress: {
        QelType local_type = qtEmpty;
        if (!ScalarLocal(r.index, local_type, out.reference))
            return false;
        out.at = reinterpret_cast<const void*>(static_cast<uintptr_t>(r.index) * sizeof(QelPtr));
        out.type = static_cast<uint8_t>(local_type);
        out.local = true;
        return true;
    }
    default: return false;
    }
}

// TypedSlot for a number a run reads (a fetch or a constant, not an address).
bool DecodedCode::TypedValue(const Record& r, TypedOperand& out) const
{
    return r.plain != Op::Address && TypedSlot(r, out);
}

// Keeps a typed run's operands in its head: where each lies, its type, and
// which are locals and references (kLocalA..., kReferenceA...).
void DecodedCode::KeepOperands(Record& head, const TypedOperand& a, const TypedOperand& b, const TypedOperand& z)
{
    head.a = a.at;
    head.b = b.at;
    head.z = const_cast<void*>(z.at);
    head.aType = a.type;
    head.bType = b.type;
    head.zType = z.type;
    head.locals = static_cast<uint8_t>((a.local ? kLocalA : 0) | (b.local ? kLocalB : 0) | (z.local ? kLocalZ : 0)
                                       | (a.reference ? kReferenceA : 0) | (b.reference ? kReferenceB : 0)
                                       | (z.reference ? kReferenceZ : 0));
}

// A run of a b op &z = (withTarget) or a b cmp IF/BREAKIF whose numbers
// the code fixes, of any numeric type: the head keeps where they lie.
bool DecodedCode::FixTyped(Record& head, bool withTarget)
{
    TypedOperand a;
    TypedOperand b;
    TypedOperand z;
    const Record& target = (&head)[3];
    if (!TypedValue((&head)[0], a) || !TypedValue((&head)[1], b))
        return false;
    if (withTarget
        && (!(target.plain == Op::Address || target.plain == Op::LocalAddress) || !TypedSlot(target, z)))
        return false;
    KeepOperands(head, a, b, z);
    return true;
}

// A typed record's top operand b when it is an integer constant: read as a
// number of a's kind that holds it exactly (a FLOAT or a DOUBLE beside a
// real), or else as an INT when it fits one, it enters without the check
// against 2^53 a LONG needs, and beside a real without its conversion. The
// same number either way, and + - * of two FLOATs worked out in floats give
// what doubles rounded to a float give. integers: the record takes it as an
// integer (MOD and the bit operations).
void DecodedCode::ConstantB(Record& head, bool integers)
{
    Record& constant = (&head)[1];
    if (constant.plain != Op::PushLong)
        return;
    const long c = constant.l;
    constexpr long kFloatExact = long{1} << 24;
    constexpr long kDoubleExact = long{1} << 53;
    if (!integers && head.aType == qtFloat && c >= -kFloatExact && c <= kFloatExact) {
        constant.constantAs.asFloat = static_cast<float>(c);
        head.b = &constant.constantAs.asFloat;
        head.bType = qtFloat;
    } else if (!integers && head.aType == qtDouble && c >= -kDoubleExact && c <= kDoubleExact) {
        constant.constantAs.asDouble = static_cast<double>(c);
        head.b = &constant.constantAs.asDouble;
        head.bType = qtDouble;
    } else if (c >= std::numeric_limits<int16_t>::min() && c <= std::numeric_limits<int16_t>::max()) {
        constant.constantAs.asInt = static_cast<int16_t>(c);
        head.b = &constant.constantAs.asInt;
        head.bType = qtInt;
    }
}

// A run of op &z = whose target the code fixes: z as FixTyped keeps it.
bool DecodedCode::FixTypedTarget(Record& head)
{
    TypedOperand z;
    if (!TypedSlot((&head)[1], z))
        return false;
    KeepOperands(head, TypedOperand(), TypedOperand(), z);
    return true;
}

// A run of a b c op cmp IF whose numbers the code fixes: a and b as
// FixTyped keeps them, c in z.
bool DecodedCode::FixTypedComputed(Record& head)
{
    TypedOperand a;
    TypedOperand b;
    TypedOperand c;
    if (!TypedValue((&head)[0], a) || !TypedValue((&head)[1], b) || !TypedValue((&head)[2], c))
        return false;
    KeepOperands(head, a, b, c);
    return true;
}

// A FusedStoreElement run on the array a reference local holds, a CHAR,
// INT, LONG, FLOAT or DOUBLE array by its declaration (the local is bound
// only to an array of that type), with numbers the code fixes: the head
// keeps them as the typed runs do, and the array's type.
bool DecodedCode::FixReferencedElement(Record& head)
{
    const Record& array = (&head)[1];
    if (array.plain != Op::LocalPointer || array.index < 0 || static_cast<std::size_t>(array.index) >= locals_->size())
        return false;
    const LocalObject& local = (*locals_)[static_cast<std::size_t>(array.index)];
    const QelType type = local.templ.type;
    if (!local.isReference
        || !(type == qtCharArray || type == qtIntArray || type == qtLongArray || type == qtFloatArray
             || type == qtDoubleArray))
        return false;
    TypedOperand a;
    TypedOperand b;
    TypedOperand z;
    if (!TypedValue(head, a) || !TypedValue((&head)[2], b) || !TypedSlot((&head)[6], z))
        return false;
    KeepOperands(head, a, b, z);
    head.outcomes = static_cast<uint8_t>(type);
    head.op = Op::FusedStoreElementRef;
    return true;
}

// A run of a b op arr i PICK = or arr i PICK VAL &z = on a CHAR, INT,
// LONG, FLOAT or DOUBLE array the code names (its fetch or its address),
// with the numbers fixed by the code: a, b and the index in z, or the index
// in b and z.
bool DecodedCode::FixTypedElement(Record& head, bool store)
{
    const Record& array = store ? (&head)[3] : head;
    const bool named = (array.plain == Op::Fetch || array.plain == Op::Address) && array.handle.ptr;
    const QelType type = array.handle.type;
    if (!named || !(type == qtCharArray || type == qtIntArray || type == qtLongArray || type == qtFloatArray
                    || type == qtDoubleArray))
        return false;
    TypedOperand a;
    TypedOperand b;
    TypedOperand z;
    if (store ? !TypedValue(head, a) || !TypedValue((&head)[1], b) || !TypedValue((&head)[4], z)
              : !TypedValue((&head)[1], b) || !TypedSlot((&head)[4], z))
        return false;
    KeepOperands(head, a, b, z);
    return true;
}

// A run of a arr i PICK VAL op on a CHAR, INT, LONG, FLOAT or DOUBLE array
// the code names (its fetch or its address), with a and the index fixed by
// the code: a, and the index in b.
bool DecodedCode::FixTypedOperandElement(Record& head)
{
    const Record& array = (&head)[1];
    const bool named = (array.plain == Op::Fetch || array.plain == Op::Address) && array.handle.ptr;
    TypedOperand a;
    TypedOperand index;
    if (!named || typed_kernels::ElementType(array.handle.type) == qtEmpty || !TypedValue(head, a)
        || !TypedValue((&head)[2], index))
        return false;
    KeepOperands(head, a, index, TypedOperand());
    return true;
}

// A run of arr i PICK VAL b op c op on a CHAR, INT, LONG, FLOAT or DOUBLE
// array the code names (its fetch or its address), with the index, b and c
// fixed by the code: the index in a, b, and c in z.
bool DecodedCode::FixTypedElementChain(Record& head)
{
    const bool named = (head.plain == Op::Fetch || head.plain == Op::Address) && head.handle.ptr;
    TypedOperand index;
    TypedOperand b;
    TypedOperand c;
    if (!named || typed_kernels::ElementType(head.handle.type) == qtEmpty || !TypedValue((&head)[1], index)
        || !TypedValue((&head)[4], b) || !TypedValue((&head)[6], c))
        return false;
    KeepOperands(head, index, b, c);
    return true;
}

// A run of arr i PICK VAL b op arr2 j PICK = on CHAR, INT, LONG, FLOAT or
// DOUBLE arrays the code names (their fetches or their addresses), with i,
// b and j fixed by the code: i in a, b, and j in z.
bool DecodedCode::FixTypedElementUpdate(Record& head)
{
    const Record& target = (&head)[6];
    const auto named = [](const Record& array) {
        return (array.plain == Op::Fetch || array.plain == Op::Address) && array.handle.ptr
               && typed_kernels::ElementType(array.handle.type) != qtEmpty;
    };
    TypedOperand index;
    TypedOperand b;
    TypedOperand targetIndex;
    if (!named(head) || !named(target) || !TypedValue((&head)[1], index) || !TypedValue((&head)[4], b)
        || !TypedValue((&head)[7], targetIndex))
        return false;
    KeepOperands(head, index, b, targetIndex);
    return true;
}
