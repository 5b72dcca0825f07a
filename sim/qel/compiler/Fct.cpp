/*
 * Holds a function's compiled code as a byte vector that the compiler appends to and patches, and
 * that is read back through a marker. Appends go through AddToCode, which enforces the size limit
 * and drops data derived from the old bytes. Compile_If and Compile_Loop write branch words with
 * two-byte relative offsets, and their stacks remember the slots whose targets are not known yet.
 * Constructors and destructor keep a table of live addresses that IsLive consults.
 */
#include "compiler/Fct.h"

#include <algorithm>
#include <cstring>

#include "compiler/LocalStack.h"
#include "values/AddressTable.h"

namespace {

// The live functions by address, for the holders that keep a function's
// address rather than its handle.
constinit AddressTable liveFunctions;

}  // namespace

bool Fct::IsLive(const Fct* fct)
{
    // Only the address is compared, so a new function built where an old one stood also answers
    // true.
    return liveFunctions.Find(fct) != nullptr;
}

Fct::Fct(const std::string& name) : self_(this), name_(name)
{
    liveFunctions.Set(this, 1);
}

Fct::Fct(const Fct& other)
    : self_(this), name_(other.name_), code_(other.code_), locals_(other.locals_),
      localStarts_(other.localStarts_),
      localCount_(other.localCount_), hasReferences_(other.hasReferences_), plainLocals_(other.plainLocals_)
{
    // Code and locals are copied, but open IF and LOOP stacks and derived data are not. The copy
    // registers its own address and lists its own references.
    Reset();
    liveFunctions.Set(this, 1);
    if (hasReferences_)
        ListReferences();
}

Fct::~Fct()
{
    liveFunctions.Erase(this);
    UnlistReferences();
}

void Fct::Clear()
{
    locals_.clear();
    localStarts_.clear();
    localCount_ = 0;
    hasReferences_ = false;
    plainLocals_ = true;
    code_.clear();
    DropDerived();
    ifStack_.clear();
    loopStack_.clear();
    marker_ = 0;
}

std::string Fct::Name() const
{
    if (IsValid())
        return name_;
    if (name_.size() < 30)
        return "?? " + name_ + " ??";
    return "(corrupt!)";
}

unsigned short Fct::AddToCode(const void* bytes, unsigned short n)
{
    // An append is all or nothing: 0 means that no byte was written.
    if (n == 0 || code_.size() + n > kMaxCodeSize)
        return 0;
    const auto* p = static_cast<const uint8_t*>(bytes);
    code_.insert(code_.end(), p, p + n);
    DropDerived();
    return n;
}

unsigned short Fct::AddCode(ExecCode code)
{
    return AddToCode(&code, sizeof code);
}

unsigned short Fct::AddInt(short value)
{
    return AddToCode(&value, sizeof value);
}

unsigned short Fct::AddQelPtr(const QelPtr& handle)
{
    return AddToCode(&handle, sizeof handle);
}

void Fct::ReadAt(void* out, std::size_t n)
{
    std::size_t available = marker_ < code_.size() ? code_.size() - marker_ : 0;
    if (available < n) {
        // Only a damaged stream ends inside an operand: what is missing reads
        // as zeros and the function ends here.
        if (available)
            std::memcpy(out, code_.data() + marker_, available);
        // With 3 bytes left and 4 asked for, 3 are copied and the fourth is not touched, so it
        // reads as zero only if the caller cleared out beforehand.
        marker_ = static_cast<uint16_t>(code_.size());
        return;
    }
    std::memcpy(out, code_.data() + marker_, n);
    marker_ = static_cast<uint16_t>(marker_ + n);
}

ExecCode Fct::PeekCode() const
{
    ExecCode code{};
    // The marker does not move, and a stream with fewer than 4 bytes left gives code 0.
    if (marker_ + sizeof code <= code_.size())
        std::memcpy(&code, code_.data() + marker_, sizeof code);
    return code;
}

void Fct::Overwrite(const void* bytes, unsigned short n)
{
    if (marker_ >= code_.size())
        return;
    std::size_t fits = std::min<std::size_t>(n, code_.size() - marker_);
    // Writing exactly over a slot known to the derived data leaves that data in place; any other
    // write drops it. The code never grows here, and the marker stays.
    if (derived_ && !derived_->IsSlot(marker_, static_cast<uint16_t>(fits)))
        DropDerived();
    std::memcpy(code_.data() + marker_, bytes, fits);
}

void Fct::PatchOffset(uint16_t slot, uint16_t target)
{
    // An offset counts from the byte after its own two bytes.
    short offset = static_cast<short>(static_cast<uint16_t>(target - (slot + 2)));
    // Slot 10 with target 30 stores 30 - 12 = 18; slot 24 with target 8 stores 8 - 26 = -18.
    std::memcpy(code_.data() + slot, &offset, sizeof offset);
    DropDerived();
}

