/*
 * Folds bytes into a 16-bit remainder by table lookup, so that each byte costs one lookup in place
 * of eight shift steps.
 */
#include "io/Crc16.h"

#include <array>

namespace {

const std::array<uint16_t, 256>& Table()
{
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            uint16_t crc = static_cast<uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
            t[i] = crc;
        }
        return t;
    }();
    return table;
}

}  // namespace

TCrc16::TCrc16(uint16_t start) : value(start)
{
    Table();
}

TCrc16& TCrc16::operator+=(uint8_t byte)
{
    // With value 0xFFFF and byte 0x31 the index is 0xFF ^ 0x31 = 0xCE; the cast drops what the
    // shift moves past bit 15.
    value = static_cast<uint16_t>(Table()[((value >> 8) ^ byte) & 0xFF] ^ (value << 8));
    return *this;
}
