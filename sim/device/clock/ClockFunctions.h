#pragma once

#include <cstdint>
#include <string>

// The clock functions of the device's OS layer (language thread): the
// millisecond count, the one-second tick, the device clock with its offset
// from the host clock, the alarm, the ten user timers, date arithmetic and
// the time zone. The millisecond count, the tick and the user timers live on
// the thread object (TheQELThread); the device clock offset and the armed
// alarm are process-wide and outlive power cycles.
//
// Seconds count from 1970; dates and times are the host's local time (the
// process's TZ).

// Milliseconds since the language thread's run began; 0 without a thread
// object.
int32_t GetMsCount();
// 1 when a one-second tick came since the last call (reads and clears the
// thread object's ticked flag), else 0.
short IsTic();
// The device's tick fanned out to independent consumers (see TickFanOut):
// true when a tick came since this consumer last asked.
bool HasTicked(int16_t consumer);

// The device clock: host time plus the device's offset.
void read_timedate(unsigned long& secs);
// The same for C-style callers.
void read_timedate(unsigned long* secs);
// Makes the device clock read secs now (sets the offset).
void set_timedate(unsigned long secs);
// Arms the alarm at secs (0 disarms); gives secs.
unsigned long set_rtc_alarm(unsigned long secs);
// 1 when an alarm is armed and the device clock has reached it.
short is_rtc_alarm_ready();

// User timer n (0 to 9; other numbers are ignored): ms of 0 or less stops it,
// a timer running with that interval keeps its phase, otherwise it is
// (re)launched repeating every ms.
void set_cycle_timer(int n, long ms);
// 1 when user timer n fired since last asked (read and cleared); 0 for n
// outside 0 to 9.
short is_timer_ready(int n);

// 1 Sunday, 2 Monday, ... 7 Saturday. Months outside 1 to 12 and days
// outside the month roll over into the neighbouring months and years.
short day_of_week(int year, int month, int day);
// 1 to 366 for a valid date; rolls over like day_of_week.
short day_of_year(int year, int month, int day);

// The seconds at or below which secs_to_td takes a value as a duration.
constexpr unsigned long DurationLimitSecs = 30999999;

// Splits seconds. Up to DurationLimitSecs they are a duration: days, hours,
// minutes and seconds, with year and month 0 (a duration has none).
// Larger values are a point in time, split into the host's local date and
// time (taken as an unsigned 32-bit count since 1970).
void secs_to_td(unsigned long secs, short& year, short& month, short& day, short& hour, short& minute,
                short& second);
// The same for C-style callers; no pointer may be null.
void secs_to_td(unsigned long secs, short* year, short* month, short* day, short* hour, short* minute,
                short* second);
// Seconds since 1970 of a local date and time of the host; fields outside
// their ranges roll over.
uint32_t td_to_secs(short year, short month, short day, short hour, short minute, short second);

// The device's text form of a time: "Tue Mar  5 2024 09:07:02". A duration
// (see secs_to_td) has no calendar date; its day and month names print as
// "???".
std::string format_ctime(unsigned long secs);

// The device has one time zone, the host's.
std::string timezone_get();   // "LocalTime"
std::string timezone_list();  // "<LocalTime />"
void timezone_set(const std::string& name);  // nothing to set
