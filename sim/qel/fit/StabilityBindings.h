#pragma once

#include "compiler/KeywordBinding.h"
#include "fit/QelAppSTManager.h"

// The stability-tracking keywords (ST words), each a method of the running
// program's tracker manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kStabilityWords[] = {
    {ecSTFLUSH,     &OnManager<&QelAppSTManager::STFLUSH>},
    {ecSTADD,       &OnManager<&QelAppSTManager::STADD>},
    {ecSTSIZE,      &OnManager<&QelAppSTManager::STSIZE>},
    {ecSTUPDATE,    &OnManager<&QelAppSTManager::STUPDATE>},
    {ecSTNUMSTABLE, &OnManager<&QelAppSTManager::STNUMSTABLE>},
    {ecSTRESET,     &OnManager<&QelAppSTManager::STRESET>},
    {ecSTEDIT,      &OnManager<&QelAppSTManager::STEDIT>},
    {ecSTREAD,      &OnManager<&QelAppSTManager::STREAD>},
    {ecSTWRITE,     &OnManager<&QelAppSTManager::STWRITE>},
    {ecSTGET,       &OnManager<&QelAppSTManager::STGET>},
    {ecSTSET,       &OnManager<&QelAppSTManager::STSET>},
    {ecSTNEW,       &OnManager<&QelAppSTManager::STNEW>},
    {ecSTFREE,      &OnManager<&QelAppSTManager::STFREE>},
};
