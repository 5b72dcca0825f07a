#pragma once

// The device calibration record, kept in the tag-text file "/dev/.vcal" and
// moved by the voltage-reference keywords to and from a program array of
// seven reals as one block, in this order.
struct vcal_params_t {
    double v5ref;     // the 5 V reference
    double v12max;    // range of the 12-bit outputs
    double v12min;
    double v8_1max;   // range of the first group of 8-bit outputs
    double v8_1min;
    double v8_2max;   // range of the second group of 8-bit outputs
    double v8_2min;
};
static_assert(sizeof(vcal_params_t) == 7 * sizeof(double), "the record is seven reals in a row");

// The device file that holds the record.
inline constexpr const char* kCalibrationFile = "/dev/.vcal";

// Writes the record, dated by the device clock, over "/dev/.vcal": 0 written,
// 1 the file could not be opened or not be written whole.
short vcal_params_set(const vcal_params_t* params);

// Writes the record over "/dev/.vcal" with the given date and time; the same
// results as vcal_params_set.
short vcal_params_write(const vcal_params_t* params, short year, short month, short day,
                        short hour, short minute, short second);

// Reads the values found in "/dev/.vcal" into the record. A value whose tag
// or attribute is not found, and every value when the file is missing, keeps
// what the caller put there.
void vcal_params_get(vcal_params_t* params);
