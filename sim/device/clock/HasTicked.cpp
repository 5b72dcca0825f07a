// The process-wide tick fan-out over the device's clock.
#include "device/clock/ClockFunctions.h"
#include "values/TickFanOut.h"

bool HasTicked(int16_t consumer)
{
    static TickFanOut fanOut;   // the language thread only
    return fanOut.Ask(consumer, IsTic() != 0);
}
