#include "device/clock/ClockFunctions.h"

#include <atomic>
#include <cstdio>
#include <ctime>

#include "device/LanguageThreadSide.h"

namespace {

// The device clock minus the host clock, in seconds, and the armed alarm
// (seconds since 1970, 0 when none). Both live as long as the process, so
// power off and on keep the device clock. Atomics: cheap, and safe should a
// front end read the clock.
std::atomic<int64_t> fakeTimeDiff{0};
std::atomic<uint64_t> alarm_secs{0};

const char* const moy[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Thursday is "Thr" on the device.
const char* const dow[7] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};

int64_t hostSecs()
{
    return static_cast<int64_t>(std::time(nullptr));
}

long floorDiv(long a, long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar; the
// month is brought into 1 to 12 first, carrying into the year, and the day
// is counted from the first of that month, so any values roll over.
long daysFromCivil(long year, long month, long day)
{
    const long m0 = month - 1;
    year += floorDiv(m0, 12);
    month = m0 - floorDiv(m0, 12) * 12 + 1;
    year -= month <= 2 ? 1 : 0;
    const long era = floorDiv(year, 400);
    const long yoe = year - era * 400;
    const long mp = (month + 9) % 12;
    const long doy = (153 * mp + 2) / 5;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (day - 1);
}

}  // namespace

int32_t GetMsCount()
{
    return TheLanguageSide ? TheLanguageSide->_qelMsCount() : 0;
}

short IsTic()
{
    return TheLanguageSide && TheLanguageSide->_qelHasTicked() ? 1 : 0;
}

void read_timedate(unsigned long& secs)
{
    secs = static_cast<unsigned long>(hostSecs() + fakeTimeDiff.load());
}

void read_timedate(unsigned long* secs)
{
    read_timedate(*secs);
}

void set_timedate(unsigned long secs)
{
    fakeTimeDiff.store(static_cast<int64_t>(secs) - hostSecs());
}

unsigned long set_rtc_alarm(unsigned long secs)
{
    alarm_secs.store(secs);
    return secs;
}

short is_rtc_alarm_ready()
{
    // The alarm rings by the device clock, the one SETTDS sets.
    const uint64_t alarm = alarm_secs.load();
    return alarm != 0 && static_cast<uint64_t>(hostSecs() + fakeTimeDiff.load()) >= alarm ? 1 : 0;
}

void set_cycle_timer(int n, long ms)
{
    if (TheLanguageSide)
        TheLanguageSide->_qelSetUserTimer(n, ms);
}

short is_timer_ready(int n)
{
    return TheLanguageSide && TheLanguageSide->_qelUserTimerTriggered(n) ? 1 : 0;
}

short day_of_week(int year, int month, int day)
{
    // 1970-01-01 was a Thursday (5 on the device's scale).
    const long days = daysFromCivil(year, month, day);
    return static_cast<short>((days + 4) - floorDiv(days + 4, 7) * 7 + 1);
}

short day_of_year(int year, int month, int day)
{
    return static_cast<short>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1) + 1);
}

void secs_to_td(unsigned long secs, short& year, short& month, short& day, short& hour, short& minute,
                short& second)
{
    if (secs <= DurationLimitSecs) {
        const unsigned long daySecs = 24 * 3600;
        const unsigned long rest = secs % daySecs;
        year = 0;
        month = 0;
        day = static_cast<short>(secs / daySecs);
        hour = static_cast<short>(rest / 3600);
        minute = static_cast<short>(rest % 3600 / 60);
        second = static_cast<short>(rest % 60);
        return;
    }
    const std::time_t t = static_cast<std::time_t>(static_cast<uint32_t>(secs));
    std::tm local{};
    localtime_r(&t, &local);
    year = static_cast<short>(local.tm_year + 1900);
    month = static_cast<short>(local.tm_mon + 1);
    day = static_cast<short>(local.tm_mday);
    hour = static_cast<short>(local.tm_hour);
    minute = static_cast<short>(local.tm_min);
    second = static_cast<short>(local.tm_sec);
}

void secs_to_td(unsigned long secs, short* year, short* month, short* day, short* hour, short* minute,
                short* second)
{
    secs_to_td(secs, *year, *month, *day, *hour, *minute, *second);
}

uint32_t td_to_secs(short year, short month, short day, short hour, short minute, short second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<uint32_t>(std::mktime(&local));
}

std::string format_ctime(unsigned long secs)
{
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    secs_to_td(secs, year, month, day, hour, minute, second);
    const char* dayName = "???";
    const char* monthName = "???";
    if (month >= 1 && month <= 12) {
        monthName = moy[month - 1];
        dayName = dow[day_of_week(year, month, day) - 1];
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %2d %4d %02d:%02d:%02d", dayName, monthName, day, year, hour, minute,
                  second);
    return text;
}

std::string timezone_get()
{
    return "LocalTime";
}

std::string timezone_list()
{
    return "<LocalTime />";
}

void timezone_set(const std::string&)
{
}
