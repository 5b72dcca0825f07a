#pragma once

#include <string>

#include "exchange/BaseClient.h"

// A client on the serial-data port 7309: it receives what the instrument
// writes to its serial port and feeds what it sends into the instrument's
// serial input, with no framing.
class CommOnlyClient : public _BaseClient {
public:
    CommOnlyClient(RemoteManager& manager, int id);

    // Sends the comm output collected since the last poll in one piece.
    bool Process() override;
    void Incoming(const std::string& text) override { CommIn() += text; }
};
