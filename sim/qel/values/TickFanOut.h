#pragma once

#include <cstdint>

// Fans the device's one-second tick out to up to 16 independent consumers:
// each sees every tick once, whatever the other consumers do and in
// whatever order they ask. Consumers: 0 the battery status check, 1 the
// program's once-a-second event.
class TickFanOut {
public:
    // True when a tick came since this consumer last asked; deviceTicked
    // reports a new tick of the device (which sets every consumer's bit).
    // Consumers count modulo 16.
    bool Ask(int16_t consumer, bool deviceTicked);

private:
    uint16_t pending_ = 0;
};
