/*
 * Takes window rectangles, points and optional labels off the language stack and fits rectangles
 * to the display. PopWindow and PopPoint share PopShorts, which accepts either separate numbers or
 * one numeric array.
 */
#include "console/WindowArguments.h"

#include <array>

#include "device/screen/DisplayFunctions.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// N numbers from the stack, the deepest first in the result, or the first N
// values of a numeric array on top.
template <size_t N>
std::array<int16_t, N> PopShorts(Stack& stack)
{
    std::array<int16_t, N> values{};
    if (stack.Numeric()) {
        // Filled from the back because the last number pushed comes off first: pushing 2, 3, 38, 5
        // gives values[0] = 2 and values[3] = 5.
        for (size_t i = N; i-- > 0;)
            values[i] = stack.PopShortInt();
        return values;
    }
    QelPtr handle;
    const QelArray* array = stack.PopIFNumericArray(handle);
    if (!array)
        QELfatal_error(qeNumericArrayRequired);
    if (array->Ready() < N)
        QELfatal_error(qeInsufficientData);
    for (size_t i = 0; i < N; ++i)
        values[i] = LowShort(array->GetLong(uint32_t(i)));
    return values;
}

}  // namespace

void PopWindow(Stack& stack, MRect* r)
{
    const auto v = PopShorts<4>(stack);
    SetMRect(r, v[0], v[1], v[2], v[3]);
}

void PopPoint(Stack& stack, MPoint* p)
{
    const auto v = PopShorts<2>(stack);
    p->h = v[0];
    p->v = v[1];
}

short PopOptionalLabel(Stack& stack, LocType* loc, std::string& text)
{
    // Without text on top nothing is popped, and loc and text keep what the caller put there.
    if (!stack.IsText())
        return 0;
    text = stack.PopStringFatal();
    *loc = static_cast<LocType>(stack.PopShortInt());
    return 1;
}

void WindowRangeCheck(MRect* r)
{
    const int W = lcd_width();
    const int H = lcd_height();
    r->left = int16_t(ClampCoordinate(r->left, 1, W));
    // Uses the left edge already clamped, so right never ends up before it: left 50 with right 20
    // becomes 50 and 50 on an 80-column display.
    r->right = int16_t(ClampCoordinate(r->right, r->left, W));
    r->top = int16_t(ClampCoordinate(r->top, 1, H));
    r->bottom = int16_t(ClampCoordinate(r->bottom, r->top, H));
}
