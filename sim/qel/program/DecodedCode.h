#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/ExecCode.h"
#include "compiler/Fct.h"
#include "program/TypedKernels.h"
#include "values/QelPtr.h"

// The decoded form of a function's code, which the interpreter runs instead
// of reading the byte stream instruction by instruction: one fixed-size
// record per instruction, in code order, with its operands read and its jump
// targets resolved to records. It is made at a function's first call, kept
// beside the stream (Fct::SetDerived) and dropped by any change to the code.
//
// The byte loop stays the reference: a record the decoder does not know
// runs as one instruction of the byte loop (Op::Bytes), and a fast record
// that meets anything but its common case calls the instruction's own
// handler. Where the code is damaged (an operand cut off by the end, a jump
// into the middle of an instruction) the decoder stops or leaves the jump
// to the byte loop, which then runs the rest of the call.
//
// Pointer operands are resolved afresh at every execution, as in the byte
// loop, but their slots in the stream are not rewritten.
class DecodedCode final : public Fct::Derived {
public:
    enum class Op : uint8_t {
        Bytes,         // one instruction of the byte loop
        Handler,       // the instruction's handler, operands read from the stream
        End,           // the read position left the code: the byte loop reports it
        PushLong,      // INLINEFETCH of a CHAR, INT or LONG
        PushDouble,    // INLINEFETCH of a FLOAT or DOUBLE
        Fetch,         // STK_FETCH: the handle's value
        Address,       // ADR: the handle
        LocalFetch,    // RELFETCH: the local's value
        LocalAddress,  // RELADDR: the local's handle
        PointerFetch,  // PTRFLAG: the pointer's value, looked up now (run as
                       // the instruction its value chooses: a fetch, an
                       // address, a call, nothing)
        Noop,          // NOOP, THEN
        If,
        Jump,          // ELSE, SKIP_CODE
        NLoop,
        EndLoop,
        Return,
        Arithmetic,    // + - *
        Compare,       // == != < > >= <=
        Assign,        // =
        Pick,
        Val,
        Call,          // JUMP_EXEC: a call of the function the handle names
        Drop,          // DROP
        Dup,           // DUP
        Swap,          // SWAP
        // Fused records: the first record of a run of plain records the
        // compiler emits often, done at once in their common case. The run's
        // records stay in place behind it (jumps may land on them); when
        // the common case does not hold, the first record runs as its plain
        // kind and the others follow one by one.
        FusedStore,    // a b op &z =   (a, b: pushes, fetches; op: + - *)
        FusedBranch,   // a b cmp IF
        FusedElement,  // arr i PICK VAL (arr: its fetch or its address)
        FusedMove,     // a &z =
        FusedBinary,   // a b op        (op: + - * or a comparison)
        FusedAssign,   // &z =
        FusedPickVal,  // PICK VAL
        // Kinds the decoder chooses where it knows an operand's type from
        // the code itself (a constant, a global LONG or DOUBLE with storage).
        FetchLong,        // STK_FETCH of a LONG with storage
        FetchDouble,      // STK_FETCH of a DOUBLE with storage
        FusedStoreLong,   // a b * &z =, all three LONG (fields a, b, z)
        FusedElementStore,  // v arr i PICK =
        FusedStoreElement,  // a arr i PICK VAL op &z =
        FusedAddLong,       // a b + &z =, all three LONG
        FusedSubLong,       // a b - &z =, all three LONG
        // FusedElementStore and FusedStoreElement with their numbers fixed
        // by the code (fields a, b: the value and the index; z) and the
        // array a LONG or DOUBLE array named in the code.
        FusedElementStoreFixed,
        FusedStoreElementFixed,
        // FusedBinary and FusedBranch on a LONG local of the call's own and
        // an integer constant (local c + and local c -, local c cmp IF): the
        // constant as it enters (l: through a double, negated for -; d: as
        // the comparison reads it) and the outcomes that hold the comparison.
        FusedLocalConst,
        FusedBranchLocalConst,
        // FusedAssign into a LONG local of the call's own (&local =, as a
        // call takes its arguments).
        FusedAssignLocal,
        // FusedAddLong and FusedSubLong with a LONG variable and an integer
        // constant (v c + &z =): l holds the constant as it enters.
        FusedAddLongConst,
        FusedSubLongConst,
        // LocalFetch of a LONG local of the call's own (not the head of a
        // fused run).
        LocalFetchLong,
        // THEN RETURN, the end of a function whose last words are a
        // conditional.
        FusedNoopReturn,
        // ELSE or SKIP_CODE to a RETURN or to THEN RETURN: the call ends
        // there (l: the instructions that makes, the jump's included).
        JumpReturn,
        // FusedLocalConst for local c *.
        FusedLocalTimesConst,
        // BREAK and BREAKIF: the target is where the loop's exit slot leads
        // (l: the slot's position).
        Break,
        BreakIf,
        Not,              // NOT
        FusedBreakIf,     // a b cmp BREAKIF
        FusedNotIf,       // NOT IF
        FusedNotBreakIf,  // NOT BREAKIF
        // MOD BSHIFT BINAND BINIOR BINEOR: the integer operations.
        IntegerOp,
        // FusedStore, FusedBranch and FusedBreakIf whose numbers the code
        // fixes, of any numeric type: constants, variables with storage and
        // the call's own locals and references (a, b, z with their types; a
        // local's index in place of its address, marked in locals).
        FusedStoreTyped,
        FusedBranchTyped,
        FusedBreakIfTyped,
        // FusedElementStoreFixed into a CHAR, INT or FLOAT array.
        FusedElementStoreNarrow,
        // FusedStoreTyped with a, b and z all CHAR, INT or LONG and the
        // operation + - or *: in wrapping integers throughout.
        FusedStoreIntegerTyped,
        Logic,            // AND OR
        // FusedStoreTyped with a or b a FLOAT or DOUBLE: in doubles, the
        // result stored as = stores a real.
        FusedStoreRealTyped,
        // a b cmp NOT IF whose numbers the code fixes, of any numeric type
        // (a, b as FusedBranchTyped has them).
        FusedBranchNotTyped,
        // a b c op cmp IF whose numbers the code fixes, of any numeric type:
        // a compared with b op c (c in z, its type in zType, kLocalZ).
        FusedBranchComputedTyped,
        // a b op arr i PICK = and arr i PICK VAL &z = on a CHAR, INT, LONG,
        // FLOAT or DOUBLE array the code names, numbers the code fixes (a
        // and b as FusedStoreTyped has them, the index in z; the index in b
        // and z).
        FusedElementStoreTyped,
        FusedElementMoveTyped,
        // A typed store record kept out of the loop, on reference locals:
        // runs as its typed kind (kept in outcomes) once each reference is
        // bound, else as its plain kind.
        TypedReferences,
        // FusedBinary whose numbers the code fixes, of any numeric type (a,
        // b as FusedBranchTyped has them), with any operation.
        FusedBinaryTyped,
        // c op on the stack's top number, c a constant and op MOD BSHIFT
        // BINAND BINIOR BINEOR.
        FusedIntegerOpConst,
        // APP: a number below a numeric array's own handle appended in
        // place; any other form goes to the handler.
        Append,
        // op &z =, op + - or *: the top two numbers worked out and stored
        // into a number the code fixes (z and zType as the typed records
        // have them; store: the kernel for two stack integers).
        FusedArithmeticStore,
        // FusedStoreRealTyped with a, b and z all DOUBLE variables with
        // storage or constants (no locals), done in line as the LONG
        // records are.
        FusedAddDouble,
        FusedSubDouble,
        FusedTimesDouble,
        // arr APP: a number on top appended in place to a numeric array
        // the code names (its fetch or its address, a local's too).
        FusedAppend,
        // A typed store (FusedStoreTyped, FusedStoreIntegerTyped or
        // FusedStoreRealTyped) with some of a, b and z locals: one kind for
        // each set of them, in the order of their marks (kLocalA 1 to all
        // three 7), so that each runs without asking which.
        FusedStoreTypedLocalA,
        FusedStoreTypedLocalB,
        FusedStoreTypedLocalAB,
        FusedStoreTypedLocalZ,
        FusedStoreTypedLocalAZ,
        FusedStoreTypedLocalBZ,
        FusedStoreTypedLocalABZ,
        // FusedStoreTyped, FusedStoreIntegerTyped or FusedStoreRealTyped at
        // an odd position: the same work in a second copy of the body, so
        // that two such stores in a row each have a call and a dispatch of
        // their own for the processor to predict (the kind it stands for in
        // outcomes).
        FusedStoreTypedTwin,
        // / MIN MAX ^ on two stack numbers; a divisor of 0 and ^ that
        // reports go to the handler.
        MixedOp,
        // The local-data words (index: the local; l: the member):
        LocalPointer,   // RELPTR: the local, looked up now, run as its slot runs
        MemberFetch,    // RELSTRUCT: the member, looked up now, run as its slot runs
        MemberAddress,  // RELSTRUCTADDR: the member's handle
        Bind,           // RELREF: a reference local bound to the handle on top
        // Fused runs on the stack's top number (the deeper operand, or the
        // value stored):
        FusedOperandOp,     // b op        (op: any two-number operation)
        FusedOperandStore,  // b op &z =   (op: + - *)
        FusedOperandBranch, // b cmp IF and b cmp BREAKIF
        FusedElementAssign, // arr i PICK =
        // arr i PICK VAL b op arr2 j PICK =: an element worked on and
        // stored (op + - *; arr2 j most often arr i).
        FusedElementUpdate,
        // arr i PICK &p =: a PTR pointed at an element (the pointer step).
        FusedPointAtElement,
        // arr i PICK VAL op: an element's number worked on with the stack's
        // top number (op: any two-number operation).
        FusedElementOp,
        // arr i c op PICK VAL: an element at a worked-out index (op + - *).
        FusedComputedElement,
    };
    // Which of a, b and z hold a local's index, as bits of Record::locals.
    static constexpr uint8_t kLocalA = 1;
    static constexpr uint8_t kLocalB = 2;
    static constexpr uint8_t kLocalZ = 4;
    // Which of those locals are references (bound at run time, so checked
    // at each run), as bits of Record::locals.
    static constexpr uint8_t kReferenceA = 8;
    static constexpr uint8_t kReferenceB = 16;
    static constexpr uint8_t kReferenceZ = 32;
    // The outcomes of a comparison, as bits of Record::outcomes.
    static constexpr uint8_t kLess = 1;
    static constexpr uint8_t kEqual = 2;
    static constexpr uint8_t kGreater = 4;

