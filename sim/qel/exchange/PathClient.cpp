#include "exchange/PathClient.h"

PathClient::PathClient(RemoteManager* manager, int id, int port, const std::string& name)
    : manager_(manager), id_(id), port_(port), name_(name)
{
}

void PathClient::Incoming(const std::string& text)
{
    if (manager_)
        manager_->SendToNetPaths(id_, port_, text);
}

std::string PathClient::Status() const
{
    return std::to_string(id_) + "\t" + std::to_string(kPath) + "\t" + name_ + "\t" + std::to_string(port_);
}
