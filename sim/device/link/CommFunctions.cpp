/*
 * Answers the device's serial calls, either with fixed values or by passing them to the CommWorld
 * that the thread object holds. The world is looked up again on each call and tested for null, so
 * a call made without one gives a default. Received bytes travel as int16_t, which leaves -1 free
 * to mean that none was waiting.
 */
#include "device/link/CommFunctions.h"

#include "device/link/CommWorld.h"
#include "device/QelThread.h"

namespace {

CommWorld* world()
{
    return TheQELThread ? TheQELThread->commWorld() : nullptr;
}

}  // namespace

int16_t NumSerialPorts()
{
    return 1;
}

int16_t comm_Type(int16_t)
{
    return 3;
}

void comm_Type(int16_t, int16_t)
{
}

int16_t iscommoutempty(int16_t)
{
    return 1;
}

int16_t commoutqueuesize(int16_t)
{
    return 1000;
}

void comm_setbreak(int16_t)
{
}

uint16_t comm_uartstatus(int16_t)
{
    return 0xFFFF;
}

uint16_t comm_linestatus(int16_t)
{
    return 0xFFFF;
}

void comm_linecontrol(int16_t, int16_t)
{
}

int16_t iscomminempty(int16_t)
{
    CommWorld* w = world();
    // The || binds tighter than the ?:, so a missing world counts as empty just as an empty buffer
    // does.
    return !w || w->InEmpty() ? 1 : 0;
}

int16_t get_rs232_in(int16_t)
{
    char c = 0;
    CommWorld* w = world();
    if (!w || !w->Get(c))
        return -1;
    // Going through unsigned char keeps byte 0xFF at 255; where char is signed it would otherwise
    // become -1, the value for no byte.
    return static_cast<int16_t>(static_cast<unsigned char>(c));
}

int16_t serialsendchar(int16_t, int16_t c)
{
    // For c = 0x141 this sends 0x41 and returns 65; the result is the same without a world.
    const auto byte = static_cast<unsigned char>(c & 0xFF);
    if (CommWorld* w = world())
        w->Send(static_cast<char>(byte));
    return byte;
}

uint64_t comm_takedropped(int16_t)
{
    CommWorld* w = world();
    return w ? w->TakeDropped() : 0;
}

int16_t rs232_config(int16_t, long baud, int16_t data, int16_t stop, int16_t parity, int16_t handshake)
{
    CommConfig config;
    config.baud = baud;
    config.dataBits = data;
    config.stopBits = stop;
    config.parity = parity;
    config.handshake = handshake;
    if (CommWorld* w = world())
        w->SetConfig(config);
    return 0;
}

void get_rs232_cfg(int16_t, long* baud, int16_t* data, int16_t* stop, int16_t* parity, int16_t* handshake)
{
    CommWorld* w = world();
    const CommConfig config = w ? w->GetConfig() : CommConfig{};
    if (baud)
        *baud = static_cast<long>(config.baud);
    if (data)
        *data = static_cast<int16_t>(config.dataBits);
    if (stop)
        *stop = static_cast<int16_t>(config.stopBits);
    if (parity)
        *parity = static_cast<int16_t>(config.parity);
    if (handshake)
        *handshake = static_cast<int16_t>(config.handshake);
}
