/*
 * Checks the conversion between local dates and seconds, the date text, weekday and day of the
 * year, the adjustable device clock with its alarm, and the thread clocks when no thread object
 * exists. Seconds up to DurationLimitSecs are split as a duration and larger values as a point in
 * local time, so tests that depend on the zone set it first through ZoneScope. The device clock
 * and its alarm keep their state between calls; the test that changes them clears the alarm and
 * sets the clock back to host time at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "device/clock/ClockFunctions.h"

namespace {

// Sets the process's time zone for one test and puts the previous one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        // The old value is copied because the pointer from getenv may no longer hold once setenv
        // changes the variable. had_ keeps an unset TZ apart from an empty one, so that the
        // destructor can unset it again.
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; the destructor does the same after putting the
        // old one back.
        tzset();
    }
    ~ZoneScope()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

struct Split {
    short year, month, day, hour, minute, second;
};

Split split(unsigned long secs)
{
    Split s{};
    secs_to_td(secs, s.year, s.month, s.day, s.hour, s.minute, s.second);
    return s;
}

}  // namespace

TEST(ClockFunctions, CTimeOfALocalDateInAnyZone)
{
    // Each pass restores the old zone before the next one sets its own. The same local date must
    // come back in each zone, though the seconds in between differ.
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        ZoneScope scope(zone);
        const uint32_t secs = td_to_secs(2024, 3, 5, 9, 7, 2);
        EXPECT_EQ(format_ctime(secs), "Tue Mar  5 2024 09:07:02") << zone;
        const Split s = split(secs);
        EXPECT_EQ(s.year, 2024);
        EXPECT_EQ(s.month, 3);
        EXPECT_EQ(s.day, 5);
        EXPECT_EQ(s.hour, 9);
    }
    ZoneScope scope("UTC0");
    EXPECT_EQ(td_to_secs(2024, 3, 5, 9, 7, 2), 1709629622u);
    // Thursday is "Thr" on the device, and single-digit days are padded.
    EXPECT_EQ(format_ctime(td_to_secs(2023, 6, 1, 0, 0, 0)), "Thr Jun  1 2023 00:00:00");
    EXPECT_EQ(format_ctime(td_to_secs(2023, 12, 31, 23, 59, 59)), "Sun Dec 31 2023 23:59:59");
}

TEST(ClockFunctions, SmallValuesAreDurations)
{
    ZoneScope scope("EST5");
    // One second short of a day: 23:59:59 with a day count of 0, since days of a duration count
    // from 0.
    const Split s = split(86399);
    EXPECT_EQ(s.second, 59);
    EXPECT_EQ(s.minute, 59);
    EXPECT_EQ(s.hour, 23);
    EXPECT_EQ(s.day, 0);
    EXPECT_EQ(s.month, 0);  // a duration has no month or year
    EXPECT_EQ(s.year, 0);

    // The limit is 358 days and 19:06:39, which is 30999999 seconds, and still counts as a
    // duration.
    const Split limit = split(DurationLimitSecs);
    EXPECT_EQ(limit.day, 358);
    EXPECT_EQ(limit.year, 0);

    // Just above the limit: a point in time, in the host's zone.
    const Split after = split(DurationLimitSecs + 1);   // 1970-12-25 19:06:40 UTC
    EXPECT_EQ(after.year, 1970);
    EXPECT_EQ(after.month, 12);
    EXPECT_EQ(after.day, 25);
    // EST5 is five hours behind UTC, so 19:06:40 UTC becomes 14:06:40.
    EXPECT_EQ(after.hour, 14);
    EXPECT_EQ(after.minute, 6);
    EXPECT_EQ(after.second, 40);
}

TEST(ClockFunctions, CTimeOfADurationKeepsItsNamesInRange)
{
    // A duration has month 0 and no weekday, so both names become question marks. The day is
    // padded to two places and the year to four; a day of 358 simply takes three.
    EXPECT_EQ(format_ctime(86399), "??? ???  0    0 23:59:59");
    EXPECT_EQ(format_ctime(0), "??? ???  0    0 00:00:00");
    EXPECT_EQ(format_ctime(DurationLimitSecs), "??? ??? 358    0 19:06:39");
}

TEST(ClockFunctions, DayOfWeekAndYear)
{
    struct Case {
        int year, month, day;
        // Weekdays run from 1 for Sunday. The day of the year starts at 1 on January 1 of the year
        // given, even when the month rolls into another year: 2023-12-01 lies 31 days before
        // 2024-01-01, giving 1 - 31 = -30.
        short weekday, yearday;
    };
    const Case cases[] = {
        {2023, 1, 1, 1, 1},      // a Sunday
        {2024, 2, 29, 5, 60},    // leap day, a Thursday
        {2024, 12, 31, 3, 366},  // a Tuesday
        {2023, 12, 31, 1, 365},
        {1970, 1, 1, 5, 1},
        {2000, 3, 1, 4, 61},
        {1969, 12, 31, 4, 365},
        {2023, 13, 1, 2, 366},   // rolls into 2024-01-01, a Monday, 366 days after 2023-01-01
        {2024, 0, 1, 6, -30},    // 2023-12-01
    };
    for (const Case& c : cases) {
        EXPECT_EQ(day_of_week(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(day_of_year(c.year, c.month, c.day), c.yearday) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(ClockFunctions, TheDeviceClockRunsOffsetAndTheAlarmRingsByIt)
{
    const auto host = static_cast<unsigned long>(std::time(nullptr));
    set_timedate(host + 3600);
    unsigned long device = 0;
    read_timedate(device);
    // Two seconds of slack, since the host clock moves on between the calls.
    EXPECT_NEAR(double(device), double(host + 3600), 2.0);

    set_rtc_alarm(host + 1800);   // past for the device clock, not for the host
    EXPECT_EQ(is_rtc_alarm_ready(), 1);
    // The device clock is at host + 3600, so this alarm is still 1800 seconds ahead.
    set_rtc_alarm(host + 5400);
    EXPECT_EQ(is_rtc_alarm_ready(), 0);
    set_timedate(host - 3600);
    set_rtc_alarm(host - 1800);   // past for the host, not for the device clock
    EXPECT_EQ(is_rtc_alarm_ready(), 0);
    // One second behind the device clock, which now stands at host - 3600.
    set_rtc_alarm(host - 3601);
    EXPECT_EQ(is_rtc_alarm_ready(), 1);
    // Zero clears the alarm; it does not count as a time long past, which would ring at once.
    EXPECT_EQ(set_rtc_alarm(0), 0u);
    EXPECT_EQ(is_rtc_alarm_ready(), 0);

    set_timedate(static_cast<unsigned long>(std::time(nullptr)));
    read_timedate(device);
    EXPECT_NEAR(double(device), double(std::time(nullptr)), 2.0);
}

TEST(ClockFunctions, WithoutAThreadObjectTheThreadClocksAreQuiet)
{
    EXPECT_EQ(GetMsCount(), 0);
    EXPECT_EQ(IsTic(), 0);
    // Setting a timer is accepted without a thread object, but the timer does not become ready.
    set_cycle_timer(0, 100);
    EXPECT_EQ(is_timer_ready(0), 0);
    EXPECT_EQ(timezone_get(), "LocalTime");
    EXPECT_EQ(timezone_list(), "<LocalTime />");
}
