#pragma once

#include "compiler/KeywordBinding.h"
#include "console/WindowWords.h"

// The window keywords: SETCURSOR ... DISPHEIGHT and MESSBOX, free functions
// of the operand stack (GETDISP of the program).
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kWindowWords[] = {
    {ecSETCURSOR,  &OnStack<&exec_setcursor>},
    {ecSETATTR,    &OnStack<&exec_setattr>},
    {ecBLKATTR,    &OnStack<&exec_blkattr>},
    {ecSCRLOCK,    &OnStack<&exec_scrlock>},
    {ecPOSXY,      &OnStack<&exec_posxy>},
    {ecGETTEXT,    &OnStackAndCode<&getputtext>},
    {ecPUTTEXT,    &OnStackAndCode<&getputtext>},
    {ecWINDOW,     &OnStack<&do_window>},
    {ecGETWINDOW,  &OnStackAndCode<&getputwindow>},
    {ecPUTWINDOW,  &OnStackAndCode<&getputwindow>},
    {ecGETDISP,    &OnProgram<&ExecGetDisp>},
    {ecPUTDISP,    &OnStack<&ExecPutDisp>},
    {ecMOVETEXT,   &OnStack<&exec_movetext>},
    {ecDISPWIDTH,  &OnStack<&exec_dispwidth>},
    {ecDISPHEIGHT, &OnStack<&exec_dispheight>},
    {ecMESSBOX,    &OnStack<&exec_messbox>},
};
