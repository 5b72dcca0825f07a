#pragma once

#include "compiler/KeywordBinding.h"
#include "hardware/QelNetMgr.h"

// The network keywords (NT words), each a method of the running program's
// network manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kNetworkWords[] = {
    {ecNTSTATE,    &OnManager<&QelNetMgr::NTSTATE>},
    {ecNTGETUSER,  &OnManager<&QelNetMgr::NTGETUSER>},
    {ecNTSETUSER,  &OnManager<&QelNetMgr::NTSETUSER>},
    {ecNTGETIP,    &OnManager<&QelNetMgr::NTGETIP>},
    {ecNTGETHOST,  &OnManager<&QelNetMgr::NTGETHOST>},
    {ecNTSETHOST,  &OnManager<&QelNetMgr::NTSETHOST>},
    {ecNTGETMAC,   &OnManager<&QelNetMgr::NTGETMAC>},
    {ecNTSETPASS,  &OnManager<&QelNetMgr::NTSETPASS>},
    {ecNTCLIENTS,  &OnManager<&QelNetMgr::NTCLIENTS>},
    {ecNTOPENSRV,  &OnManager<&QelNetMgr::NTOPENSRV>},
    {ecNTOPENCLT,  &OnManager<&QelNetMgr::NTOPENCLT>},
    {ecNTINFO,     &OnManager<&QelNetMgr::NTINFO>},
    {ecNTCLOSESRV, &OnManager<&QelNetMgr::NTCLOSESRV>},
    {ecNTCLOSECLT, &OnManager<&QelNetMgr::NTCLOSECLT>},
};
