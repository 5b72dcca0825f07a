#pragma once

#include "compiler/KeywordBinding.h"
#include "hardware/QelA2dManager.h"

// The A/D keywords: ONA2D, OFFA2D and the AI words, each a method of the
// running program's A/D manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kA2dWords[] = {
    {ecONA2D,   &OnManager<&QelA2dManager::ONA2D>},
    {ecOFFA2D,  &OnManager<&QelA2dManager::OFFA2D>},
    {ecAINEW,   &OnManager<&QelA2dManager::AINEW>},
    {ecAIGDEF,  &OnManager<&QelA2dManager::AIGDEF>},
    {ecAICDEF,  &OnManager<&QelA2dManager::AICDEF>},
    {ecAIPREP,  &OnManager<&QelA2dManager::AIPREP>},
    {ecAISTART, &OnManager<&QelA2dManager::AISTART>},
    {ecAISTOP,  &OnManager<&QelA2dManager::AISTOP>},
    {ecAIREADY, &OnManager<&QelA2dManager::AIREADY>},
    {ecAIGET,   &OnManager<&QelA2dManager::AIGET>},
    {ecAITGET,  &OnManager<&QelA2dManager::AITGET>},
    {ecAIFLUSH, &OnManager<&QelA2dManager::AIFLUSH>},
    {ecAIFREE,  &OnManager<&QelA2dManager::AIFREE>},
    {ecAIOPEN,  &OnManager<&QelA2dManager::AIOPEN>},
    {ecAICLOSE, &OnManager<&QelA2dManager::AICLOSE>},
};
