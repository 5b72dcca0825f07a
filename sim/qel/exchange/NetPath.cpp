#include "exchange/NetPath.h"

#include "exchange/RemoteManager.h"

NetPath::NetPath(RemoteManager* exchange, int clientPort, int service)
    : IOPath(ptNetwork, true), exchange_(exchange), service(service), clientPort(clientPort)
{
    convertIn.Define("E");
    convertOut.Define("");
    if (exchange_)
        exchange_->AddNetPath(service, this);
}

NetPath::~NetPath()
{
    if (exchange_)
        exchange_->RemoveNetPath(this);
}

short NetPath::_add_char(char b)
{
    line += b;
    if (b == '\n') {
        const std::string text = std::move(line);
        line.clear();
        // A client that does not read is not given the line, which the
        // program is told as a refused write (error 2).
        if (exchange_ && !exchange_->Broadcast(clientPort, service, text)) {
            error = peWriteRefused;
            return -1;
        }
    }
    return static_cast<uint8_t>(b);
}

short NetPath::_get_char()
{
    if (incoming.empty()) {
        error = peNothingToRead;
        return -1;
    }
    const uint8_t b = incoming.front();
    incoming.pop_front();
    // A client held back for this path is read on as the program drains it.
    if (incoming.size() + 1 == RemoteManager::kBacklogBytes && exchange_)
        exchange_->ReadOn();
    return b;
}

void NetPath::_reset()
{
    incoming.clear();
    if (exchange_)
        exchange_->ReadOn();
}

void NetPath::Incoming(const std::string& text)
{
    incoming.insert(incoming.end(), text.begin(), text.end());
}
