#pragma once

#include <cstdint>

#include "compiler/InstructionTable.h"

// The number of an instruction of compiled code or of a keyword: 0 to 538.
// In a code stream it occupies 4 bytes.
enum ExecCode : uint32_t {
#define QEL_EXEC_CODE_ENUMERATOR(ident, text, number, family, operands, effect, description) \
    ec##ident = number,
    QEL_INSTRUCTION_TABLE(QEL_EXEC_CODE_ENUMERATOR, QEL_EXEC_CODE_ENUMERATOR)
#undef QEL_EXEC_CODE_ENUMERATOR
};

// Numbers 0 to kExecCodeCount - 1 exist; ecUnassigned has no keyword and no
// instruction.
inline constexpr uint32_t kExecCodeCount = 539;
inline constexpr ExecCode ecUnassigned = static_cast<ExecCode>(122);

static_assert(sizeof(ExecCode) == 4, "an instruction number is 4 bytes in a code stream");
