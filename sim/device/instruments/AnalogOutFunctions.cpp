/*
 * Passes the analog output calls on to the thread object's D/A world, looked up anew for each
 * call, and narrows its values to float. The range checks and the clamping of a setting are left
 * to that world.
 */
#include "device/instruments/AnalogOutFunctions.h"

#include "device/instruments/DACWorld.h"
#include "device/QelThread.h"

namespace {

DACWorld* DacWorld()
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
    return DacWorld() ? static_cast<float>(DacWorld()->Voltage(ch)) : 0.0f;
}

float get_d2a_max(short ch)
{
    return DacWorld() ? static_cast<float>(DacWorld()->Maximum(ch)) : 0.0f;
}

float get_d2a_min(short ch)
{
    return DacWorld() ? static_cast<float>(DacWorld()->Minimum(ch)) : 0.0f;
}

float get_d2a_res(short ch)
{
    return DacWorld() ? static_cast<float>(DacWorld()->Resolution(ch)) : 0.0f;
}

void set_d2a(short ch, float value)
{
    if (DACWorld* world = DacWorld())
        world->Set(ch, value);
}
