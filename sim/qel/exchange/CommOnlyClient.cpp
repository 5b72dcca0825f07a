#include "exchange/CommOnlyClient.h"

#include "device/link/NetFunctions.h"

namespace {

constexpr int kSerialDataPort = 7309;

}  // namespace

CommOnlyClient::CommOnlyClient(RemoteManager& manager, int id)
    : _BaseClient(manager, kCommOnly, id, kSerialDataPort, "unknown")
{
}

bool CommOnlyClient::Process()
{
    // While the peer does not read, what waits stays (up to its bound).
    if (!CommOut().empty() && !OutputFull()) {
        net_sendclientmessage(localPort(), CommOut());
        CommOut().clear();
    }
    return false;
}
