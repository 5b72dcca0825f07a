// The A/D keywords' entry from the dispatch table: each number calls its
// method of the program's A/D manager.
#include "device/instruments/QelA2dManager.h"
#include "program/KeywordFamilies.h"
#include "program/QelApp.h"

namespace {

// The method is a template argument, so each instance is a plain function with the handler's
// signature and needs no lookup by code when it runs; the frame and the code go unused. The
// manager is fetched from the app at each call.
template <void (QelA2dManager::*Method)()>
void A2dWord(QelApp& app, ExecFrame&, ExecCode)
{
    (app.Manager<QelA2dManager>().*Method)();
}

}  // namespace

// Gives the function without calling it: ecAIGET yields the instance that runs AIGET. A code
// outside this family yields KeywordNotAvailable, so the caller never gets null.
KeywordHandler A2dManagerHandler(ExecCode code)
{
    switch (code) {
    case ecONA2D: return &A2dWord<&QelA2dManager::ONA2D>;
    case ecOFFA2D: return &A2dWord<&QelA2dManager::OFFA2D>;
    case ecAINEW: return &A2dWord<&QelA2dManager::AINEW>;
    case ecAIGDEF: return &A2dWord<&QelA2dManager::AIGDEF>;
    case ecAICDEF: return &A2dWord<&QelA2dManager::AICDEF>;
    case ecAIPREP: return &A2dWord<&QelA2dManager::AIPREP>;
    case ecAISTART: return &A2dWord<&QelA2dManager::AISTART>;
    case ecAISTOP: return &A2dWord<&QelA2dManager::AISTOP>;
    case ecAIREADY: return &A2dWord<&QelA2dManager::AIREADY>;
    case ecAIGET: return &A2dWord<&QelA2dManager::AIGET>;
    case ecAITGET: return &A2dWord<&QelA2dManager::AITGET>;
    case ecAIFLUSH: return &A2dWord<&QelA2dManager::AIFLUSH>;
    case ecAIFREE: return &A2dWord<&QelA2dManager::AIFREE>;
    case ecAIOPEN: return &A2dWord<&QelA2dManager::AIOPEN>;
    case ecAICLOSE: return &A2dWord<&QelA2dManager::AICLOSE>;
    default: return &KeywordNotAvailable;
    }
}
