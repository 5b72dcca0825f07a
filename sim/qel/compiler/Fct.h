#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/ExecCode.h"
#include "compiler/LocalObject.h"
#include "compiler/LocalStack.h"
#include "values/JObject.h"
#include "values/KeptFct.h"
#include "values/QelPtr.h"

class LocalStack;

// One open call's local values by index. It reads the values where they are
// kept, so it stays valid while the call is open; a call opened or closed
// after it was taken may move them, so it is taken afresh after either.
class LocalSpan {
public:
    LocalSpan() = default;
    LocalSpan(const QelPtr* items, std::size_t count) : items_(items), count_(count) {}
    std::size_t size() const { return count_; }
    const QelPtr* data() const { return items_; }
    const QelPtr& operator[](std::size_t i) const { return items_[i]; }

private:
    const QelPtr* items_ = nullptr;
    std::size_t count_ = 0;
};

// A compiled function: its name, its code stream, its local variables and
// the local values of its active calls.
//
// A code stream is a byte sequence of instructions: a 4-byte ExecCode followed
// by that code's operands, unaligned, in native byte order. Handle operands
// are the in-memory image of a QelPtr, so code streams never leave memory.
// A stream holds at most 65535 bytes; read and patch positions are 16-bit and
// jump arithmetic wraps modulo 65536.
//
// A function can be attached to a line of a string list: a soft-key bar's
// labels carry the functions their keys run.
class Fct : public JObject {
public:
    static constexpr unsigned kMaxCodeSize = 65535;
    // Local indexes are signed 16-bit operands: locals 0 to 32767.
    static constexpr unsigned kMaxLocals = 32768;

    explicit Fct(const std::string& name);
    // Copies name, code and local table (templates shallowly); no active calls.
    Fct(const Fct& other);
    Fct& operator=(const Fct&) = delete;
    // An owner (values/Owners.h) while it exists, so that a handle kept
    // after FREE is known.
    ~Fct();

    // The handle of the function, which carries its identity.
    QelPtr Handle() { return QelPtr(qtFct, this, identity_.Id()); }
    OwnerId Identity() const { return identity_.Id(); }
    // Whether a function's address is that of a live one.
    static bool IsLive(const Fct* fct);

    // Empties the local table, the code and the compile-time stacks.
    void Clear();

    // The name; framed by "?? " and " ??" (or "(corrupt!)" for a name of 30
    // characters or more) when the function is corrupt.
    std::string Name() const;
    const std::string& RawName() const { return name_; }

    bool IsValid() const { return self_ == this; }
    bool IsEmpty() const { return code_.empty(); }
    uint16_t GetSize() const { return static_cast<uint16_t>(code_.size()); }
    uint16_t GetLocals() const { return localCount_; }
    bool IfsClosed() const { return ifStack_.empty(); }
    bool LoopsClosed() const { return loopStack_.empty(); }

    // --- writing (compile time) -------------------------------------------
    // Appends n bytes; the number appended, 0 when the code would pass 65535
    // bytes (then nothing is appended).
    unsigned short AddToCode(const void* bytes, unsigned short n);
    unsigned short AddCode(ExecCode code);
    unsigned short AddInt(short value);
    unsigned short AddQelPtr(const QelPtr& handle);

    // The control words IF, ELSE, THEN (Compile_If) and LOOP, NLOOP, ENDLOOP,
    // BREAKIF, BREAK (Compile_Loop): write the word and patch the offsets of
    // the structure it opens or closes. False with an error text when the word
    // does not fit the open structures or the code is full.
    bool Compile_If(ExecCode code, std::string& error);
    bool Compile_Loop(ExecCode code, std::string& error);

    // Declares a local: false when a local of that name exists (names
    // compare without regard to case; an empty name matches none). Otherwise
    // appends it and writes what binds it where the declaration stands:
    // RELREF and its index for a reference local, RELADDR, its index and "="
    // for a local that takes its value from the stack, nothing for a local
    // with an initial value.
    bool AddLocalSymbol(const QelPtr& templ, const std::string& name, const MakeInfo& request,
                        bool isReference, bool fromStack);
    const std::vector<LocalObject>& Locals() const { return locals_; }
    // Each local's value as a call makes it, in order (PlainLocals() only).
    const std::vector<LocalStack::Start>& LocalStarts() const { return localStarts_; }

    // Compiles a reference to a local: word is a local's name, optionally
    // followed by a STRUCT member path (".a.b"); address asks for its handle
    // (the word stood after '&'). False, with nothing written, when no local
    // has that name (any case). True otherwise; error then holds a text to
    // report when the member path is not part of the local's STRUCT, or the
    // code is full, and nothing was written.
    bool LookupLocalSym(bool address, const char* word, std::string& error);

