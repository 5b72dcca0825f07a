// The block transfer against a peer whose bytes are the input. The first
// byte chooses the side and the target:
//   bits 0-1: 0 receive into a buffer (progress and errors on a display
//             path), 1 receive into a device file, 2 receive in the
//             background into a string, 3 send 1100 bytes in two packets
//             (the peer's bytes are its answers)
//   bit 2:    the link refuses every other byte handed to it
//   bit 3:    with 3, send from a buffer path with the display instead of
//             from a string in the background
// The peer's clock moves only while the engine idles, so time-outs pass at
// once; once its bytes are used up and a minute has passed on that clock it
// aborts the exchange (a receiver waits for the request without limit).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "io/BufferPath.h"
#include "io/CommChannel.h"
#include "io/FilePath.h"
#include "io/XferKinds.h"

namespace {

const char* const kReceivedFile = "/User/recv";
constexpr long kAbortAfterMs = 60000;

class InputPeer : public CommChannel {
public:
    InputPeer(const uint8_t* data, std::size_t size, bool refuseHalf)
        : data_(data), size_(size), refuseHalf_(refuseHalf) {}

    short TakeByte() override
    {
        if (next_ >= size_) {
            if (exhaustedAt_ < 0)
                exhaustedAt_ = now_;
            return -1;
        }
        return data_[next_++];
    }
    bool PutByte(uint8_t) override
    {
        if (refuseHalf_ && (++puts_ & 1))
            return false;
        return true;
    }
    bool Aborted() override { return exhaustedAt_ >= 0 && now_ - exhaustedAt_ >= kAbortAfterMs; }
    void Idle(long ms) override { now_ += ms > 0 ? ms : 1; }
    long Now() const { return now_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    bool refuseHalf_;
    unsigned puts_ = 0;
    long now_ = 0;
    long exhaustedAt_ = -1;
};

std::string Payload()
{
    std::string text;
    for (int i = 0; i < 1100; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    InputPeer peer(data + 1, size - 1, (mode & 4) != 0);
    TimedCommLink link(peer, [&peer] { return peer.Now(); });
    BufferPath display;

    switch (mode & 3) {
    case 0: {
        BufferPath target;
        PathXfer(link, &display).Receive(&target);
        break;
    }
    case 1: {
        {
            FilePath target(kReceivedFile, 6, "", "");
            if (target.IsValid())
                PathXfer(link, &display).Receive(&target);
        }
        vell::fuzz::RemoveDeviceFile(kReceivedFile);
        break;
    }
    case 2: {
        std::string received;
        StringBGXfer(true, true, link).Receive(received);
        break;
    }
    case 3:
        if (mode & 8) {
            BufferPath source(Payload());
            PathXfer(link, &display).Send(&source);
        } else {
            StringBGXfer(true, true, link).Send(Payload());
        }
        break;
    }
    return 0;
}
