/*
 * Forwards the block transfer's channel calls to the exchange manager, using one fixed port for
 * bytes in both directions.
 */
#include "exchange/ExchangeCommChannel.h"

#include "device/clock/ClockFunctions.h"
#include "exchange/RemoteManager.h"
#include "osapi/OSServices.h"

short ExchangeCommChannel::TakeByte()
{
    return exchange_.GetChar(ThePort);
}

bool ExchangeCommChannel::PutByte(uint8_t byte)
{
    return exchange_.SendChar(ThePort, byte) != -1;
}

bool ExchangeCommChannel::Aborted()
{
    return exchange_.FXAbort();
}

void ExchangeCommChannel::Idle(long ms)
{
    // The OS hook runs before the poll and receives the wait time. Without an OS the hook is
    // skipped, ms goes unused and the clients are still polled.
    if (exchange_.OS())
        exchange_.OS()->HookOS_SE(ms);
    exchange_.Process();
}

short ExchangeCommChannel::SendString(const std::string& text)
{
    return static_cast<short>(exchange_.SendString(text));
}

bool ExchangeCommChannel::IsEchoActive()
{
    return exchange_.IsEchoActive();
}

void ExchangeCommChannel::Process()
{
    exchange_.Process();
}

long ExchangeMs()
{
    return GetMsCount();
}
