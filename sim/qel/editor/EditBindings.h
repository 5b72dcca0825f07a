#pragma once

#include "compiler/KeywordBinding.h"
#include "editor/QelEditManager.h"

// The editor keywords (ED words), each a method of the running program's
// edit manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kEditWords[] = {
    {ecEDOPEN,    &OnManager<&QelEditManager::EDOPEN>},
    {ecEDCLOSE,   &OnManager<&QelEditManager::EDCLOSE>},
    {ecEDCTL,     &OnManager<&QelEditManager::EDCTL>},
    {ecEDSTAT,    &OnManager<&QelEditManager::EDSTAT>},
    {ecEDWRITE,   &OnManager<&QelEditManager::EDWRITE>},
    {ecEDKEY,     &OnManager<&QelEditManager::EDKEY>},
    {ecEDWINDOW,  &OnManager<&QelEditManager::EDWINDOW>},
    {ecEDDEFKEY,  &OnManager<&QelEditManager::EDDEFKEY>},
    {ecEDEXECUTE, &OnManager<&QelEditManager::EDEXECUTE>},
};
