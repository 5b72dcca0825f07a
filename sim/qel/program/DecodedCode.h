#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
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
#define KIND(name) name,
#include "program/DecodedKinds.def"
#undef KIND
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
    // Which of a, b and z are PTR locals of the call's own, read or stored
    // through, as bits of Record::outcomes (FusedStorePointer,
    // FusedMovePointer).
    static constexpr uint8_t kPointerA = 1;
    static constexpr uint8_t kPointerB = 2;
    static constexpr uint8_t kPointerZ = 4;

    // The operation of a step of an integer run (FusedIntegerRun), as the
    // outcomes of the step's number's record.
    enum class IntegerRunStep : uint8_t { Plus, Minus, Times, Mod, Shift, And, Or, Xor };

    struct Record {
        Op op = Op::Bytes;
        Op plain = Op::Bytes;     // the kind of its instruction alone
        uint8_t span = 1;         // the records a fused record stands for
        uint8_t outcomes = 0;     // FusedBranchLocalConst: when the comparison holds; TypedReferences, FusedStoreTypedTwin: its kind;
                              // FusedStoreElementRef: the array's type; FusedStorePointer,
                              // FusedMovePointer: which are PTR locals (kPointerA...)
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
            if (static_cast<const DecodedCode*>(held)->Current())
                return static_cast<const DecodedCode*>(held);
        return Make(fct);
    }

    // Whether every owner whose storage the records read or call without
    // asking (the variables, arrays and functions the code names) still
    // lives: asked wherever the loop takes up a form again after code it
    // handed on, which may have ended one (a module unlinked, a program
    // ended). A form that fails it is not run again; the byte loop, which
    // asks at every instruction, runs the rest of its call, and the next
    // call makes a new form, whose records on what is gone ask too.
    [[gnu::always_inline]] bool Current() const
    {
        return epoch_ == Owners().CodeEpoch() || Revalidate();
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
    // The records that read reference locals in place (the kinds marked
    // kReferenceA, B or Z) run as their plain kinds from now on, which look
    // an element up: those kinds take a bound reference's storage as its
    // own. The form stays the same program; only how fast it runs changes.
    void BindsElements() const override;

    // Whether the instruction at a position does nothing: NOOP, THEN, and
    // LOOP's jump over its exit slot (to the instruction after the slot).
    // It has no record, and the fuzz build's instruction budget counts it
    // on neither path.
    static bool DoesNothing(const std::vector<uint8_t>& code, uint32_t at)
    {
        ExecCode word{};
        if (at + sizeof word > code.size())
            return false;
        std::memcpy(&word, code.data() + at, sizeof word);
        if (word == ecNOOP || word == ecTHEN)
            return true;
        short offset = 0;
        if (word != ecSKIP_CODE || at + sizeof word + sizeof offset > code.size())
            return false;
        std::memcpy(&offset, code.data() + at + sizeof word, sizeof offset);
        return offset == static_cast<short>(sizeof offset);
    }

private:
    static bool ChosenByEnvironment();
    static const DecodedCode* Make(Fct& fct);
    inline static std::atomic<bool> enabled_{ChosenByEnvironment()};

    void Decode(const std::vector<uint8_t>& code);
    void Link();
    bool RunsAfter(std::size_t i) const;
    void Fuse();
    void FixOperands(Record& head);
    void FixElementOperands(Record& head);
    static bool FixArray(Record& array, const Record& index, const Record* constant);
    static void FixArrays(Record& head);
    void FixLocalConstant(Record& head);
    bool FixLocalStep(Record& head);
    bool FixPointerRun(Record& head, bool store);
    static void ChooseReferencedSame(Record& head);
    static void ChooseLongStore(Record& rec);
    static void ChooseStackStore(Record& rec);
    static void ChooseNarrowLocalStore(Record& rec);
    static void ChooseNamedAssign(Record& rec);
    bool FixTyped(Record& head, bool withTarget);
    bool FixTypedComputed(Record& head);
    static void ConstantB(Record& head, bool integers);
    bool FixTypedTarget(Record& head);
    bool FixTypedElement(Record& head, bool store);
    bool FixTypedOperandElement(Record& head);
    bool FixTypedElementChain(Record& head);
    bool FixTypedElementUpdate(Record& head);
    bool FixReferencedElement(Record& head);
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
    static void ChooseRealStore(Record& rec);
    bool ChainDouble(Record& r, TypedOperand& out) const;
    void FixDoubleChain(Record& head);
    void FixLongChain(Record& head);
    void FixLongBinary(Record& head);
    void FixArguments(std::size_t i);
    bool FixIntegerChain(Record& head, bool store);
    bool FixIntegerRun(std::size_t i);
    static void ChooseElementMove(Record& rec);
    void ChooseComputedElement(Record& rec) const;
    void ChooseElementRun(Record& rec) const;
    static void ChooseOperandElement(Record& rec);
    void FixOperandStoreLong(Record& head);
    void ChooseRealFetch(Record& rec) const;
    bool OwnLong(int16_t index) const;
    bool OwnScalar(int16_t index, QelType& type) const;
    bool OwnPointer(int16_t index) const;
    bool ScalarLocal(int16_t index, QelType& type, bool& reference) const;

    // Current's look at every named owner, after the epoch moved on.
    bool Revalidate() const;
    // Names the owner of a handle the code names to the table of owners;
    // false when it is gone already (the record then runs its handler).
    bool Names(const QelPtr& handle);

    std::vector<OwnerId> named_;     // the owners the records read without asking
    mutable uint64_t epoch_ = 0;     // the code epoch they were last found alive in
    std::vector<Record> records_;    // the last one is an End record
    std::vector<int32_t> startAt_;   // record index by start position, -1
    std::vector<uint16_t> slots_;    // pointer slot positions, ascending
    const std::vector<LocalObject>* locals_ = nullptr;   // while it is made
};
