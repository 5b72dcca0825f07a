#pragma once

#include "compiler/KeywordBinding.h"
#include "console/QelListBoxManager.h"

// The list-box keywords (LB words), each a method of the running program's
// list-box manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kListBoxWords[] = {
    {ecLBNEW,       &OnManager<&QelListBoxManager::LBNEW>},
    {ecLBFREE,      &OnManager<&QelListBoxManager::LBFREE>},
    {ecLBSTART,     &OnManager<&QelListBoxManager::LBSTART>},
    {ecLBEXECUTE,   &OnManager<&QelListBoxManager::LBEXECUTE>},
    {ecLBSEL,       &OnManager<&QelListBoxManager::LBSEL>},
    {ecLBCOUNT,     &OnManager<&QelListBoxManager::LBCOUNT>},
    {ecLBGETSTR,    &OnManager<&QelListBoxManager::LBGETSTR>},
    {ecLBGETOBJ,    &OnManager<&QelListBoxManager::LBGETOBJ>},
    {ecLBGETNODE,   &OnManager<&QelListBoxManager::LBGETNODE>},
    {ecLBSTARTNODE, &OnManager<&QelListBoxManager::LBSTARTNODE>},
    {ecLBSETSTR,    &OnManager<&QelListBoxManager::LBSETSTR>},
    {ecLBSETOBJ,    &OnManager<&QelListBoxManager::LBSETOBJ>},
    {ecLBCLEAR,     &OnManager<&QelListBoxManager::LBCLEAR>},
    {ecLBAPPEND,    &OnManager<&QelListBoxManager::LBAPPEND>},
    {ecLBAPPOBJ,    &OnManager<&QelListBoxManager::LBAPPOBJ>},
    {ecLBDEFKEY,    &OnManager<&QelListBoxManager::LBDEFKEY>},
    {ecLBWINDOW,    &OnManager<&QelListBoxManager::LBWINDOW>},
    {ecLBBORDER,    &OnManager<&QelListBoxManager::LBBORDER>},
    {ecLBERASE,     &OnManager<&QelListBoxManager::LBERASE>},
};
