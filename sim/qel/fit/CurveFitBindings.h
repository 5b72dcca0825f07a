#pragma once

#include "compiler/KeywordBinding.h"
#include "fit/QelCurveFitMgr.h"

// The curve-fit keywords: the CF words, each a method of the running
// program's curve-fit manager, and POLY and REGRESS, functions of the program.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kCurveFitWords[] = {
    {ecCFNEW,    &OnManager<&QelCurveFitMgr::CFNEW>},
    {ecCFFREE,   &OnManager<&QelCurveFitMgr::CFFREE>},
    {ecCFDEF,    &OnManager<&QelCurveFitMgr::CFDEF>},
    {ecCFFIT,    &OnManager<&QelCurveFitMgr::CFFIT>},
    {ecCFVALID,  &OnManager<&QelCurveFitMgr::CFVALID>},
    {ecCFERR,    &OnManager<&QelCurveFitMgr::CFERR>},
    {ecCFVAL,    &OnManager<&QelCurveFitMgr::CFVAL>},
    {ecCFINV,    &OnManager<&QelCurveFitMgr::CFINV>},
    {ecCFSTATS,  &OnManager<&QelCurveFitMgr::CFSTATS>},
    {ecCFCOEFFS, &OnManager<&QelCurveFitMgr::CFCOEFFS>},
    {ecPOLY,     &OnProgram<&exec_poly>},
    {ecREGRESS,  &OnProgram<&exec_regress>},
};