    // --- reading (run time) ------------------------------------------------
    void Reset() { marker_ = 0; }
    ExecCode PopCode() { return Pop<ExecCode>(); }
    ExecCode PeekCode() const;
    QelType PopQelType() { return Pop<QelType>(); }
    char PopChar() { return Pop<char>(); }
    short PopInt() { return Pop<short>(); }
    long PopLong() { return Pop<long>(); }
    float PopFloat() { return Pop<float>(); }
    double PopDouble() { return Pop<double>(); }
    QelPtr PopQelPtr() { return Pop<QelPtr>(); }

    // The whole code stream, for listings.
    const std::vector<uint8_t>& Code() const { return code_; }

    // The byte at the read position; null when the position is not inside
    // the code.
    const uint8_t* Here() const { return marker_ < code_.size() ? code_.data() + marker_ : nullptr; }
    unsigned short GetMarker() const { return marker_; }
    void SetMarker(unsigned short position) { marker_ = position; }
    // Moves the read position by a signed distance, modulo 65536.
    void Skip(short offset) { marker_ = static_cast<uint16_t>(marker_ + offset); }
    bool IsNotDone() const { return marker_ < code_.size(); }

    // Copies n bytes over the code at the read position without advancing.
    // Bytes that would fall beyond the code are not written.
    void Overwrite(const void* bytes, unsigned short n);

    // Reads a local index: the executing call's value there, or an empty
    // handle outside the set.
    QelPtr GetNextLocal();
    // Reads a local index and a member index: the member handle of the
    // executing call's STRUCT value there (flattened member order), or an
    // empty handle when that local holds no STRUCT object. Both indexes are
    // always read.
    QelPtr GetNextStructRef();
    // The member handle of a local's STRUCT value (flattened member order);
    // the empty handle when the local holds no STRUCT, or holds one that is
    // gone (a reference bound to a STRUCT array's element whose storage
    // the array has left since).
    static QelPtr StructMember(const QelPtr& local, short member);
    // The member handle that &s.m pushes: StructMember's, and one of a
    // number or a PTR carries the STRUCT's number, as an element's handle
    // carries its array's, so that it is refused once the STRUCT is gone.
    static QelPtr StructMemberAddress(const QelPtr& local, short member);
    // GetNextStructRef for that handle.
    QelPtr GetNextStructAddress();
    // Reads a local index: binds that reference local to the handle when the
    // types agree; false otherwise (nothing changes), and always for a local
    // that is not a reference, whose value is the call's own.
    bool RefAssign(const QelPtr& handle);
    // The same for a local index already read.
    bool RefAssignAt(short index, const QelPtr& handle);
    // RefAssignAt in line, for the interpreter's records: its common case
    // (the executing call's own set, a reference local of the handle's
    // type, no element handle bound for the first time) done here, where a
    // call would cost a loop that rebinds a reference at every turn half of
    // the binding; anything else is RefAssignAt's.
    [[gnu::always_inline]] bool RefAssignInLine(short index, const QelPtr& handle)
    {
        if (openSets_ != 0 && index >= 0 && (!IsElementsOwner(handle.owner) || referencesToElements_)) [[likely]] {
            LocalSet& set = localSets_[openSets_ - 1];
            const auto i = static_cast<std::size_t>(index);
            if (set.bound && i < set.values.size() && i < localCount_ && locals_[i].isReference
                && set.values[i].type == handle.type) [[likely]] {
                set.values[i] = handle;
                return true;
            }
        }
        return RefAssignAt(index, handle);
    }

    // What the interpreter derives from the code to run it faster (its
    // decoded form), kept beside the stream. Any change to the code drops it;
    // a copy of the function starts without it. Rewriting what the derived
    // form calls a pointer slot (Overwrite) is no change to the code.
    class Derived {
    public:
        virtual ~Derived() = default;
        // Whether n bytes at position lie in one pointer slot.
        virtual bool IsSlot(uint16_t position, uint16_t n) const = 0;
        // A reference local of the function is bound to an array's element
        // from now on: the form reads its reference locals in place no more
        // (ReferencesToElements).
        virtual void BindsElements() const {}
    };
    // While a call of the function is open, a dropped derived form is kept
    // until the last open call ends, so that a running call can go on
    // reading it after a nested call changed the code.
    const std::shared_ptr<const Derived>& GetDerived() const { return derived_; }
    // Whether a reference local of the function has been bound to an
    // array's element (an element handle, values/Owners.h), in any
    // call: its derived forms are told so (Derived::BindsElements).
    bool ReferencesToElements() const { return referencesToElements_; }
    void SetDerived(std::shared_ptr<const Derived> derived)
    {
        DropDerived();
        derived_ = std::move(derived);
    }

