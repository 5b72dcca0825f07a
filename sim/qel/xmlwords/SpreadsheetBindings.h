#pragma once

#include "compiler/KeywordBinding.h"
#include "xmlwords/QelAppXLManager.h"

// The spreadsheet keywords, each a method of the running program's
// spreadsheet manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kSpreadsheetWords[] = {
    {ecXLOPEN,       &OnManager<&QelAppXLManager::XLOPEN>},
    {ecXLADDCOL,     &OnManager<&QelAppXLManager::XLADDCOL>},
    {ecXLADDCONTROL, &OnManager<&QelAppXLManager::XLADDCONTROL>},
    {ecXLPREP,       &OnManager<&QelAppXLManager::XLPREP>},
    {ecXLADDOBS,     &OnManager<&QelAppXLManager::XLADDOBS>},
    {ecXLADDITEMS,   &OnManager<&QelAppXLManager::XLADDITEMS>},
    {ecXLCLOSE,      &OnManager<&QelAppXLManager::XLCLOSE>},
    {ecXLREOPEN,     &OnManager<&QelAppXLManager::XLREOPEN>},
};
