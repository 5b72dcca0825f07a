/*
 * Forwards the device's digital calls to the thread object's digital world and turns the answers
 * into plain integers. The world is looked up again on each call that needs it and no state is
 * kept here, so a call made without a thread object falls back to 0.
 */
#include "device/instruments/DigitalFunctions.h"

#include "device/instruments/DigitalWorld.h"
#include "device/QelThread.h"

namespace {

DigitalWorld* DigitalWorldOfThread()
{
    return TheQELThread ? TheQELThread->digitalWorld() : nullptr;
}

}  // namespace

uint16_t DigNumPorts()
{
    // A static count, so it is answered even without a thread object.
    return uint16_t(DigitalWorld::NumPorts());
}

uint16_t DigNumPins(uint16_t port)
{
    DigitalWorld* world = DigitalWorldOfThread();
    return world ? uint16_t(world->NumPins(port)) : 0;
}

uint16_t DigPortStatus(uint16_t port)
{
    DigitalWorld* world = DigitalWorldOfThread();
    return world ? uint16_t(world->PortStatus(port)) : 0;
}

uint16_t DigGetPort(uint16_t port, uint16_t mask)
{
    DigitalWorld* world = DigitalWorldOfThread();
    return world ? uint16_t(world->GetPort(port, mask)) : 0;
}

uint16_t DigSetPort(uint16_t port, uint16_t mask, uint16_t bits)
{
    DigitalWorld* world = DigitalWorldOfThread();
    // A missing world and a refused write both give 0; the caller cannot tell them apart.
    return world && world->SetPort(port, mask, bits) ? 1 : 0;
}

uint16_t DigGetPin(uint16_t port, uint16_t pin)
{
    DigitalWorld* world = DigitalWorldOfThread();
    return world && world->GetPin(port, pin) ? 1 : 0;
}

uint16_t DigSetPin(uint16_t port, uint16_t pin, uint16_t level)
{
    DigitalWorld* world = DigitalWorldOfThread();
    // Any nonzero level means high, so 2 acts like 1.
    return world && world->SetPin(port, pin, level != 0) ? 1 : 0;
}

void DigDefPort(uint16_t, uint16_t) {}

uint16_t DigDefineCounter(uint16_t port, uint16_t pin)
{
    DigitalWorld* world = DigitalWorldOfThread();
    // Defining a counter twice also answers 1, and the running count is kept.
    return world && world->DefineCounter(port, pin, true) ? 1 : 0;
}

uint16_t DigKillCounter(uint16_t port, uint16_t pin)
{
    DigitalWorld* world = DigitalWorldOfThread();
    // Answers 1 for a valid pin even if it had no counter.
    return world && world->DefineCounter(port, pin, false) ? 1 : 0;
}

unsigned long DigSampleClear(uint16_t port, uint16_t pin)
{
    DigitalWorld* world = DigitalWorldOfThread();
    return world ? world->SampleAndClear(port, pin) : 0;
}

void DigCountTime(unsigned long) {}

uint16_t DigHiccupCount()
{
    return 0;
}

unsigned long HSCSampleClear()
{
    return 0;
}
