#include "exchange/BaseClient.h"

_BaseClient::_BaseClient(RemoteManager& manager, ClientType kind, int id, int port, const std::string& name)
    : manager_(manager), kind_(kind), id_(id), port_(port), name_(name)
{
}

_BaseClient::~_BaseClient() = default;

bool _BaseClient::FromCommIn(std::deque<uint8_t>& queue)
{
    if (commIn_.empty())
        return false;
    queue.insert(queue.end(), commIn_.begin(), commIn_.end());
    commIn_.clear();
    return true;
}

std::string _BaseClient::Status() const
{
    return std::to_string(id_) + "\t" + std::to_string(int(kind_)) + "\t" + name_ + "\t" + std::to_string(port_);
}
