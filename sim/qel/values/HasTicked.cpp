// The process-wide tick fan-out. Kept apart from TickFanOut so that only
// callers of HasTicked need the device layer's clock.
#include "values/TickFanOut.h"

// The device layer's clock functions: 1 when a one-second tick came since
// the last call (reads and clears the device's tick flag), else 0.
short IsTic();

bool HasTicked(int16_t consumer)
{
    static TickFanOut fanOut;   // the language thread only
    return fanOut.Ask(consumer, IsTic() != 0);
}
