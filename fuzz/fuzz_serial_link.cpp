// What a PC program sends to the instrument's serial port: the serial
// remote-control client's messages (keys, serial data, command lines,
// block-transfer bytes, abort letters, chat) reassembled from the byte
// stream and served, and the argument blocks of the legacy file exchange.
//
// The input is read twice: fed in chunks to a serial client (its replies
// and transfers go nowhere; CATCH receives nothing), the client polled after
// each chunk, the clock moving on by the chunk's first byte in
// milliseconds; and as the argument block of each legacy command that reads
// fields.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "device/KeyboardFunctions.h"
#include "exchange/SerialClient.h"
#include "os/QelOS.h"
#include "exchange/Xchange.h"

namespace {

class FuzzedSerialClient : public SerialClient {
public:
    FuzzedSerialClient() : SerialClient(vell::fuzz::OS().GetRemoteMgr(), -1) {}
    void _SendBytes(const std::string&) override {}
    bool FX2Send(const std::string&) override { return true; }
    bool FX2Send(IOPath*) override { return true; }
    bool FX2Receive(IOPath*) override { return false; }
    int32_t MsCount() const override { return now; }

    int32_t now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    FuzzedSerialClient client;
    const std::vector<char> text(320, 'x');
    std::vector<char> cursor(6, 0);
    for (size_t at = 0; at < input.size(); at += 64) {
        client.now += static_cast<uint8_t>(input[at]) * 20;
        client.Incoming(input.substr(at, 64));
        while (client.Process()) {
        }
        client.SendText(text, text, cursor);
        client.SendVariables("v", "OPEN_USER&SYS", 2);
    }
    std::deque<uint8_t> comm;
    client.FromCommIn(comm);
    while (get_key() != -1) {
    }

    XchangeReceiveArgs receive;
    ReadReceiveArgs(input, receive);
    std::string name;
    short raw = 0;
    ReadSendArgs(input, name, raw);
    std::string from;
    std::string to;
    ReadRenameArgs(input, from, to);
    return 0;
}
