#include "exchange/PathClient.h"

#include "exchange/RemoteManager.h"

PathClient::PathClient(RemoteManager* manager, int id, int port, const std::string& name)
    : _BaseClient(kPath, id, port, name), manager_(manager)
{
}

void PathClient::Incoming(const std::string& text)
{
    if (manager_)
        manager_->SendToNetPaths(localPort(), Service(), text);
}
