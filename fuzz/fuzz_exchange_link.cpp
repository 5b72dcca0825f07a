// What a PC program sends to the instrument's exchange over TCP: bytes
// reassembled into packets, D packets with keys, chat, serial input and
// back-channel commands (lists, files both ways, graphs, versions, real-time
// graph queries), from up to three clients on the remote-control port and
// the serial-data port, which connect and go in between.
//
// The input is a list of steps; each starts with an operation byte and a
// client byte a, and takes the bytes its operation names after them (an
// input that ends early ends the list):
//   0 a: client 1 + a % 3 connects, on 7309 when a & 4, else on 7300
//   1 a n bytes: client 1 + a % 3 sends n (0-255) bytes, and the manager
//        polls its clients
//   2 a: client 1 + a % 3 goes
//   3 a: the manager polls its clients
// Each input starts from the same device file system: the files an input
// made are removed afterwards.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "device/KeyboardFunctions.h"
#include "exchange/RemoteManager.h"
#include "os/QelOS.h"

namespace {

constexpr int kClients = 3;

class Steps {
public:
    Steps(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Byte(uint8_t& out)
    {
        if (next_ >= size_)
            return false;
        out = data_[next_++];
        return true;
    }
    bool Bytes(std::string& out)
    {
        uint8_t count = 0;
        if (!Byte(count))
            return false;
        const std::size_t take = std::min<std::size_t>(count, size_ - next_);
        out.assign(reinterpret_cast<const char*>(data_ + next_), take);
        next_ += take;
        return true;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vell::fuzz::RemoveAddedFiles();  // records the start on the first input
    RemoteManager& exchange = vell::fuzz::OS().GetRemoteMgr();

    Steps steps(data, size);
    uint8_t op = 0;
    uint8_t a = 0;
    std::string bytes;
    while (steps.Byte(op) && steps.Byte(a)) {
        const int id = 1 + a % kClients;
        switch (op % 4) {
        case 0: exchange.NewClient(id, (a & 4) ? 7309 : 7300); break;
        case 1:
            if (steps.Bytes(bytes)) {
                exchange.ClientMessage(id, bytes);
                exchange.Process();
            }
            break;
        case 2: exchange.ClientGone(id); break;
        case 3: exchange.Process(); break;
        }
    }

    // Nothing of this input stays for the next: clients, queued serial
    // input, keys and files.
    for (int id = 1; id <= kClients; ++id)
        exchange.ClientGone(id);
    while (exchange.GetChar(1) >= 0) {
    }
    while (get_key() != -1) {
    }
    vell::fuzz::RemoveAddedFiles();
    return 0;
}
