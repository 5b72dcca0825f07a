#pragma once

#include "compiler/KeywordBinding.h"
#include "hardware/CommManager.h"

// The serial keywords, each a method of the OS's serial manager given the
// program's operand stack.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kCommWords[] = {
    {ecCOMMPORTCOUNT, &OnService<&CommManager::COMMPORTCOUNT>},
    {ecCOMMSETPORT,   &OnService<&CommManager::COMMSETPORT>},
    {ecCOMMGETPORT,   &OnService<&CommManager::COMMGETPORT>},
    {ecCOMMGETTYPE,   &OnService<&CommManager::COMMGETTYPE>},
    {ecCOMMSETTYPE,   &OnService<&CommManager::COMMSETTYPE>},
    {ecCOMMCONFIG,    &OnService<&CommManager::COMMCONFIG>},
    {ecCOMMSTATUS,    &OnService<&CommManager::COMMSTATUS>},
    {ecCOMMBREAK,     &OnService<&CommManager::COMMBREAK>},
    {ecCOMMUART,      &OnService<&CommManager::COMMUART>},
    {ecCOMMLS,        &OnService<&CommManager::COMMLS>},
    {ecCOMMLC,        &OnService<&CommManager::COMMLC>},
    {ecBLKSEND,       &OnService<&CommManager::BLKSEND>},
    {ecBLKREC,        &OnService<&CommManager::BLKREC>},
    {ecFX,            &OnService<&CommManager::FX>},
    {ecECHO,          &OnService<&CommManager::ECHO>},
    {ecISECHO,        &OnService<&CommManager::ISECHO>},
};
