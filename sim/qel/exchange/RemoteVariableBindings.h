#pragma once

#include "compiler/KeywordBinding.h"
#include "exchange/QelVarManager.h"

// The remote-variable keywords (RMT words but RMTHOOK), each a method of the
// running program's remote-variable manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kRemoteVariableWords[] = {
    {ecRMTNEW,    &OnManager<&QelVarManager::RMTNEW>},
    {ecRMTCLEAR,  &OnManager<&QelVarManager::RMTCLEAR>},
    {ecRMTADD,    &OnManager<&QelVarManager::RMTADD>},
    {ecRMTSIGNAL, &OnManager<&QelVarManager::RMTSIGNAL>},
    {ecRMTFREE,   &OnManager<&QelVarManager::RMTFREE>},
};
