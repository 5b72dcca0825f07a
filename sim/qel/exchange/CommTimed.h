#pragma once

// The exchange manager's timed comm functions on the instrument's comm port
// (the language side of the serial link). They are a TimedCommLink
// (io/CommChannel.h) over the exchange's channel: while no byte is there,
// or the byte is refused, the OS idle hook runs and the exchange polls its
// clients until the time has passed. Defined by the exchange subsystem.

class RemoteManager;

// One byte within ms: 0 to 255, -1 on time-out, -2 as soon as a file
// exchange is aborted.
short CommTimedGet(RemoteManager& exchange, long ms);
// One byte handed to the exchange within ms: 0 sent, -1 time-out, -2 when
// a file exchange was aborted (also right after a successful send).
short CommTimedSend(RemoteManager& exchange, short byte, long ms);
