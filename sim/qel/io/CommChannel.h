#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The raw side of the instrument's comm link as the block transfer sees it:
// bytes are taken and handed over without waiting, and the waiting itself
// (TimedCommLink) idles the system between tries. The exchange manager
// provides the real channel over its comm port; tests provide a scripted
// peer.
class CommChannel {
public:
    virtual ~CommChannel() = default;

    // A waiting byte, 0 to 255, or -1 when none is there now.
    virtual short TakeByte() = 0;
    // Hands one byte over; false while it is refused.
    virtual bool PutByte(uint8_t byte) = 0;
    // True once the exchange has aborted the file exchange.
    virtual bool Aborted() { return false; }
    // Lets the system run while a caller waits: the OS idle hook and one
    // poll of the exchange, returning after at most ms milliseconds or as
    // soon as something happened.
    virtual void Idle(long ms) = 0;
    // A whole string at once through the exchange's string output (used
    // while the exchange echoes comm traffic); 0.
    virtual short SendString(const std::string& text)
    {
        for (char c : text)
            PutByte(static_cast<uint8_t>(c));
        return 0;
    }
    // True while the exchange echoes comm traffic.
    virtual bool IsEchoActive() { return false; }
    // Lets the exchange serve its clients once.
    virtual void Process() {}
};

// Milliseconds from a fixed start; only differences are used.
using MsClock = std::function<long()>;

// The host's monotonic clock in milliseconds.
long SteadyMs();

// The timed comm functions over a channel: each waits at most the given
// time, measured on the clock, idling the channel while it waits.
class TimedCommLink {
public:
    explicit TimedCommLink(CommChannel& channel, MsClock clock = SteadyMs)
        : channel_(channel), clock_(std::move(clock)) {}

    // One byte within ms: 0 to 255, -1 on time-out, -2 as soon as the
    // exchange aborted.
    short Get(long ms);
    // Hands one byte over within ms: 0 sent, -1 time-out, -2 aborted (also
    // right after a successful send).
    short Send(short byte, long ms);

    long Now() const { return clock_(); }
    CommChannel& Channel() { return channel_; }

private:
    CommChannel& channel_;
    MsClock clock_;
};
