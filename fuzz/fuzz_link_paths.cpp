// What the serial and network paths read: bytes from clients of a service
// port (through the exchange's path clients to the network paths bound to
// them) and bytes from the serial port (to the OS's serial path and one a
// program opened), read back with the path readers and scanners, while
// clients connect and go and paths are opened and closed in between.
//
// The input is a list of steps; each starts with an operation byte, and
// takes the bytes its operation names after it (an input that ends early
// ends the list):
//   0 a: a client connects: id 1 + a % 3, on service 7400 + a / 3 % 2
//   1 a n bytes: client 1 + a % 3 sends n (0-255) bytes
//   2 a: client 1 + a % 3 goes
//   3 n bytes: n bytes arrive on the serial port
//   4 a: network path slot a % 4 is (re)opened on service 7400 + a / 4 % 2,
//        bound to client a / 8 % 4 (0: every client)
//   5 a: network path slot a % 4 is closed
//   6 a r: path a % 6 is read with reader r (below); paths 0-3 are the
//        network slots, 4 the OS's serial path, 5 the program's serial path
//   7 a n bytes: the n bytes are written to path a % 6
//   8 a n bytes: the n bytes (at most 8 kept) define path a % 6's read chain
// Readers r % 12: every byte; a line; an integer; a real; a word or quoted
// string; the next non-blank; read through a line end; a search for "ok";
// a byte pushed back and read again; the unread data as a string; the
// ready count and emptiness; a reset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <QByteArray>

#include "FuzzSupport.h"
#include "device/link/CommWorld.h"
#include "device/QelThread.h"
#include "exchange/RemoteManager.h"
#include "os/QelOS.h"
#include "exchange/CommPath.h"
#include "exchange/NetPath.h"
#include "io/PathAccess.h"

namespace {

constexpr int kFirstService = 7400;
constexpr int kNetSlots = 4;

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
    // A count byte and that many bytes (fewer when the input ends).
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

void Read(IOPath* path, uint8_t reader)
{
    std::string text;
    long number = 0;
    double real = 0;
    switch (reader % 12) {
    case 0:
        for (int i = 0; i < 4096 && PathGetChar(path) >= 0; ++i) {
        }
        break;
    case 1: PathScanStringEOL(path, text); break;
    case 2: PathScan(path, &number); break;
    case 3: PathScanDouble(path, 0, skipAny, &real); break;
    case 4: PathScanString(path, text); break;
    case 5: PathFirstNonSpace(path); break;
    case 6: path->ReadThru('\n', false, true, true, &text); break;
    case 7: {
        unsigned long where = 0;
        path->Find("ok", 2, where);
        break;
    }
    case 8: {
        const short c = PathGetChar(path);
        if (c >= 0) {
            PathUngetChar(c, path);
            PathGetChar(path);
        }
        break;
    }
    case 9: path->MakeString(); break;
    case 10:
        path->BytesReady();
        path->IsEmpty();
        break;
    case 11: PathReset(path); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QelOS& os = vell::fuzz::OS();
    RemoteManager& exchange = os.GetRemoteMgr();
    CommWorld* serial = TheQELThread ? TheQELThread->commWorld() : nullptr;

    std::unique_ptr<NetPath> net[kNetSlots];
    CommPath programComm(&exchange, 1, 10000, 10000);
    auto pathAt = [&](uint8_t a) -> IOPath* {
        const int index = a % (kNetSlots + 2);
        if (index < kNetSlots)
            return net[index].get();
        return index == kNetSlots ? os.GetCommPath() : &programComm;
    };

    Steps steps(data, size);
    uint8_t op = 0;
    uint8_t a = 0;
    std::string bytes;
    while (steps.Byte(op) && steps.Byte(a)) {
        switch (op % 9) {
        case 0: exchange.NewClient(1 + a % 3, kFirstService + a / 3 % 2); break;
        case 1:
            if (steps.Bytes(bytes))
                exchange.ClientMessage(1 + a % 3, bytes);
            break;
        case 2: exchange.ClientGone(1 + a % 3); break;
        case 3:
            // The operation's own byte counts as the first byte received.
            if (serial && steps.Bytes(bytes))
                serial->Incoming(QByteArray(1, static_cast<char>(a)) + QByteArray::fromStdString(bytes));
            break;
        case 4:
            net[a % kNetSlots] = std::make_unique<NetPath>(&exchange, a / 8 % 4, kFirstService + a / 4 % 2);
            break;
        case 5: net[a % kNetSlots].reset(); break;
        case 6: {
            uint8_t reader = 0;
            if (steps.Byte(reader))
                if (IOPath* path = pathAt(a))
                    Read(path, reader);
            break;
        }
        case 7:
            if (steps.Bytes(bytes))
                output_string(pathAt(a), bytes.c_str());
            break;
        case 8:
            if (steps.Bytes(bytes)) {
                bytes.resize(std::min<std::size_t>(bytes.size(), 8));
                PathSetConvertOut(pathAt(a), bytes.c_str());
            }
            break;
        }
    }

    // Nothing of this input stays for the next: clients, queued bytes, and
    // the OS's serial path as it was made.
    for (int id = 1; id <= 3; ++id)
        exchange.ClientGone(id);
    while (exchange.GetChar(1) >= 0) {
    }
    PathSetConvertOut(os.GetCommPath(), "");
    PathReset(os.GetCommPath());
    return 0;
}
