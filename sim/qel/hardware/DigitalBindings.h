#pragma once

#include "compiler/KeywordBinding.h"
#include "hardware/DioManager.h"

// The digital keywords (DIO words and HSCOUNTS), each a method of the OS's
// digital manager given the program's operand stack.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kDigitalWords[] = {
    {ecDIONPORTS,   &OnService<&DioManager::DIONPORTS>},
    {ecDIONPINS,    &OnService<&DioManager::DIONPINS>},
    {ecDIOSTATUS,   &OnService<&DioManager::DIOSTATUS>},
    {ecDIODEFPORT,  &OnService<&DioManager::DIODEFPORT>},
    {ecDIOSETPORT,  &OnService<&DioManager::DIOSETPORT>},
    {ecDIOGETPORT,  &OnService<&DioManager::DIOGETPORT>},
    {ecDIOSET,      &OnService<&DioManager::DIOSET>},
    {ecDIOGET,      &OnService<&DioManager::DIOGET>},
    {ecDIOCOUNTMS,  &OnService<&DioManager::DIOCOUNTMS>},
    {ecDIODEFCOUNT, &OnService<&DioManager::DIODEFCOUNT>},
    {ecDIOCOUNT,    &OnService<&DioManager::DIOCOUNT>},
    {ecDIOERR,      &OnService<&DioManager::DIOERR>},
    {ecHSCOUNTS,    &OnService<&DioManager::HSCOUNTS>},
};
