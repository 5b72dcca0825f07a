/*
 * Fills rectangles and computes their size with both corners included.
 */
#include "values/ScreenGeometry.h"

void SetMRect(MRect* rect, short left, short top, short right, short bottom)
{
    rect->top = top;
    rect->left = left;
    rect->bottom = bottom;
    rect->right = right;
}

int16_t RectSize(const MRect* rect)
{
    const int32_t width = int32_t(rect->right) - rect->left + 1;
    const int32_t height = int32_t(rect->bottom) - rect->top + 1;
    // 200 by 200 is 40000, which comes back as -25536.
    return static_cast<int16_t>(static_cast<uint32_t>(width * height) & 0xFFFFu);
}
