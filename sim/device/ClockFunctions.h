#pragma once

// The device clock of the OS layer, as far as the file-system services use
// it. These are the clock functions' own declarations; their definitions
// live with the rest of the clock (device clock offset, alarm, timers and
// time keywords).

// Stores the device clock: host time in seconds since 1970 plus the device's
// offset.
void read_timedate(unsigned long* seconds);

// Splits seconds into their parts. Up to 30999999 seconds are a duration
// (day, hour, minute, second; year and month are not touched); larger values
// are a point in time, split in the host's local time.
void secs_to_td(unsigned long seconds, short* year, short* month, short* day,
                short* hour, short* minute, short* second);
