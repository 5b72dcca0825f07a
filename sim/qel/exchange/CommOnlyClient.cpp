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
    if (!CommOut().empty()) {
        net_sendclientmessage(localPort(), CommOut());
        CommOut().clear();
    }
    return false;
}
