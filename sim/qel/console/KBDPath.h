#pragma once

#include <cstdint>

#include "io/IOPath.h"

// The key queue as a path (kind 0). A key code travels as two bytes, high
// byte first, both when it is read and when it is written; the write side
// types text through the "K" chain, so a plain character becomes the key whose
// high byte is 0.
class KBDPath : public IOPath {
public:
    KBDPath();

    // Defines the write chain as "K" and opens the path; always true.
    bool Open();

    short _add_char(char b) override;
    short _get_char() override;
    bool _is_empty() override;
    void _reset() override;
    long BytesReady() override;

private:
    bool writeHalf = false;   // a first byte was written and waits for its second
    bool readHalf = false;    // the low byte of the last key read is still due
    uint16_t writeHigh = 0;   // the first byte written, shifted left by 8
    uint16_t readKey = 0;     // the last key read
};
