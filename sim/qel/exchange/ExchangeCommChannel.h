#pragma once

#include <cstdint>
#include <string>

#include "io/CommChannel.h"

class RemoteManager;

// The instrument's comm link as the block transfer sees it: the exchange
// manager's comm routing on its serial port (ThePort). While a byte waits,
// the OS idles (timers, keys and simulator events are served) and the
// exchange polls its clients, as the timed comm functions do; an Escape key
// or a PC's abort ends the wait.
class ExchangeCommChannel : public CommChannel {
public:
    explicit ExchangeCommChannel(RemoteManager& exchange) : exchange_(exchange) {}

    short TakeByte() override;
    bool PutByte(uint8_t byte) override;
    bool Aborted() override;
    void Idle(long ms) override;
    short SendString(const std::string& text) override;
    bool IsEchoActive() override;
    void Process() override;

private:
    RemoteManager& exchange_;
};

// The device's millisecond count, the clock of transfers over the exchange.
long ExchangeMs();
