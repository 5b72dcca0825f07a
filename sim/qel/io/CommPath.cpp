/*
 * Connects a path to a serial port through the operating system's exchange manager, with a
 * separate time limit for each direction.
 */
#include "io/CommPath.h"

#include "device/link/CommFunctions.h"
#include "exchange/CommTimed.h"
#include "exchange/RemoteManager.h"
#include "os/QelOS.h"

namespace {

// The port's type bit that makes it a serial port a path may use.
constexpr int16_t kSerialPortType = 2;

RemoteManager* Exchange()
{
    return TheOS ? &TheOS->GetRemoteMgr() : nullptr;
}

}  // namespace

CommPath::CommPath(int port, long sendTimeout, long receiveTimeout) : IOPath(ptSerial, false)
{
    Open(port, sendTimeout, receiveTimeout);
}

bool CommPath::Open(int port, long sendTimeout, long receiveTimeout)
{
    // A refused port leaves an earlier binding as it was, and the result is then the old open
    // flag.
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
    if (!TheOS) {
        error = peWriteRefused;
        return -1;
    }
    // Counted before the send, so a byte that fails to go out counts too.
    ++bytesWritten;
    const short sent = CommTimedSend(*Exchange(), static_cast<uint8_t>(b), sendTimeout);
    if (sent == -1)
        error = peWriteRefused;
    return sent;
}

short CommPath::_get_char()
{
    // With nothing waiting, the call fails at once instead of using up the receive timeout.
    if (_is_empty()) {
        error = peNothingToRead;
        return -1;
    }
    ++bytesRead;
    return CommTimedGet(*Exchange(), receiveTimeout);
}

bool CommPath::_is_empty()
{
    RemoteManager* exchange = Exchange();
    // A missing exchange counts as empty, which keeps _get_char from dereferencing null.
    return !exchange || exchange->CommInEmpty(port);
}

long CommPath::BytesReady()
{
    RemoteManager* exchange = Exchange();
    return exchange ? exchange->CommInReady(port) : 0;
}
