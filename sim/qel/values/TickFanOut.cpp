/*
 * Keeps one pending bit per consumer: a device tick sets all sixteen, and asking clears the
 * asker's own.
 */
#include "values/TickFanOut.h"

bool TickFanOut::Ask(int16_t consumer, bool deviceTicked)
{
    if (deviceTicked)
        pending_ = 0xFFFF;
    const auto bit = static_cast<uint16_t>(1u << (static_cast<uint16_t>(consumer) % 16));
    const bool ticked = (pending_ & bit) != 0;
    pending_ = static_cast<uint16_t>(pending_ & ~bit);
    return ticked;
}
