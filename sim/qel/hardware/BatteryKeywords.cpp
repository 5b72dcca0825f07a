#include "hardware/BatteryKeywords.h"

#include <algorithm>

#include "device/Battery.h"
#include "hardware/DeviceCalibration.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

constexpr uint32_t kCalibrationValues = 7;

// The record's members in the order a program's array holds them.
double vcal_params_t::* const kMembers[kCalibrationValues] = {
    &vcal_params_t::v5ref,   &vcal_params_t::v12max,  &vcal_params_t::v12min, &vcal_params_t::v8_1max,
    &vcal_params_t::v8_1min, &vcal_params_t::v8_2max, &vcal_params_t::v8_2min,
};

// What a member reads when the file does not hold it: the 5 V reference and
// the D/A channels' own ranges.
vcal_params_t DefaultCalibration()
{
    return vcal_params_t{5000.0, 5000.0, -5000.0, 5000.0, 0.0, 5000.0, -5000.0};
}

// Pops the DOUBLE array (fatal error 7 when the top is none) and says so when
// it holds fewer than seven values (error 27, not fatal). Gives the number of
// values the array has room for, at most seven: nothing beyond its size is
// read or written.
uint32_t PopCalibrationArray(Stack& stack, QelArray*& array)
{
    QelPtr handle;
    array = stack.PopIFArray(handle);
    if (!array || handle.type != qtDoubleArray)
        QELfatal_error(qeDoubleArrayRequired);
    if (array->Ready() < kCalibrationValues)
        QELruntime_error(qeArrayTooSmall, rtNotFatal, "Min size is 7");
    return std::min(array->Size(), kCalibrationValues);
}

}  // namespace

void ExecLowWarn(Stack& stack)
{
    BatteryWarnEnable(stack.PopShortInt());
}

void ExecGetBatt(Stack& stack)
{
    stack.Push(static_cast<long>(GetBatteryState()));
}

void ExecPowerOff(Stack&)
{
    GoodbyeCruelWorld();
}

void ExecRestart(Stack&)
{
    Restart();
}

void exec_vrefset(Stack& stack)
{
    QelArray* array = nullptr;
    const uint32_t n = PopCalibrationArray(stack, array);
    // Values the array has no room for keep what the file holds.
    vcal_params_t params = DefaultCalibration();
    if (n < kCalibrationValues)
        vcal_params_get(&params);
    for (uint32_t i = 0; i < n; ++i)
        params.*kMembers[i] = array->GetDouble(i);
    stack.Push(static_cast<long>(vcal_params_set(&params)));
}

void exec_vrefget(Stack& stack)
{
    vcal_params_t params = DefaultCalibration();
    vcal_params_get(&params);
    QelArray* array = nullptr;
    const uint32_t n = PopCalibrationArray(stack, array);
    for (uint32_t i = 0; i < n; ++i) {
        double value = params.*kMembers[i];
        array->Set(i, QelPtr(qtDouble, &value));
    }
}
