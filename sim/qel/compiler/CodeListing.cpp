/*
 * Turns a function's byte code into readable text, one item per instruction. ListCode joins the
 * items of ListInstructions, which calls ListInstructionAt repeatedly; that reads an instruction
 * code, looks up its row and lets Operands decode what the row's layout says follows. They share
 * one position, which CodeReader advances through a reference, so each instruction must be
 * consumed to its last byte for the next to be read correctly. Running out of bytes is noted in
 * the reader and checked after decoding.
 */
#include "compiler/CodeListing.h"

#include <cstdio>
#include <cstring>

#include "compiler/Fct.h"
#include "compiler/InstructionInfo.h"
#include "values/QelPtr.h"

namespace {

// Reads fixed-size operands from a code stream; once a read would pass the
// end it stays failed.
class CodeReader {
public:
    CodeReader(const std::vector<uint8_t>& code, uint16_t& position) : code_(code), position_(position) {}

    template <class T>
    T Read()
    {
        // A failed read gives a zero value and leaves the position alone. Decoders can therefore
        // read on without checks, as long as the caller tests Ok() before using their text.
        T value{};
        if (!ok_ || position_ + sizeof(T) > code_.size()) {
            ok_ = false;
            return value;
        }
        // Operands follow one another without padding, so they are copied out bytewise rather than
        // read through a possibly misaligned pointer.
        std::memcpy(&value, code_.data() + position_, sizeof(T));
        position_ = static_cast<uint16_t>(position_ + sizeof(T));
        return value;
    }
    void Skip(std::size_t n)
    {
        if (!ok_ || position_ + n > code_.size()) {
            ok_ = false;
            return;
        }
        position_ = static_cast<uint16_t>(position_ + n);
    }
    bool Ok() const { return ok_; }
    std::size_t Left() const { return code_.size() - position_; }

private:
    const std::vector<uint8_t>& code_;
    uint16_t& position_;
    bool ok_ = true;
};

std::string Signed(long value)
{
    // Zero gets a plus as well. ListInstructions compares against the text "SKIP_CODE +2", so a
    // change of this format would break that test.
    return (value >= 0 ? "+" : "") + std::to_string(value);
}

std::string RealText(double value)
{
    char text[32];
    // %g keeps six significant digits, so 3.14159265 is listed as 3.14159: meant for reading, not
    // for restoring the value.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string InlineValue(CodeReader& in)
{
    // The type tag decides how many bytes follow; types in the default case have none.
    const QelType type = in.Read<QelType>();
    switch (type) {
    // Going through signed char gives the same number on platforms where char is unsigned: byte
    // 0xFF is -1.
    case qtChar: return "CHAR " + std::to_string(static_cast<signed char>(in.Read<char>()));
    case qtInt: return "INT " + std::to_string(in.Read<int16_t>());
    case qtLong: return "LONG " + std::to_string(in.Read<int64_t>());
    case qtFloat: return "FLOAT " + RealText(in.Read<float>());
    case qtDouble: return "DOUBLE " + RealText(in.Read<double>());
    case qtCharArray:
    case qtIntArray:
    case qtLongArray:
    case qtFloatArray:
    case qtDoubleArray:
    case qtPtrArray: {
        // The length is in bytes and taken as unsigned, so a stored -25536 means 40000. The
        // contents are skipped, not shown.
        const auto length = static_cast<uint16_t>(in.Read<int16_t>());
        in.Skip(length);
        return std::string(TypeNameOf(type)) + " " + std::to_string(length) + " bytes";
    }
    default: return TypeNameOf(type);
    }
}

std::string HandleText(const QelPtr& handle)
{
    // The pointer from the code is followed, so the object it refers to must still exist when the
    // listing is made.
    if (handle.type == qtFct && handle.ptr) {
        const std::string name = static_cast<const Fct*>(handle.ptr)->Name();
        return name.empty() ? handle.TypeName() : name;
    }
    if (handle.type == qtCharArray && handle.ptr)
        return "\"" + handle.SValue(false) + "\"";
    return handle.TypeName();
}

std::string Operands(OperandLayout layout, CodeReader& in)
{
    switch (layout) {
    case OperandLayout::None: return "";
    case OperandLayout::InlineValue: return " " + InlineValue(in);
    case OperandLayout::Handle: return " " + HandleText(in.Read<QelPtr>());
    case OperandLayout::HandleAndSlot: {
        const std::string text = " " + HandleText(in.Read<QelPtr>());
        // The slot's content is not shown, but it has to be skipped or the next instruction would
        // be read from the middle of it.
        in.Skip(sizeof(QelPtr));
        return text;
    }
    case OperandLayout::Local: return " " + std::to_string(in.Read<int16_t>());
    case OperandLayout::LocalAndSlot: {
        const std::string text = " " + std::to_string(in.Read<int16_t>());
        in.Skip(sizeof(QelPtr));
        return text;
    }
    case OperandLayout::Member: {
        // Read in its own statement because C++ does not fix the order in which the parts of a +
        // chain are evaluated; two reads in one expression could swap the numbers.
        const int16_t local = in.Read<int16_t>();
        return " " + std::to_string(local) + "." + std::to_string(in.Read<int16_t>());
    }
    case OperandLayout::MemberAndSlot: {
        const int16_t local = in.Read<int16_t>();
        const std::string text = " " + std::to_string(local) + "." + std::to_string(in.Read<int16_t>());
        in.Skip(sizeof(QelPtr));
        return text;
    }
    case OperandLayout::Offset: return " " + Signed(in.Read<int16_t>());
    case OperandLayout::LoopOffset: {
        // Depth 1 with offset -12 is listed as "1 -12".
        const int16_t depth = in.Read<int16_t>();
        return " " + std::to_string(depth) + " " + Signed(in.Read<int16_t>());
    }
    }
    return "";
}

}  // namespace

bool ListInstructionAt(const Fct& fct, uint16_t& position, std::string& item)
{
    CodeReader in(fct.Code(), position);
    const uint32_t code = in.Read<uint32_t>();
    if (!in.Ok()) {
        item = "...";
        return false;
    }
    const InstructionInfo* row = InstructionRow(code);
    // Without a row the operand length is unknown, so the start of the next instruction cannot be
    // found and the listing has to stop.
    if (!row) {
        item = "?? " + std::to_string(code);
        return false;
    }
    const std::string operands = Operands(row->operands, in);
    // Tested before the operand text is used, since a cut-off operand would show up in it as
    // zeros.
    if (!in.Ok()) {
        item = row->name + std::string(" ...");
        return false;
    }
    item = row->name + operands;
    return true;
}

std::vector<std::string> ListInstructions(const Fct& fct)
{
    std::vector<std::string> items;
    const std::size_t size = fct.Code().size();
    uint16_t position = 0;
    while (position < size) {
        std::string item;
        const bool more = ListInstructionAt(fct, position, item);
        items.push_back(item);
        if (!more)
            break;
        // The head of a LOOP jumps over the loop's exit slot.
        if (item == "SKIP_CODE +2" && position + sizeof(int16_t) <= size) {
            // These two bytes are an offset, not an instruction; decoded as one they would put
            // everything after them out of step. A stored 40 is listed as "exit +40".
            int16_t exit = 0;
            std::memcpy(&exit, fct.Code().data() + position, sizeof exit);
            position = static_cast<uint16_t>(position + sizeof exit);
            items.push_back("exit " + Signed(exit));
        }
    }
    return items;
}

std::string ListCode(const Fct& fct)
{
    std::string text;
    for (const std::string& item : ListInstructions(fct))
        text += (text.empty() ? "" : " | ") + item;
    return text;
}
