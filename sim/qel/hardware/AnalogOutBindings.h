#pragma once

#include "compiler/KeywordBinding.h"
#include "hardware/AnalogOutManager.h"

// The analog output keywords (AO words), each a method of the OS's D/A
// manager given the program's operand stack.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kAnalogOutWords[] = {
    {ecAONUM,   &OnService<&AnalogOutManager::AONUM>},
    {ecAOMIN,   &OnService<&AnalogOutManager::AOMIN>},
    {ecAOMAX,   &OnService<&AnalogOutManager::AOMAX>},
    {ecAORES,   &OnService<&AnalogOutManager::AORES>},
    {ecAOSET,   &OnService<&AnalogOutManager::AOSET>},
    {ecAOVAL,   &OnService<&AnalogOutManager::AOVAL>},
    {ecAOBATCH, &OnService<&AnalogOutManager::AOBATCH>},
};
