/*
 * Hands arriving text to the manager's network paths and asks it for their backlog, using one port
 * and service pair.
 */
#include "exchange/PathClient.h"

#include "exchange/RemoteManager.h"

PathClient::PathClient(RemoteManager& manager, int id, int port, const std::string& name)
    : _BaseClient(manager, kPath, id, port, name)
{
}

size_t PathClient::Backlog() const
{
    return Manager().NetPathBacklog(localPort(), Service());
}

void PathClient::Incoming(const std::string& text)
{
    Manager().SendToNetPaths(localPort(), Service(), text);
}
