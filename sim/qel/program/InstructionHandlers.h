#pragma once

#include "compiler/ExecCode.h"

class QelApp;
struct ExecFrame;

// The instructions the interpreter executes itself: the internal codes the
// compiler writes (13 to 25) and the control words (26 to 37). Each reads its
// operands from the frame's function at the read position.
namespace instructions {

void NOOP(QelApp& app, ExecFrame& frame, ExecCode code);
void INLINEFETCH(QelApp& app, ExecFrame& frame, ExecCode code);
void STK_FETCH(QelApp& app, ExecFrame& frame, ExecCode code);
void RELFETCH(QelApp& app, ExecFrame& frame, ExecCode code);
void JUMP_EXEC(QelApp& app, ExecFrame& frame, ExecCode code);
void SKIP_CODE(QelApp& app, ExecFrame& frame, ExecCode code);
void ADR(QelApp& app, ExecFrame& frame, ExecCode code);
void RELADDR(QelApp& app, ExecFrame& frame, ExecCode code);
void RELREF(QelApp& app, ExecFrame& frame, ExecCode code);
void RELSTRUCTADDR(QelApp& app, ExecFrame& frame, ExecCode code);
void IF(QelApp& app, ExecFrame& frame, ExecCode code);
void ELSE(QelApp& app, ExecFrame& frame, ExecCode code);
void NLOOP(QelApp& app, ExecFrame& frame, ExecCode code);
void ENDLOOP(QelApp& app, ExecFrame& frame, ExecCode code);
void BREAKIF(QelApp& app, ExecFrame& frame, ExecCode code);
void BREAK(QelApp& app, ExecFrame& frame, ExecCode code);
void RETURN(QelApp& app, ExecFrame& frame, ExecCode code);
void IDLE(QelApp& app, ExecFrame& frame, ExecCode code);
void TIDLE(QelApp& app, ExecFrame& frame, ExecCode code);
void HALT(QelApp& app, ExecFrame& frame, ExecCode code);
// PTRFLAG, RELPTR and RELSTRUCT (translated by NextCode), LOOP (never
// written) and every number without a row: "Unknown fct code".
void BadCode(QelApp& app, ExecFrame& frame, ExecCode code);

}  // namespace instructions
