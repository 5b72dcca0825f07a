#include "device/instruments/AnalogOutFunctions.h"

#include "device/instruments/DACWorld.h"
#include "device/QelThread.h"

namespace {

DACWorld* World()
{
    return TheQELThread ? TheQELThread->dacWorld() : nullptr;
}

}  // namespace

short num_anal_out()
{
    return static_cast<short>(DACWorld::Count());
}

float get_d2a_val(short ch)
{
    return World() ? static_cast<float>(World()->Voltage(ch)) : 0.0f;
}

float get_d2a_max(short ch)
{
    return World() ? static_cast<float>(World()->Maximum(ch)) : 0.0f;
}

float get_d2a_min(short ch)
{
    return World() ? static_cast<float>(World()->Minimum(ch)) : 0.0f;
}

float get_d2a_res(short ch)
{
    return World() ? static_cast<float>(World()->Resolution(ch)) : 0.0f;
}

void set_d2a(short ch, float value)
{
    if (DACWorld* world = World())
        world->Set(ch, value);
}
