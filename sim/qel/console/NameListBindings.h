#pragma once

#include "compiler/KeywordBinding.h"
#include "console/QelAppNameListManager.h"

// The name-list keywords (NL words), each a method of the running program's
// name-list manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kNameListWords[] = {
    {ecNLADD,    &OnManager<&QelAppNameListManager::NLADD>},
    {ecNLFIND,   &OnManager<&QelAppNameListManager::NLFIND>},
    {ecNLGET,    &OnManager<&QelAppNameListManager::NLGET>},
    {ecNLGETSTR, &OnManager<&QelAppNameListManager::NLGETSTR>},
    {ecNLCOUNT,  &OnManager<&QelAppNameListManager::NLCOUNT>},
    {ecNLCLEAR,  &OnManager<&QelAppNameListManager::NLCLEAR>},
    {ecNLNEW,    &OnManager<&QelAppNameListManager::NLNEW>},
    {ecNLFREE,   &OnManager<&QelAppNameListManager::NLFREE>},
};