    struct Record {
        Op op = Op::Bytes;
        Op plain = Op::Bytes;     // the kind of its instruction alone
        uint8_t span = 1;         // the records a fused record stands for
        uint8_t outcomes = 0;     // FusedBranchLocalConst: when the comparison holds; TypedReferences, FusedStoreTypedTwin: its kind
        ExecCode code = ecNOOP;
        uint16_t pos = 0;         // where the instruction starts
        uint16_t next = 0;        // where the next one starts
        int16_t index = 0;        // local index, loop slot
        uint16_t targetPos = 0;   // jump target position
        int32_t target = -1;      // its record; -1: the byte loop goes on there
        const Record* to = nullptr;   // the same record by address
        union {
            long l;
            double d;
        };
        QelPtr handle;
        // The numbers of a record whose operands the code fixes (the LONG
        // stores, the fixed element records): where its
        // operands and its target lie (a constant in its own record, a
        // variable in its storage) and which of them are doubles.
        const void* a = nullptr;
        const void* b = nullptr;
        void* z = nullptr;
        bool aDouble = false;
        bool bDouble = false;
        bool zDouble = false;
        // The typed records' types of a, b and z (QelType), and which of
        // them are locals.
        uint8_t aType = 0;
        uint8_t bType = 0;
        uint8_t zType = 0;
        uint8_t locals = 0;
        // A PushLong's constant as a typed record reads it when it is the
        // record's top operand b (ConstantB): as an INT, a FLOAT or a DOUBLE
        // that holds it exactly; as it enters (through a double) when it
        // heads FusedIntegerOpConst.
        union {
            int16_t asInt;
            float asFloat;
            double asDouble = 0;
            long asLong;
        } constantAs;
        // The typed records' work for their numbers' kinds and their
        // operation (the stores, the element runs' store and move, the
        // branches' comparison, the binary operations onto the stack).
        union {
            typed_kernels::Store store = nullptr;
            typed_kernels::Compare compare;
            typed_kernels::ComputedCompare computedCompare;
            typed_kernels::Move move;
            typed_kernels::Binary binary;
        };

