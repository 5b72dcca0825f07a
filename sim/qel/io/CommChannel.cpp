/*
 * Turns a channel that does not wait into timed transfers by trying, checking the clock and idling
 * for the time left, until success, abort or time-out.
 */
#include "io/CommChannel.h"

#include <chrono>

long SteadyMs()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

short TimedCommLink::Get(long ms)
{
    const long start = clock_();
    for (;;) {
        if (channel_.Aborted())
            return -2;
        const short c = channel_.TakeByte();
        if (c >= 0)
            return c;
        // The try comes before this test, so even an ms of 0 makes one. With ms 100 and 30 gone,
        // Idle is given 70.
        const long left = ms - (clock_() - start);
        if (left <= 0)
            return -1;
        channel_.Idle(left);
    }
}

short TimedCommLink::Send(short byte, long ms)
{
    const long start = clock_();
    for (;;) {
        if (channel_.PutByte(static_cast<uint8_t>(byte)))
            return channel_.Aborted() ? -2 : 0;
        if (channel_.Aborted())
            return -2;
        const long left = ms - (clock_() - start);
        if (left <= 0)
            return -1;
        channel_.Idle(left);
    }
}
