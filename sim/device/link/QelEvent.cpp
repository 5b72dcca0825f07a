/*
 * Both constructors stamp the event with GetMsCount at construction, not when it is queued.
 */
#include "device/link/QelEvent.h"

#include "device/clock/ClockFunctions.h"

QelEvent::QelEvent(int32_t code) : time(GetMsCount()), code(code)
{
}

QelEvent::QelEvent(int32_t code, int32_t client, int32_t port, std::string text)
    : time(GetMsCount()), code(code), client(client), port(port), text(std::move(text))
{
}
