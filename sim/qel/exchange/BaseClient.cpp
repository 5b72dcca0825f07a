#include "exchange/BaseClient.h"

#include <algorithm>

_BaseClient::_BaseClient(RemoteManager& manager, ClientType kind, int id, int port, const std::string& name)
    : manager_(manager), kind_(kind), id_(id), port_(port), name_(name)
{
}

_BaseClient::~_BaseClient() = default;

bool _BaseClient::FromCommIn(std::deque<uint8_t>& queue, size_t most)
{
    const size_t count = std::min(most, commIn_.size());
    if (count == 0)
        return false;
    queue.insert(queue.end(), commIn_.begin(), commIn_.begin() + std::ptrdiff_t(count));
    commIn_.erase(0, count);
    return true;
}

std::string _BaseClient::Status() const
{
    return std::to_string(id_) + "\t" + std::to_string(int(kind_)) + "\t" + name_ + "\t" + std::to_string(port_);
}
