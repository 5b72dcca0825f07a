/*
 * Carries text lines between a path and the exchange. Written bytes gather in line and go out as
 * one broadcast at each line feed, while text from Incoming waits in a queue that _get_char
 * empties from the front. Construction registers the path with the exchange and destruction
 * removes it.
 */
#include "io/NetPath.h"

#include "exchange/RemoteManager.h"
#include "os/QelOS.h"

namespace {

RemoteManager* Exchange()
{
    return TheOS ? &TheOS->GetRemoteMgr() : nullptr;
}

}  // namespace

NetPath::NetPath(int clientPort, int service) : IOPath(ptNetwork, true), service(service), clientPort(clientPort)
{
    convertIn.Define("E");
    convertOut.Define("");
    if (RemoteManager* exchange = Exchange())
        exchange->AddNetPath(service, this);
}

NetPath::~NetPath()
{
    if (RemoteManager* exchange = Exchange())
        exchange->RemoveNetPath(this);
}

short NetPath::_add_char(char b)
{
    line += b;
    if (b == '\n') {
        // Emptied before Broadcast, so anything written to this path during that call starts a new
        // line.
        const std::string text = std::move(line);
        line.clear();
        if (RemoteManager* exchange = Exchange())
            exchange->Broadcast(clientPort, service, text);
    }
    // The unsigned cast returns byte 0xFF as 255, not as the failure value -1.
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
    return b;
}

void NetPath::Incoming(const std::string& text)
{
    incoming.insert(incoming.end(), text.begin(), text.end());
}
