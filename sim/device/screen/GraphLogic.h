#pragma once

#include <cstdint>

// The drawing mode of a graphics port. A source bit s (1 for every pixel of a
// line, frame or filled rectangle; the glyph's bit for icons) combines with
// the screen pixel p:
//   replace:         lines, frames and fills turn pixels on; icons give s
//   or:              lines, frames and fills turn pixels on; icons give p | s
//   exclusive or:    lines, frames and fills invert pixels; icons give p ^ s
//   and:             lines, frames and fills change nothing; icons give p & s
//   inverse replace: lines, frames and fills turn pixels off; icons give !s
// Other values are kept as they are given: icons then copy their bits, and
// lines, frames and fills change nothing.
enum GraphLogic : int32_t {
    glReplace = 0,
    glOr = 1,
    glXor = 2,
    glAnd = 3,
    glInverse = 4,
};
