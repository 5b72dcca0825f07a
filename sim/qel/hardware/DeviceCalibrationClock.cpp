// Kept apart from the rest of the calibration file because it is the one
// piece that reads the device clock.
#include "device/clock/ClockFunctions.h"
#include "hardware/DeviceCalibration.h"

short vcal_params_set(const vcal_params_t* params)
{
    unsigned long now = 0;
    read_timedate(&now);
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    secs_to_td(now, &year, &month, &day, &hour, &minute, &second);
    return vcal_params_write(params, year, month, day, hour, minute, second);
}
