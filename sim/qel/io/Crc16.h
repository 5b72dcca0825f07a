#pragma once

#include <cstdint>

// A CRC-16 accumulator for the polynomial 0x1021, high bit first, with no
// final XOR: from the start value 0xFFFF it is CRC-16/CCITT-FALSE (check
// value 0x29B1 for "123456789"). Running it over a message and the message's
// CRC sent high byte first gives 0. The 256-entry table is shared by all
// accumulators and built on first use.
class TCrc16 {
public:
    explicit TCrc16(uint16_t start = 0xFFFF);

    TCrc16& operator=(uint16_t v)
    {
        value = v;
        return *this;
    }
    operator uint16_t() const { return value; }
    // Adds one byte.
    TCrc16& operator+=(uint8_t byte);

    uint16_t value;
};

inline uint8_t xHIBYTE(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
inline uint8_t xLOBYTE(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
