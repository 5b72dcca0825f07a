// The block transfer against a peer whose bytes are the input, and the
// immediate copy of one path into another (XFER) against the copy a byte
// at a time. The first byte chooses:
//   bit 4:    the copy: then the next three bytes choose the pair of path
//             kinds, their conversion chains, a range and pushed-back bytes,
//             two more the room of a limited destination, and the rest is
//             the source's text; any difference from the copy a byte at a
//             time aborts
// otherwise the side and the target of the block transfer:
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
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "ByteReader.h"
#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "io/CommChannel.h"
#include "io/FilePath.h"
#include "io/QueuePath.h"
#include "io/XferKinds.h"
#include "values/QelCharArray.h"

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

// A path of a kind (0 buffer, 1 char array, 2 char array locked with room
// for `room` more bytes, 3 device file, 4 queue) holding the text.
struct CopyEnd {
    CopyEnd(int kind, const std::string& text, std::size_t room, const char* file)
    {
        switch (kind) {
        case 0: path = std::make_unique<BufferPath>(text); break;
        case 1:
        case 2:
            array = std::make_unique<QelCharArray>(text);
            if (kind == 2) {
                array->Resize(static_cast<uint32_t>(text.size() + room));
                array->Lock();
            }
            path = std::make_unique<CArrayPath>(array.get());
            break;
        case 3:
            vell::fuzz::WriteDeviceFile(file, text);
            path = std::make_unique<FilePath>(file, 3, "", "");
            break;
        default:
            path = std::make_unique<QueuePath>();
            path->AddText(text.data(), text.size());
            break;
        }
    }
    // What it holds from its start, the path then closed.
    std::string Held()
    {
        path->SetEmpty(0, srStart, true);
        path->SetConvertOut("");
        std::string all;
        for (short c = path->GetChar(); c >= 0; c = path->GetChar())
            all.push_back(static_cast<char>(c));
        path->Close();
        return all;
    }
    std::unique_ptr<QelCharArray> array;
    std::unique_ptr<IOPath> path;
};

void Check(bool same)
{
    if (!same)
        std::abort();
}

void CompareCopies(const uint8_t* data, std::size_t size)
{
    vell::fuzz::ByteReader in(data, size);
    const uint8_t kinds = in.Byte();
    const uint8_t chains = in.Byte();
    const uint8_t flags = in.Byte();
    const std::size_t room = in.Byte() | (std::size_t(in.Byte()) << 8);
    const long start = in.Byte();
    const long count = in.Byte() * 16;
    std::string text;
    while (!in.AtEnd())
        text.push_back(static_cast<char>(in.Byte()));
    static const char* const kReads[] = {"", "e", "E", "t4", "ee", "g"};
    static const char* const kWrites[] = {"", "e", "E", "n"};
    static const char* const kFiles[] = {"/User/c0", "/User/c1", "/User/c2", "/User/c3"};

    short results[2] = {0, 0};
    long moved[2] = {0, 0};
    std::string rest[2];
    std::string held[2];
    unsigned long position[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        CopyEnd from(kinds % 4 == 2 ? 3 : kinds % 4 == 3 ? 4 : kinds % 4, text, 0, kFiles[2 * i]);
        CopyEnd to(kinds / 4 % 5, "held", room, kFiles[2 * i + 1]);
        IOPath& source = *from.path;
        IOPath& target = *to.path;
        source.SetConvertOut(kReads[chains % 6]);
        target.SetConvertIn(kWrites[chains / 6 % 4]);
        if (flags & 2) {
            source.GetChar();
            source.UngetChar('\r');
        }
        if (i == 0) {
            if (flags & 1)
                moved[i] = source.SendTo(&target, start, count, (flags & 4) != 0);
            else
                results[i] = source.SendTo(&target);
        } else if (flags & 1) {
            const unsigned long remembered = source.GetEmpty();
            source.SetEmpty(start, srStart, true);
            while (moved[i] < count) {
                const short c = source.GetChar();
                if (c < 0)
                    break;
                if (target.AddChar(c) == -1) {
                    source.UngetChar(c);
                    break;
                }
                ++moved[i];
            }
            if (flags & 4)
                source.SetEmpty(static_cast<long>(remembered), srStart, true);
        } else {
            for (results[i] = -1;;) {
                const short c = source.GetChar();
                if (c < 0)
                    break;
                if (target.AddChar(c) == -1) {
                    results[i] = source.UngetChar(c);
                    break;
                }
            }
        }
        position[i] = source.GetEmpty();
        for (short c = source.GetChar(); c >= 0; c = source.GetChar())
            rest[i].push_back(static_cast<char>(c));
        target.AddChar(-1);
        held[i] = to.Held();
        from.path->Close();
    }
    Check(results[0] == results[1] && moved[0] == moved[1] && position[0] == position[1]);
    Check(rest[0] == rest[1] && held[0] == held[1]);
    for (const char* file : kFiles)
        vell::fuzz::RemoveDeviceFile(file);
}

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
    if (mode & 0x10) {
        CompareCopies(data + 1, size - 1);
        return 0;
    }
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
