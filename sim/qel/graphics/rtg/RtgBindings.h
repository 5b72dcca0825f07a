#pragma once

#include "compiler/KeywordBinding.h"
#include "graphics/rtg/QelAppRtgManager.h"

// The real-time graph keywords (RTG words), each a method of the running
// program's graph manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kRtgWords[] = {
    {ecRTGNEW,      &OnManager<&QelAppRtgManager::RTGNEW>},
    {ecRTGFREE,     &OnManager<&QelAppRtgManager::RTGFREE>},
    {ecRTGMAKE,     &OnManager<&QelAppRtgManager::RTGMAKE>},
    {ecRTGDEF,      &OnManager<&QelAppRtgManager::RTGDEF>},
    {ecRTGCLEAR,    &OnManager<&QelAppRtgManager::RTGCLEAR>},
    {ecRTGSTART,    &OnManager<&QelAppRtgManager::RTGSTART>},
    {ecRTGADD,      &OnManager<&QelAppRtgManager::RTGADD>},
    {ecRTGADD2,     &OnManager<&QelAppRtgManager::RTGADD2>},
    {ecRTGLOG,      &OnManager<&QelAppRtgManager::RTGLOG>},
    {ecRTGEDIT,     &OnManager<&QelAppRtgManager::RTGEDIT>},
    {ecRTGNAME,     &OnManager<&QelAppRtgManager::RTGNAME>},
    {ecRTGREAD,     &OnManager<&QelAppRtgManager::RTGREAD>},
    {ecRTGWRITE,    &OnManager<&QelAppRtgManager::RTGWRITE>},
    {ecRTGVARS,     &OnManager<&QelAppRtgManager::RTGVARS>},
    {ecRTGTIME,     &OnManager<&QelAppRtgManager::RTGTIME>},
    {ecRTGSCROLLX,  &OnManager<&QelAppRtgManager::RTGSCROLLX>},
    {ecRTGSCROLLY,  &OnManager<&QelAppRtgManager::RTGSCROLLY>},
    {ecRTGSELECT,   &OnManager<&QelAppRtgManager::RTGSELECT>},
    {ecRTGACTIVATE, &OnManager<&QelAppRtgManager::RTGACTIVATE>},
};
