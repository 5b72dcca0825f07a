/*
 * Turns stack operands into D/A calls and keeps a millisecond stamp for each channel. A keyword
 * pops a channel, checks it against num_anal_out(), then either pushes one reading or hands the
 * value to _Set, which stamps the channel and drives it. Status and LastSet read those stamps
 * back.
 */
#include "hardware/AnalogOutManager.h"

#include <algorithm>

#include "device/instruments/AnalogOutFunctions.h"
#include "device/clock/ClockFunctions.h"
#include "io/IOPath.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

AnalogOutManager::AnalogOutManager() : lastSet_(static_cast<size_t>(num_anal_out()), 0L) {}

void AnalogOutManager::_Set(short ch, double value)
{
    // The index is not checked here, so callers must test the channel first.
    lastSet_[static_cast<size_t>(ch)] = GetMsCount();
    set_d2a(ch, static_cast<float>(value));
}

bool AnalogOutManager::_PopCheckAddress(Stack& stack, short& ch)
{
    ch = stack.PopShortInt();
    if (ch >= 0 && ch < num_anal_out())
        return true;
    QELruntime_error(qeIllegalAddress, rtNotFatal);
    return false;
}

void AnalogOutManager::pushRead(Stack& stack, float (*read)(short))
{
    short ch = 0;
    // A good channel yields a real and a bad one the integer -1, so one result is pushed either
    // way.
    if (_PopCheckAddress(stack, ch))
        stack.Push(static_cast<double>(read(ch)));
    else
        stack.Push(-1L);
}

void AnalogOutManager::AONUM(Stack& stack)
{
    stack.Push(static_cast<long>(num_anal_out()));
}

void AnalogOutManager::AOMIN(Stack& stack)
{
    pushRead(stack, &get_d2a_min);
}

void AnalogOutManager::AOMAX(Stack& stack)
{
    pushRead(stack, &get_d2a_max);
}

void AnalogOutManager::AORES(Stack& stack)
{
    pushRead(stack, &get_d2a_res);
}

void AnalogOutManager::AOVAL(Stack& stack)
{
    pushRead(stack, &get_d2a_val);
}

void AnalogOutManager::AOSET(Stack& stack)
{
    short ch = 0;
    if (_PopCheckAddress(stack, ch))
        _Set(ch, stack.PopDouble());
}

void AnalogOutManager::AOBATCH(Stack& stack)
{
    QelPtr handle;
    QelArray* channels = stack.PopIFNumericArray(handle);
    if (!channels)
        QELfatal_error(qeNumericArrayRequired);
    QelArray* values = stack.PopIFNumericArray(handle);
    if (!values)
        QELfatal_error(qeNumericArrayRequired);
    // The shortest count wins: 3 channels given with 5 values set 3 outputs.
    const uint32_t n = std::min({channels->Ready(), values->Ready(), static_cast<uint32_t>(num_anal_out())});
    // Both lists are read first, so that the same array given twice reads
    // as it was.
    std::vector<long> numbers(n);
    std::vector<double> settings(n);
    for (uint32_t i = 0; i < n; ++i) {
        numbers[i] = channels->GetLong(i);
        settings[i] = values->GetDouble(i);
    }
    // The range is tested while the number is still a long, because 65536 cast to short first
    // would pass as channel 0. Bad numbers are skipped without an error and the rest are still
    // set.
    for (uint32_t i = 0; i < n; ++i)
        if (numbers[i] >= 0 && numbers[i] < num_anal_out())
            _Set(static_cast<short>(numbers[i]), settings[i]);
}

void AnalogOutManager::Status(IOPath* path) const
{
    if (!path)
        return;
    // One clock reading serves all rows, and the division drops part seconds: 2500 ms prints as 2.
    const long now = GetMsCount();
    path->output("Port\tValue\tTime\n");
    for (short ch = 0; ch < num_anal_out(); ++ch)
        path->output("%d\t%1.1f\t%ld\n", ch, static_cast<double>(get_d2a_val(ch)),
                     (now - lastSet_[static_cast<size_t>(ch)]) / 1000);
}

long AnalogOutManager::LastSet(int ch) const
{
    return ch >= 0 && ch < static_cast<int>(lastSet_.size()) ? lastSet_[static_cast<size_t>(ch)] : 0;
}
