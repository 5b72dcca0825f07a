/*
 * Pins down how in-memory paths read, write, move their positions, take bytes back, run conversion
 * chains and copy to other paths. Reads advance the "empty" position and writes the "fill"
 * position, and what lies between them is the text left to read. The chain set by SetConvertOut
 * works on reads, the one set by SetConvertIn on writes, while pushed-back bytes are read first
 * and skip the chain. Errors stay set until ResetError but do not block later reads. The closing
 * test checks that a path destroys the parse tool attached to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "io/BufferPath.h"
#include "io/QueuePath.h"
#include "io/ParsePath.h"

namespace {

// Reads the path to its end. Bytes arrive as 0 to 255 in a short, so byte 255 is not mistaken for
// the -1 that ends the loop.
std::string ReadAll(IOPath& path) {
    std::string out;
    for (short c = path.GetChar(); c >= 0; c = path.GetChar())
        out.push_back(static_cast<char>(c));
    return out;
}

TEST(BufferPath, ReadsItsTextThenReportsTheEnd) {
    BufferPath path(std::string("abc"));
    EXPECT_EQ(path.Type(), ptBuffer);
    EXPECT_EQ(path.BytesReady(), 3);
    EXPECT_EQ(path.GetChar(), 'a');
    EXPECT_EQ(path.GetChar(), 'b');
    EXPECT_EQ(path.GetChar(), 'c');
    EXPECT_EQ(path.GetError(), peNone);
    // Reading the last byte sets no error; only the attempt to read past it does.
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.GetError(), peNothingToRead);
}

TEST(BufferPath, WritingAfterMovingTheFillBackOverwrites) {
    BufferPath path(std::string("abc"));
    path.SetFill(1, srStart);
    path.AddChar('x');
    // 'x' replaces 'b' and the fill becomes 2. A range given explicitly may reach up to the size
    // and still sees the old 'c', while the call without arguments stops at the fill.
    EXPECT_EQ(path.MakeString(0, path.GetSize()), "axc");
    EXPECT_EQ(path.GetFill(), 2u);
    EXPECT_EQ(path.MakeString(), "ax");
}

TEST(BufferPath, PositionsBeyondTheSizeAreClampedWithError3) {
    struct Move {
        long offset;
        SeekRef ref;
        unsigned long expected;
        PathError error;
    };
    // Every row starts at read position 0 in a store of three bytes, so -1 from the end gives 3 -
    // 1 = 2, and -1 from the current position becomes a huge unsigned number that is cut to 3.
    const Move moves[] = {
        {10, srStart, 3, peBadPosition},
        {-1, srCurrent, 3, peBadPosition},   // wraps, then clamps
        {-1, srEnd, 2, peNone},
        {1, srStart, 1, peNone},
    };
    for (const Move& m : moves) {
        BufferPath path(std::string("abc"));
        path.SetEmpty(m.offset, m.ref, true);
        EXPECT_EQ(path.GetEmpty(), m.expected) << m.offset << " from " << m.ref;
        EXPECT_EQ(path.GetError(), m.error) << m.offset << " from " << m.ref;
    }
}

TEST(BufferPath, ErrorsAreStickyUntilCleared) {
    BufferPath path(std::string("a"));
    path.SetEmpty(10, srStart, true);
    EXPECT_EQ(path.GetChar(), -1);
    path.SetEmpty(0, srStart, true);
    EXPECT_EQ(path.GetChar(), 'a');
    EXPECT_NE(path.GetError(), peNone);
    path.ResetError();
    EXPECT_EQ(path.GetError(), peNone);
}

TEST(BufferPath, FillBelowTheReadPositionReadsNothing) {
    BufferPath path(std::string("abcd"));
    path.SetEmpty(3, srStart, true);
    path.SetFill(1, srStart);
    // The count is 1 - 3 = -2. IsEmpty is false although nothing can be read, so a loop that waits
    // for IsEmpty would not end in this state.
    EXPECT_LT(path.BytesReady(), 0);
    EXPECT_FALSE(path.IsEmpty());
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.MakeString(), "");
}

TEST(BufferPath, TerminatedTextGrowsAFullStoreByOne) {
    BufferPath path(std::string("abc"));
    path.GetChar();
    // The closing zero needs a place behind the last byte. The store of three is full, so the call
    // grows it to four, and the size changes although the text does not.
    EXPECT_STREQ(path.DataAsCStr(), "bc");
    EXPECT_EQ(path.GetSize(), 4u);
    path.SetEmpty(0, srEnd, true);
    EXPECT_STREQ(path.DataAsCStr(), "");
}

TEST(BufferPath, DirectAccess) {
    BufferPath path(std::string("abcdef"));
    EXPECT_EQ(*path.DataAt(2), 'c');
    EXPECT_EQ(path.DataAt(6), nullptr);
    path.SetDataAt(0, 'A');
    path.SetDataAt(99, 'Z');
    EXPECT_EQ(path.MakeString(0, 99), "Abcdef");
    EXPECT_EQ(path.MakeString(7, 1), "");

    // Copy within the store, growing it: the source is read before growth.
    EXPECT_TRUE(path.Copy(5, 0ul, 4));
    // Four bytes from offset 0 land at offset 5, replacing 'f' and extending the store from 6 to 9
    // bytes. The ul suffix makes the second argument an offset, since a plain 0 could also be a
    // null pointer.
    EXPECT_EQ(path.MakeString(0, 99), "AbcdeAbcd");
    // Offsets 8 to 12 would be needed, but the store ends at 9.
    EXPECT_FALSE(path.Copy(0, 8ul, 5));

    // Writing four bytes from offset 7 extends the store to 11; Grow then adds to that size
    // instead of setting it, which gives 13.
    path.Set(7, '-', 4);
    EXPECT_EQ(path.MakeString(0, 99), "AbcdeAb----");
    EXPECT_TRUE(path.Grow(2));
    EXPECT_EQ(path.GetSize(), 13u);
}

TEST(BufferPath, HugeRequestsAreRefusedWithoutThrowing) {
    BufferPath path(std::string("abc"));
    EXPECT_FALSE(path.Grow(~0ul));
    // The end of this copy, ~0ul - 1 + 2, wraps to 0, so a check on the sum alone would let it
    // through. Set returns nothing to test here, so the unchanged size is the evidence for it.
    EXPECT_FALSE(path.Copy(~0ul - 1, "xy", 2));
    path.Set(~0ul - 10, 'x', 5);
    EXPECT_EQ(path.GetSize(), 3u);
}

TEST(BufferPath, ResetEmptiesTheStore) {
    BufferPath path(std::string("abc"));
    path.UngetChar('z');
    path.Reset();
    EXPECT_EQ(path.GetSize(), 0u);
    EXPECT_EQ(path.GetFill(), 0u);
    EXPECT_TRUE(path.IsEmpty());
    path.Close();
    EXPECT_FALSE(path.IsValid());
    EXPECT_EQ(path.AddChar('a'), -1);
}

TEST(QueuePath, CountsAreTotalsSinceOpening) {
    QueuePath path;
    EXPECT_EQ(path.Type(), ptQueue);
    for (char c : std::string("xyz"))
        path.AddChar(c);
    EXPECT_EQ(path.GetChar(), 'x');
    EXPECT_EQ(path.GetEmpty(), 1u);
    EXPECT_EQ(path.GetFill(), 3u);
    EXPECT_EQ(path.GetSize(), 2u);
    EXPECT_EQ(path.BytesReady(), 2);
    // Reset drops the two unread bytes but keeps the totals at 1 and 3, so after it their
    // difference is no longer the number of bytes ready. Open is what sets the totals back to 0.
    path.Reset();
    EXPECT_EQ(path.GetEmpty(), 1u);
    EXPECT_EQ(path.GetFill(), 3u);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.GetError(), peNothingToRead);
    path.Open();
    EXPECT_EQ(path.GetFill(), 0u);
}

TEST(IOPath, PushedBackBytesComeOutMostRecentFirstAndBypassTheChain) {
    BufferPath path(std::string("x"));
    path.SetConvertOut("C;,");
    path.UngetChar(';');
    path.UngetChar('b');
    // Pushing back -1 adds nothing: the next read still gives 'b'.
    path.UngetChar(-1);
    EXPECT_EQ(path.GetChar(), 'b');
    EXPECT_EQ(path.GetChar(), ';');
    EXPECT_EQ(path.GetChar(), 'x');
}

TEST(IOPath, WritingMinusOneWithoutAChainWritesByte255) {
    BufferPath plain(0u);
    plain.AddChar(-1);
    EXPECT_EQ(plain.GetChar(), 255);

    BufferPath filtered(0u);
    filtered.SetConvertIn("g");
    filtered.AddChar('\r');   // held by the chain
    // With a chain set, -1 is not stored as byte 255: the fill stays 0.
    EXPECT_EQ(filtered.AddChar(-1), -1);
    EXPECT_EQ(filtered.GetFill(), 0u);
}

TEST(IOPath, ASwallowingReadChainReadsOn) {
    BufferPath path(std::string("a\rb"));
    path.SetConvertOut("g");
    EXPECT_EQ(path.GetChar(), 'a');
    EXPECT_EQ(path.GetChar(), '\n');   // the CR was held until b came
    // To deliver the line end the path had to read 'b' as well, so the read position is already 3
    // while 'b' still waits in the chain.
    EXPECT_EQ(path.GetEmpty(), 3u);
    EXPECT_EQ(path.GetChar(), 'b');
    EXPECT_EQ(path.GetChar(), -1);

    BufferPath crlf(std::string("a\rb"));
    crlf.SetConvertOut("E");
    EXPECT_EQ(ReadAll(crlf), "a\r\nb");
}

TEST(IOPath, BinaryTransfersBypassChainsAndUngetStack) {
    BufferPath source(std::string("a\nb\n"));
    source.SetConvertOut("E");
    source.UngetChar('z');
    char buffer[10] = {};
    // Only the four stored bytes come back of the ten asked for: the pushed-back 'z' is not among
    // them, and the line ends are unchanged.
    EXPECT_EQ(source.BinRead(buffer, 10), 4);
    EXPECT_EQ(std::string(buffer, 4), "a\nb\n");

    RecordingPath target(3);
    target.SetConvertIn("E");
    EXPECT_EQ(target.BinWrite("a\nbc", 4), 3);
    EXPECT_EQ(target.written, "a\nb");
}

TEST(IOPath, SendToPushesARefusedByteBack) {
    BufferPath source(std::string("abcdef"));
    RecordingPath target(2);
    // 'c' has already left the source when the target refuses it, so without the push-back it
    // would be lost.
    source.SendTo(&target);
    EXPECT_EQ(target.written, "ab");
    EXPECT_EQ(source.GetChar(), 'c');

    BufferPath all(std::string("abcdef"));
    RecordingPath sink;
    // For a copy without a range, -1 is the normal result: the source was read to its end.
    EXPECT_EQ(all.SendTo(&sink), -1);
    EXPECT_EQ(sink.written, "abcdef");
}

TEST(IOPath, SendToARangeRestoresTheReadPosition) {
    BufferPath source(std::string("abcdef"));
    source.GetChar();
    RecordingPath sink;
    EXPECT_EQ(source.SendTo(&sink, 2, 3, true), 3);
    EXPECT_EQ(sink.written, "cde");
    EXPECT_EQ(source.GetEmpty(), 1u);
    EXPECT_EQ(source.SendTo(nullptr, 0, 3, true), 0);
}

TEST(IOPath, RestoreStateBringsBackSavedPushBacksOnly) {
    BufferPath path(std::string("abc"));
    path.GetChar();
    path.UngetChar('s');
    path.SaveState();
    path.GetChar();
    path.GetChar();
    path.UngetChar('n');
    // The saved state is read position 1 with 's' pushed back. Since then 's' and 'b' were read
    // and 'n' was pushed back; restoring undoes all three, so 'n' never appears.
    path.RestoreState();
    EXPECT_EQ(ReadAll(path), "sbc");
}

TEST(IOPath, ClosedPathRefusesEverything) {
    BufferPath path(std::string("abc"));
    path.Close();
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.UngetChar('a'), -1);
    EXPECT_EQ(path.BinWrite("a", 1), -1);
    long value = 7;
    EXPECT_EQ(path.ScanLong(0, 10, skipAny, &value), -1);
}

}  // namespace

namespace {

TEST(IOPath, APathCopiedIntoItselfStops) {
    QueuePath queue;
    queue.output_string("ab");
    // Each byte read is added behind the unread ones, so a copy that ran until the source was
    // empty would not end.
    queue.SendTo(&queue);
    EXPECT_EQ(ReadAll(queue), "ab");

    BufferPath buffer(std::string("xy"));
    buffer.GetChar();
    buffer.SendTo(&buffer);
    // Only 'y' was unread when the copy began, so one byte is appended.
    EXPECT_EQ(buffer.MakeString(0, buffer.GetFill()), "xyy");
}

TEST(IOPath, ChainsHaveABoundedLength) {
    // One 'e' already turns CR LF into LF and further ones find nothing to change, so the result
    // is the same however many are kept.
    PathFilter chain(std::string(100000, 'e').c_str());
    std::string out;
    chain.AddLine("a\r\nb", out);
    EXPECT_EQ(out, "a\nb");
}

}  // namespace

namespace {

// Counts its destructions in a variable of the test, which must outlive the path; hence the inner
// block below.
class CountedParseTool : public ParsePath {
public:
    explicit CountedParseTool(int& deleted) : deleted_(deleted) {}
    ~CountedParseTool() override { ++deleted_; }

private:
    int& deleted_;
};

TEST(IOPath, OwnsTheParseToolAttachedToIt) {
    int deleted = 0;
    {
        BufferPath path(0u);
        // The companion pointer takes over the new object, so the test must not delete it; a count
        // of 1 rules out both a leak and a second delete.
        path.SetParseTool(MakePathCompanion<JParseTool>(new CountedParseTool(deleted)));
        EXPECT_NE(path.ParseTool(), nullptr);
    }
    EXPECT_EQ(deleted, 1);
}

}  // namespace