        Record() : l(0) {}
    };

    // Decodes a function's code stream with its local table: the records on
    // a LONG local of the call's own (not a reference) read it without a
    // look-up. The records run with a local set the function opened with
    // this table (Of makes the form at a call, and any change to the code
    // makes a new one), where such a local is a LONG with storage.
    DecodedCode(const std::vector<uint8_t>& code, const std::vector<LocalObject>& locals);
    // Records point at records: a decoded form stays where it was made.
    DecodedCode(const DecodedCode&) = delete;
    DecodedCode& operator=(const DecodedCode&) = delete;

    // The function's decoded form, made now when it has none. The function
    // holds it; a change to its code while a call of it runs keeps the old
    // form until the function's last open call ends (Fct::SetDerived).
    static const DecodedCode* Of(Fct& fct)
    {
        // Only the interpreter attaches a derived form, and only this one.
        if (const Fct::Derived* held = fct.GetDerived().get()) [[likely]]
            return static_cast<const DecodedCode*>(held);
        return Make(fct);
    }

    // Whether calls run decoded code (the default) or the byte loop:
    // VELL_BYTE_LOOP=1 in the environment selects the byte loop; tests
    // switch it here.
    static bool Enabled() { return enabled_.load(std::memory_order_relaxed); }
    static void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }

    const Record* Records() const { return records_.data(); }
    std::size_t Count() const { return records_.size(); }
    // The record that starts at a position; null when none does.
    const Record* At(uint32_t position) const
    {
        if (position >= startAt_.size())
            return nullptr;
        const int32_t i = startAt_[position];
        return i < 0 ? nullptr : &records_[static_cast<std::size_t>(i)];
    }

    bool IsSlot(uint16_t position, uint16_t n) const override;

