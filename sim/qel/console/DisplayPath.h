#pragma once

#include <cstdint>

#include "io/IOPath.h"

// The display as a path (kind 1), write only: every byte goes to the text
// console's Putch and is counted. The default target of PRINT.
class DisplayPath : public IOPath {
public:
    DisplayPath();

    short _add_char(char b) override;
    short _get_char() override;  // -1: nothing is read from the display
    bool _is_empty() override { return true; }
    void _reset() override { written = 0; }
    unsigned long GetFill() override { return static_cast<unsigned long>(written); }

private:
    uint64_t written = 0;  // bytes written since the last reset
};