    // Opens and closes one call's local set on the program's local stack.
    void CreateLocals(LocalStack& stack);
    void DestroyLocals(LocalStack& stack);
    std::size_t ActiveCalls() const { return openSets_; }
    // The executing call's values (empty when no call is open).
    LocalSpan CurrentLocals() const
    {
        if (openSets_ == 0)
            return {};
        const LocalSet& set = localSets_[openSets_ - 1];
        if (set.bound)
            return {set.values.data(), set.values.size()};
        return {set.stack + set.base, set.count};
    }

    // Whether every local is a scalar or pointer value of the call's own
    // (no reference, no array, string or STRUCT): such a call's values are
    // the local stack's, made in place. The interpreter's call path makes
    // them itself and records the set here.
    bool PlainLocals() const { return plainLocals_; }
    // Records an open call whose values the caller has just made on the
    // stack, from base on, one for each local in order (PlainLocals()).
    void OpenPlainSet(const QelPtr* stackValues, std::size_t base)
    {
        if (openSets_ == setsMade_) [[unlikely]]
            AddLocalSet();
        LocalSet& set = localSets_[openSets_];
        set.stack = stackValues;
        set.base = static_cast<uint32_t>(base);
        set.count = localCount_;
        set.bound = false;
        ++openSets_;
    }
    // Closes the innermost open call's set, however it was opened: the stack
    // size to go back to. Only with a call open.
    std::size_t CloseSet()
    {
        --openSets_;
        if (openSets_ == 0 && !retired_.empty()) [[unlikely]]
            retired_.clear();
        return localSets_[openSets_].base;
    }

private:
    struct OpenLoop {
        uint16_t exitSlot;  // position of the loop's exit slot
        bool counted;       // an NLOOP (else a LOOP)
    };

    // A fixed-size read at the read position; the bytes past the end of the
    // code read as zeros and leave the read position at the end.
    template <class T>
    T Pop()
    {
        T value{};
        if (marker_ + sizeof(T) <= code_.size()) [[likely]] {
            std::memcpy(&value, code_.data() + marker_, sizeof(T));
            marker_ = static_cast<uint16_t>(marker_ + sizeof(T));
        } else {
            ReadAt(&value, sizeof(T));
        }
        return value;
    }
    void ReadAt(void* out, std::size_t n);
    void PatchOffset(uint16_t slot, uint16_t target);
    bool HasRoom(std::size_t n) const;
    uint16_t Position() const { return static_cast<uint16_t>(code_.size()); }
    void DropDerived();
    void AddLocalSet();
    // A function with reference locals is listed while it exists, so that
    // the handles its open calls bind move along with an array's elements
    // (values/MovedStorage.h).
    void ListReferences();
    void UnlistReferences();
    static void MoveBoundReferences(const void* from, std::size_t bytes, void* to);

    const Fct* self_;
    OwnerIdentity identity_;
    std::string name_;
    std::vector<uint8_t> code_;
    std::vector<LocalObject> locals_;
    std::vector<LocalStack::Start> localStarts_;   // one for each local
    uint16_t localCount_ = 0;      // locals_.size()
    bool hasReferences_ = false;   // some local is a reference
    bool referencesToElements_ = false;
    bool plainLocals_ = true;      // see PlainLocals()
    uint16_t marker_ = 0;
    // One open call's local values. They are the local stack's from base
    // on, one for each local in order; a function with reference locals
    // keeps them in values instead (bound), where a reference is bound per
    // call. base is the stack's size when the call opened either way.
    struct LocalSet {
        std::vector<QelPtr> values;
        const QelPtr* stack = nullptr;   // the local stack's values
        uint32_t base = 0;
        uint32_t count = 0;
        bool bound = false;
    };
    // The open calls' local sets are the first openSets_; the sets past them
    // are kept with their storage for the next calls.
    std::vector<LocalSet> localSets_;
    std::size_t setsMade_ = 0;   // localSets_.size()
    std::size_t openSets_ = 0;
    std::vector<OpenLoop> loopStack_;
    std::vector<uint16_t> ifStack_;
    std::shared_ptr<const Derived> derived_;
    std::vector<std::shared_ptr<const Derived>> retired_;   // dropped while calls were open

    friend class FctTestAccess;
};
