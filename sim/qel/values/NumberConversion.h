#pragma once

#include <cmath>
#include <cstdint>

// Conversions of reals to integers used wherever the language stores a real
// into an integer. A real that is not a number, or that lies outside the
// target's range, gives 0; otherwise the value is truncated toward zero.

inline long TruncToLong(double v)
{
    // 2^63 is exactly representable; every double below it fits in a long.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(v >= -kLimit && v < kLimit))
        return 0;
    return static_cast<long>(v);
}

// An integer taken in as a double and truncated back, as a stack integer on
// top enters arithmetic: exact within 2^53, rounded beyond.
inline int64_t LongThroughDouble(int64_t v)
{
    constexpr int64_t kExact = int64_t{1} << 53;
    return v >= -kExact && v <= kExact ? v : TruncToLong(static_cast<double>(v));
}

inline int32_t TruncToInt32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

// A double rounded to the nearest float; beyond the float range it becomes
// the infinity of its sign (a conversion the language defines, where C++
// leaves it undefined).
inline float ToFloat(double v)
{
    constexpr double kMax = 3.4028234663852886e38;   // FLT_MAX
    if (v > kMax || v < -kMax) {
        // Values that round down to FLT_MAX still do so.
        if (v < 3.4028235677973366e38 && v > -3.4028235677973366e38)
            return static_cast<float>(v > 0 ? kMax : -kMax);
        return v > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(v);
}

// The low bits of an integer, two's complement, as the narrower type holds them.
inline int8_t LowByte(long v) { return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFFu)); }
inline int16_t LowShort(long v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu)); }
