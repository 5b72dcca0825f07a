#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Fct;

// Code listings, read from a code stream by the instruction table's operand
// layouts: one item per instruction, its name (the keyword's text, or the
// internal instruction's NAME) and its operands, such as
//   INLINEFETCH LONG 1 | INLINEFETCH LONG 2 | + | RETURN
// Operands show as: an inline value by its type and value (LONG 1, DOUBLE
// 2.5, CHAR 65); a handle by its value's printed type name (Long, Int[*]),
// a function by its name and a CHAR array by its text in double quotes; a local by its index, a
// STRUCT member as local.member; a jump by its signed offset (+22); a loop
// word by its depth and offset (NLOOP 0 +14). Slots the interpreter fills at
// run time are not shown. The exit slot that follows the SKIP_CODE +2 at the
// head of a LOOP shows as "exit +n". A number that has no row, or operands
// cut off by the end of the code, end the listing with "?? n" or "...".

// The item of the instruction at the position, which moves past it; false
// (with the ending item) when the listing cannot go on from there.
bool ListInstructionAt(const Fct& fct, uint16_t& position, std::string& item);

// Every item from the start of the code.
std::vector<std::string> ListInstructions(const Fct& fct);

// The items joined by " | ".
std::string ListCode(const Fct& fct);