private:
    static bool ChosenByEnvironment();
    static const DecodedCode* Make(Fct& fct);
    inline static std::atomic<bool> enabled_{ChosenByEnvironment()};

    void Decode(const std::vector<uint8_t>& code);
    void Link();
    void Fuse();
    void FixOperands(Record& head);
    void FixElementOperands(Record& head);
    void FixLocalConstant(Record& head);
    bool FixTyped(Record& head, bool withTarget);
    bool FixTypedComputed(Record& head);
    static void ConstantB(Record& head, bool integers);
    bool FixTypedTarget(Record& head);
    bool FixTypedElement(Record& head, bool store);
    // Where a typed run's operand lies (an address, or a local's index),
    // its type, and whether it is a local or a reference.
    struct TypedOperand {
        const void* at = nullptr;
        uint8_t type = 0;
        bool local = false;
        bool reference = false;
    };
    bool TypedSlot(const Record& r, TypedOperand& out) const;
    bool TypedValue(const Record& r, TypedOperand& out) const;
    static void KeepOperands(Record& head, const TypedOperand& a, const TypedOperand& b, const TypedOperand& z);
    void Specialise();
    static bool ChooseKernel(Record& rec);
    bool OwnLong(int16_t index) const;
    bool OwnScalar(int16_t index, QelType& type) const;
    bool ScalarLocal(int16_t index, QelType& type, bool& reference) const;

    std::vector<Record> records_;    // the last one is an End record
    std::vector<int32_t> startAt_;   // record index by start position, -1
    std::vector<uint16_t> slots_;    // pointer slot positions, ascending
    const std::vector<LocalObject>* locals_ = nullptr;   // while it is made
};
