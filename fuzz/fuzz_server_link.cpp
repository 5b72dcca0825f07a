// What another instrument's exchange server sends on a link this instrument
// opened: packets reassembled from the byte stream; R answers to the
// greeting (accepted, refused, logged), X ends, D packets with keys, chat,
// serial input and back-channel commands; the deadman on the device clock.
//
// The input's first byte picks the greeting (bit 0: the remote text empty,
// which makes an "<I>" greeting). The rest is fed in chunks of 64 bytes to
// the link, which is polled after each chunk; before each chunk the device
// clock moves on by the chunk's first byte in seconds, so that long
// silences (over 120 s) come up. What the link sends goes nowhere. Each
// input starts from the same device file system: the files an input made
// are removed afterwards.
//
// No more bytes come while the instrument waits for the peer (a transfer's
// time-outs, the pause before the link closes): its idles may wait kWaitMs
// in all for real; after that each idle is ended at once, and Escape is
// pressed as a user ends a transfer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/KeyCodes.h"
#include "device/clock/ClockFunctions.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "exchange/RemoteManager.h"
#include "exchange/VellServerClient.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"

namespace {

constexpr std::size_t kChunk = 64;
constexpr long kWaitMs = 2;

long waitedMs = 0;

void OnIdle(long ms)
{
    if (ms < 1)
        return;
    if (ms <= kWaitMs - waitedMs) {
        waitedMs += ms;
        return;
    }
    waitedMs = kWaitMs;
    if (TheQELThread->keysQueued())
        TheQELThread->wakeup();
    else
        TheQELThread->keyPress(static_cast<unsigned short>(KeyCode::Escape));
}

class FuzzedServerLink : public VellServerClient {
public:
    FuzzedServerLink(const std::string& remote, IOPath* log)
        : VellServerClient(vell::fuzz::OS().GetRemoteMgr(), 7, "peer", remote, "local", log)
    {
    }

protected:
    void SendOnConnection(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    TheLanguageSide->_qelSetIdleHook(&OnIdle);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vell::fuzz::RemoveAddedFiles();  // records the start on the first input
    if (size == 0)
        return 0;
    vell::fuzz::OS().GetRemoteMgr();

    waitedMs = 0;
    unsigned long start = 0;
    read_timedate(start);
    BufferPath replies;
    {
        FuzzedServerLink link((data[0] & 1) ? "" : "remote", &replies);
        link.Activate(7);
        unsigned long clock = start;
        for (std::size_t at = 1; at < size; at += kChunk) {
            const std::size_t take = std::min(kChunk, size - at);
            clock += data[at];
            set_timedate(clock);
            link.Incoming(std::string(reinterpret_cast<const char*>(data + at), take));
            link.Process();
        }
        link.DeleteOnClose();
    }

    // Nothing of this input stays for the next: the clock, serial input
    // queued by the manager, keys and files.
    set_timedate(start);
    RemoteManager& exchange = vell::fuzz::OS().GetRemoteMgr();
    while (exchange.GetChar(1) >= 0) {
    }
    while (get_key() != -1) {
    }
    vell::fuzz::RemoveAddedFiles();
    return 0;
}
