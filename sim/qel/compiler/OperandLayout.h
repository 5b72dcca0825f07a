#pragma once

#include <cstdint>

// What follows an instruction number in a code stream, as the compiler writes
// it and the interpreter reads it. Code streams are unaligned and in native
// byte order; a handle is the 16-byte image of a QelPtr {type, pointer}, a
// short 2 bytes.
enum class OperandLayout : uint8_t {
    None,           // nothing: every keyword but the control words
    InlineValue,    // a 4-byte type, then a CHAR (1 byte), INT (2), LONG (8),
                    // FLOAT (4) or DOUBLE (8); an array type: a 2-byte length
                    // and that many bytes of the array itself
    Handle,         // one handle
    HandleAndSlot,  // the pointer variable's handle, then a handle slot that
                    // the interpreter fills with the value it points at
    Local,          // a short: the local's index
    LocalAndSlot,   // the local's index, then a handle slot as above
    Member,         // the local's index and the STRUCT member's index
    MemberAndSlot,  // the two indexes, then a handle slot as above
    Offset,         // a signed short jump, counted from the byte after it
    LoopOffset,     // a short loop depth (0 to 20), then a jump as above
};
