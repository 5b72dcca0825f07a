/*
 * Takes dialog arguments off the operand stack from the top down, so values come out in the
 * reverse of the order they were pushed. The type of the top item decides which form was given.
 */
#include "console/DialogArguments.h"

#include <string>

#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// A label is there when text is on top: the text, then its position.
bool PopLabel(Stack& stack, WinLabel& label)
{
    if (!stack.IsText())
        return false;
    label.text = stack.PopStringFatal();
    label.loc = LocType(stack.PopShortInt());
    return true;
}

}  // namespace

void PopDialogFrame(Stack& stack, FrameInfo& frame)
{
    WinLabel first(ltNone, "");
    WinLabel second(ltNone, "");
    const bool hasFirst = PopLabel(stack, first);
    // Without a first label the second is not tried, since the item on top is then the border.
    const bool hasSecond = hasFirst && PopLabel(stack, second);
    frame.border = BorderType(stack.PopShortInt());
    frame.labels.clear();
    // Dropped only here: a label at ltNone must still be popped to reach the border beneath it.
    if (hasFirst && first.loc != ltNone)
        frame.labels.push_back(first);
    if (hasSecond && second.loc != ltNone)
        frame.labels.push_back(second);
}

void PopDialogWindow(Stack& stack, MRect* rect)
{
    short left, top, right, bottom;
    if (stack.Numeric()) {
        bottom = stack.PopShortInt();
        right = stack.PopShortInt();
        top = stack.PopShortInt();
        left = stack.PopShortInt();
    } else {
        QelPtr handle;
        QelArray* array = stack.PopIFNumericArray(handle);
        if (!array)
            QELfatal_error(qeNumericArrayRequired);
        // Checked before the reads below, which use elements 0 to 3.
        if (array->Ready() < 4)
            QELfatal_error(qeInsufficientData);
        left = short(array->GetLong(0));
        top = short(array->GetLong(1));
        right = short(array->GetLong(2));
        bottom = short(array->GetLong(3));
    }
    SetMRect(rect, left, top, right, bottom);
}
