/*
 * Holds two byte stores for each client: comm output, which waits under a cap until the transport
 * empties it, and comm input, which the manager collects in portions. Both are plain strings taken
 * from the front or appended at the back, so byte order is kept.
 */
#include "exchange/BaseClient.h"

#include <algorithm>

#include "device/link/NetFunctions.h"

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

size_t _BaseClient::ForCommOut(const std::string& text)
{
    // The comparison keeps the unsigned subtraction from wrapping. With 10 bytes of room and 25
    // offered, 10 are kept and 15 is returned.
    const size_t room = commOut_.size() < kCommOutBytes ? kCommOutBytes - commOut_.size() : 0;
    const size_t kept = std::min(room, text.size());
    commOut_.append(text, 0, kept);
    return text.size() - kept;
}

size_t _BaseClient::ForCommOut(uint8_t ch)
{
    if (commOut_.size() >= kCommOutBytes)
        return 1;
    commOut_ += static_cast<char>(ch);
    return 0;
}

bool _BaseClient::OutputFull() const
{
    return id_ >= 0 && net_clientfull(id_);
}

std::string _BaseClient::Status() const
{
    return std::to_string(id_) + "\t" + std::to_string(int(kind_)) + "\t" + name_ + "\t" + std::to_string(port_);
}
