/*
 * Passes single bytes between the path interface and the exchange manager's timed functions, with
 * the time-outs stored by Open. Failures are reported through the return value and, in some cases,
 * the path's error field.
 */
#include "exchange/CommPath.h"

#include "device/link/CommFunctions.h"
#include "exchange/CommTimed.h"
#include "exchange/RemoteManager.h"

namespace {

// The port's type bit that makes it a serial port a path may use.
constexpr int16_t kSerialPortType = 2;

}  // namespace

CommPath::CommPath(RemoteManager* exchange, int port, long sendTimeout, long receiveTimeout)
    : IOPath(ptSerial, false), exchange_(exchange)
{
    Open(port, sendTimeout, receiveTimeout);
}

bool CommPath::Open(int port, long sendTimeout, long receiveTimeout)
{
    // The range is tested first, so the narrowing cast sees just port numbers that exist.
    if (port < 1 || port > NumSerialPorts() || !(comm_Type(static_cast<int16_t>(port)) & kSerialPortType))
        return open;
    this->port = port;
    this->sendTimeout = sendTimeout;
    this->receiveTimeout = receiveTimeout;
    convertIn.Define("E");
    convertOut.Define("");
    bytesWritten = 0;
    open = true;
    return open;
}

short CommPath::_add_char(char b)
{
    if (!exchange_) {
        error = peWriteRefused;
        return -1;
    }
    // Counts attempts: a byte that times out is included.
    ++bytesWritten;
    const short sent = CommTimedSend(*exchange_, static_cast<uint8_t>(b), sendTimeout);
    // An abort (-2) is passed on without setting error.
    if (sent == -1)
        error = peWriteRefused;
    return sent;
}

short CommPath::_get_char()
{
    // An empty input returns at once; the receive time-out applies after this test.
    if (_is_empty()) {
        error = peNothingToRead;
        return -1;
    }
    ++bytesRead;
    return CommTimedGet(*exchange_, receiveTimeout);
}

bool CommPath::_is_empty()
{
    return !exchange_ || exchange_->CommInEmpty(port);
}

long CommPath::BytesReady()
{
    return exchange_ ? exchange_->CommInReady(port) : 0;
}
