// Copying one path into another (XFER's immediate copy) moves blocks where
// it can, yet leaves everything as a copy a byte at a time through GetChar
// and AddChar leaves it: the same bytes out, the same bytes left to read,
// the same read position and result, for every pair of path kinds, with
// and without conversion chains, with bytes pushed back and with
// destinations that refuse part of the copy.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "TestEnvironment.h"
#include "TestPaths.h"
#include "device/QelThread.h"
#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "io/FilePath.h"
#include "io/QueuePath.h"
#include "values/QelCharArray.h"

namespace {

enum class Kind { Buffer, Chars, LockedChars, File, Queue, Device, LimitedDevice };

const Kind kSources[] = {Kind::Buffer, Kind::Chars, Kind::File, Kind::Queue, Kind::Device};
const Kind kDestinations[] = {Kind::Buffer, Kind::Chars, Kind::LockedChars, Kind::File, Kind::Queue,
                              Kind::LimitedDevice};
// "e" takes runs; "E" and "t4" want their bytes one by one.
const char* const kReadChains[] = {"", "e", "E", "t4"};
const char* const kWriteChains[] = {"", "e", "E"};

// One path of a kind, with what it needs kept alive beside it.
struct OnePath {
    std::unique_ptr<QelCharArray> array;
    std::unique_ptr<IOPath> path;
    std::string file;  // the device file of a file path
    RecordingPath* device = nullptr;
};

class PathCopy : public testing::Test {
protected:
    void SetUp() override { thread.setFileSystemBase(QString::fromStdString(fs.path())); }

    // A source holding the text, or a destination holding `held` to start
    // with; limit: where a limited destination starts to refuse.
    OnePath Make(Kind kind, const std::string& text, size_t limit)
    {
        OnePath one;
        switch (kind) {
        case Kind::Buffer: one.path = std::make_unique<BufferPath>(text); break;
        case Kind::Chars:
        case Kind::LockedChars:
            one.array = std::make_unique<QelCharArray>(text);
            if (kind == Kind::LockedChars) {
                // Room for `limit` bytes more, and no growing.
                one.array->Resize(static_cast<uint32_t>(text.size() + limit));
                one.array->Lock();
            }
            one.path = std::make_unique<CArrayPath>(one.array.get());
            break;
        case Kind::File:
            one.file = "/f" + std::to_string(++files);
            fs.write(one.file.substr(1), text);
            one.path = std::make_unique<FilePath>(one.file.c_str(), 3, "", "");
            one.path->SetEmpty(0, srStart, true);
            break;
        case Kind::Queue:
            one.path = std::make_unique<QueuePath>();
            one.path->AddText(text.data(), text.size());
            break;
        case Kind::Device:
        case Kind::LimitedDevice: {
            auto device = std::make_unique<RecordingPath>(kind == Kind::LimitedDevice ? long(limit) : -1, text);
            one.device = device.get();
            one.path = std::move(device);
            break;
        }
        }
        return one;
    }

    // All a destination holds.
    std::string Held(OnePath& one)
    {
        if (one.device)
            return one.device->written;
        if (one.array)
            return std::string(static_cast<const char*>(one.array->TheData(0)), one.array->Ready());
        if (!one.file.empty()) {
            one.path->Close();
            return fs.read(one.file.substr(1));
        }
        std::string all;
        one.path->SetEmpty(0, srStart, true);
        for (short c = one.path->GetChar(); c >= 0; c = one.path->GetChar())
            all.push_back(static_cast<char>(c));
        return all;
    }

    vell::test::TempFolder fs;
    qel_thread thread;
    int files = 0;
};

// The copy a byte at a time.
short CopyByBytes(IOPath& from, IOPath& to)
{
    for (;;) {
        const short c = from.GetChar();
        if (c < 0)
            return -1;
        if (to.AddChar(c) == -1)
            return from.UngetChar(c);
    }
}

long CopyByBytes(IOPath& from, IOPath& to, long start, long count, bool restore)
{
    const unsigned long remembered = from.GetEmpty();
    from.SetEmpty(start, srStart, true);
    long moved = 0;
    while (moved < count) {
        const short c = from.GetChar();
        if (c < 0)
            break;
        if (to.AddChar(c) == -1) {
            from.UngetChar(c);
            break;
        }
        ++moved;
    }
    if (restore)
        from.SetEmpty(static_cast<long>(remembered), srStart, true);
    return moved;
}

// Bytes with many line ends of every kind, blanks and tabs.
std::string Text(std::mt19937& random, size_t length)
{
    static const std::string kBytes = "ab\r\n\r\n \t\x80\xFFxyz";
    std::string text(length, ' ');
    for (char& c : text)
        c = kBytes[random() % kBytes.size()];
    return text;
}

}  // namespace

TEST_F(PathCopy, GivesWhatACopyByteByByteGives)
{
    std::mt19937 random(11);
    int cases = 0;
    for (const Kind from : kSources) {
        for (const Kind to : kDestinations) {
            for (const char* readChain : kReadChains) {
                for (const char* writeChain : kWriteChains) {
                    // Now and then more than one run of a file (64 KiB).
                    const size_t length = random() % 8 == 0 ? 140000 + random() % 1000 : random() % 3000;
                    const std::string text = Text(random, length);
                    const size_t limit = random() % (length + 2);
                    const bool ranged = random() % 3 == 0;
                    const long start = static_cast<long>(random() % (length + 1));
                    const long count = static_cast<long>(random() % (length + 5));
                    const bool pushBack = random() % 3 == 0;
                    const std::string title = std::to_string(int(from)) + ">" + std::to_string(int(to)) + " read '"
                                              + readChain + "' write '" + writeChain + "' length "
                                              + std::to_string(length) + (ranged ? " ranged" : "");

                    OnePath source[2] = {Make(from, text, 0), Make(from, text, 0)};
                    OnePath target[2] = {Make(to, "held", limit), Make(to, "held", limit)};
                    long result[2] = {0, 0};
                    for (int i = 0; i < 2; ++i) {
                        IOPath& in = *source[i].path;
                        IOPath& out = *target[i].path;
                        in.SetConvertOut(readChain);
                        out.SetConvertIn(writeChain);
                        if (pushBack) {
                            in.GetChar();
                            in.UngetChar('\r');
                            in.UngetChar('q');
                        }
                        if (i == 0)
                            result[i] = ranged ? in.SendTo(&out, start, count, true) : in.SendTo(&out);
                        else
                            result[i] = ranged ? CopyByBytes(in, out, start, count, true) : CopyByBytes(in, out);
                    }
                    ASSERT_EQ(result[0], result[1]) << title;
                    ASSERT_EQ(source[0].path->GetEmpty(), source[1].path->GetEmpty()) << title;
                    ASSERT_EQ(source[0].path->GetError(), source[1].path->GetError()) << title;
                    std::string rest[2];
                    for (int i = 0; i < 2; ++i)
                        for (short c = source[i].path->GetChar(); c >= 0; c = source[i].path->GetChar())
                            rest[i].push_back(static_cast<char>(c));
                    ASSERT_EQ(rest[0], rest[1]) << title;
                    ASSERT_EQ(target[0].path->GetError(), target[1].path->GetError()) << title;
                    // A final byte still held in a chain goes out as it would.
                    target[0].path->AddChar(-1);
                    target[1].path->AddChar(-1);
                    ASSERT_EQ(Held(target[0]), Held(target[1])) << title;
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, 5 * 6 * 4 * 3);
}