void Fct::DropDerived()
{
    // While sets are open, the old data is moved to retired_ instead of being destroyed, so
    // pointers into it stay valid.
    if (derived_ && openSets_ > 0)
        retired_.push_back(std::move(derived_));
    derived_.reset();
}

bool Fct::HasRoom(std::size_t n) const
{
    return code_.size() + n <= kMaxCodeSize;
}

// Control words are written whole: room for the word and its operands is
// checked before the first byte goes in.
static constexpr std::size_t kWordBytes = sizeof(ExecCode);
static constexpr std::size_t kOperandBytes = sizeof(short);

bool Fct::Compile_If(ExecCode code, std::string& error)
{
    switch (code) {
    case ecIF:
        if (!HasRoom(kWordBytes + kOperandBytes))
            break;
        AddCode(ecIF);
        // The position is taken before the placeholder goes in, so it names the operand that ELSE
        // or THEN will patch.
        ifStack_.push_back(Position());
        AddInt(0);
        return true;
    case ecELSE:
        if (ifStack_.empty()) {
            error = "ELSE with no IF";
            return false;
        }
        if (!HasRoom(kWordBytes + kOperandBytes))
            break;
        AddCode(ecELSE);
        {
            uint16_t slot = Position();
            AddInt(0);
            // A false IF jumps to the first byte of the ELSE branch.
            PatchOffset(ifStack_.back(), Position());
            // THEN now patches the ELSE instead of the IF. With IF at 0 and ELSE at 16, the slots
            // are 4 and 20: the IF stores 22 - 6 = 16, and a THEN at 30 gives the ELSE 30 - 22 =
            // 8.
            ifStack_.back() = slot;
        }
        return true;
    case ecTHEN:
        if (ifStack_.empty()) {
            error = "THEN without an IF";
            return false;
        }
        if (!HasRoom(kWordBytes))
            break;
        PatchOffset(ifStack_.back(), Position());
        ifStack_.pop_back();
        AddCode(ecTHEN);
        return true;
    default:
        error = "Not a conditional word";
        return false;
    }
    error = "Function too large";
    return false;
}

bool Fct::Compile_Loop(ExecCode code, std::string& error)
{
    switch (code) {
    case ecLOOP:
        if (!HasRoom(kWordBytes + 2 * kOperandBytes))
            break;
        // A jump over the exit slot into the body.
        AddCode(ecSKIP_CODE);
        AddInt(2);
        // For a LOOP at 0, the exit slot is at 6 and the body starts at 8, which is where the skip
        // of 2 lands.
        loopStack_.push_back({Position(), false});
        AddInt(0);
        return true;
    case ecNLOOP:
        if (!HasRoom(kWordBytes + 2 * kOperandBytes))
            break;
        AddCode(ecNLOOP);
        // The operand is the nesting depth with uncounted loops included; ENDLOOP writes the same
        // number because its loop is still on the stack.
        AddInt(static_cast<short>(loopStack_.size()));
        loopStack_.push_back({Position(), true});
        AddInt(0);
        return true;
    case ecENDLOOP: {
        if (loopStack_.empty()) {
            error = "ENDLOOP with no LOOP";
            return false;
        }
        const OpenLoop loop = loopStack_.back();
        if (!HasRoom(kWordBytes + (loop.counted ? 2 : 1) * kOperandBytes))
            break;
        if (loop.counted) {
            AddCode(ecENDLOOP);
            AddInt(static_cast<short>(loopStack_.size() - 1));
        } else {
            AddCode(ecSKIP_CODE);
        }
        uint16_t slot = Position();
        AddInt(0);
        // Continuing that LOOP with its end at 20, the new slot is 24 and gets 8 - 26 = -18, while
        // the exit slot gets 26 - 8 = 18.
        PatchOffset(slot, static_cast<uint16_t>(loop.exitSlot + kOperandBytes));  // back to the body
        PatchOffset(loop.exitSlot, Position());                               // past the loop
        loopStack_.pop_back();
        return true;
    }
    case ecBREAK:
    case ecBREAKIF: {
        if (loopStack_.empty()) {
            error = "BREAK outside of a LOOP";
            return false;
        }
        if (!HasRoom(kWordBytes + kOperandBytes))
            break;
        AddCode(code);
        uint16_t slot = Position();
        AddInt(0);
        // The loop's end is not known yet, so the jump goes back to the exit slot, which ENDLOOP
        // patches once for all breaks of that loop.
        PatchOffset(slot, loopStack_.back().exitSlot);
        return true;
    }
    default:
        error = "Not a loop word";
        return false;
    }
    error = "Function too large";
    return false;
}
