/*
 * Checks the raw binary form that BPRINT writes and BENTER reads, using an in-memory path. Each
 * transfer pushes the item, then the path, and pops the byte count the keyword returns, or -1 when
 * data runs short. Numeric arrays carry a two-byte element count before their data, whereas a
 * pointer array writes just its members in turn. The path is shared by the steps of a case, so it
 * is reopened wherever a step must start with empty contents.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "KeywordRunner.h"
#include "io/PathAccess.h"
#include "io/BufferPath.h"
#include "HeldValues.h"
#include "values/QelPtrArray.h"

namespace {

class BinaryRecords : public KeywordRunner {
protected:
    // Runs the keyword on the item (already pushed) and the path; gives n.
    long Transfer(const char* keyword)
    {
        stack().Push(qtIOPath, &path);
        Run(keyword);
        return stack().PopLongInt();
    }

    std::string Written() { return path.MakeString(); }

    BufferPath path;
};

TEST_F(BinaryRecords, PrintWritesRawValues)
{
    // 258 is 0x0102, so the expected bytes 02 01 show the low byte coming first.
    int16_t value = 258;
    stack().Push(qtInt, &value);
    EXPECT_EQ(Transfer("BPRINT"), 2);
    EXPECT_EQ(Written(), std::string("\x02\x01", 2));
    EXPECT_EQ(stack().Count(), 0u);

    path.Open(0);
    Held chars(qtCharArray, 8);
    SetText(chars, "abcdef");
    // Only ready elements are written: two count bytes and three characters make 5, although the
    // text has six.
    chars.array()->SetReady(3);
    stack().Push(chars.h);
    EXPECT_EQ(Transfer("BPRINT"), 5);
    EXPECT_EQ(Written(), std::string("\x03\x00" "abc", 5));

    path.Open(0);
    Held doubles(qtDoubleArray, 4);
    Fill(doubles, {1.5, -2});
    Held record(qtPtrArray, 2);
    record.array()->AppendPtr(QelPtr(qtInt, &value));
    record.array()->AppendPtr(doubles.h);
    stack().Push(record.h);
    // The INT takes 2 bytes, the DOUBLE array's count 2 and its elements 16, which makes 20. The
    // second DOUBLE therefore starts at 2 + 2 + 8 = 12.
    EXPECT_EQ(Transfer("BPRINT"), 20);
    const std::string bytes = Written();
    ASSERT_EQ(bytes.size(), 20u);
    double second = 0;
    std::memcpy(&second, bytes.data() + 12, 8);
    EXPECT_EQ(second, -2.0);

    // A stack number stays and is written as a LONG.
    path.Open(0);
    Run("-2");
    EXPECT_EQ(Transfer("BPRINT"), 8);
    EXPECT_EQ(stack().PopLongInt(), -2);
    EXPECT_EQ(Written(), std::string("\xfe\xff\xff\xff\xff\xff\xff\xff", 8));

    // What has no binary form writes nothing.
    path.Open(0);
    BufferPath other;
    stack().Push(qtIOPath, &other);
    EXPECT_EQ(Transfer("BPRINT"), 0);
    EXPECT_EQ(Written(), "");
}

TEST_F(BinaryRecords, EnterReadsAndKeepsRecordsAligned)
{
    path.Open(0);
    // The count says 8 but the array holds 5. BENTER stores ABCDE and reports 2 + 5 = 7 bytes, yet
    // also passes over FGH, so the next read finds Z.
    PathBinWrite(&path, "\x08\x00" "ABCDEFGHZ", 11);
    Held chars(qtCharArray, 5);
    stack().Push(chars.h);
    EXPECT_EQ(Transfer("BENTER"), 7);
    EXPECT_EQ(chars.array()->Ready(), 5u);
    EXPECT_EQ(TextOf(chars), "ABCDE");
    char next = 0;
    stack().Push(qtChar, &next);
    EXPECT_EQ(Transfer("BENTER"), 1);
    EXPECT_EQ(next, 'Z');

    // The count missing: -1 and the array as it was.
    stack().Push(chars.h);
    EXPECT_EQ(Transfer("BENTER"), -1);
    EXPECT_EQ(TextOf(chars), "ABCDE");

    // A stack integer is read in place.
    path.Open(0);
    const long encoded = 0x0102030405060708;
    PathBinWrite(&path, reinterpret_cast<const char*>(&encoded), 8);
    Run("1");
    EXPECT_EQ(Transfer("BENTER"), 8);
    EXPECT_EQ(stack().PopLongInt(), encoded);

    // Short array data: -1 and nothing ready.
    path.Open(0);
    // The count promises four characters and only two follow.
    PathBinWrite(&path, "\x04\x00" "ab", 4);
    stack().Push(chars.h);
    EXPECT_EQ(Transfer("BENTER"), -1);
    EXPECT_EQ(chars.array()->Ready(), 0u);
}

TEST_F(BinaryRecords, TheCountFieldLimitsALongArray)
{
    Held chars(qtCharArray, 70000);
    // 70000 does not fit the 16-bit count, so both the count and the data stop at 65535 elements.
    chars.array()->SetReady(70000);
    stack().Push(chars.h);
    EXPECT_EQ(Transfer("BPRINT"), 2 + 65535);
    const std::string bytes = Written();
    ASSERT_EQ(bytes.size(), 2u + 65535u);
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xff");
}

TEST_F(BinaryRecords, ARecordThatHoldsItselfStops)
{
    Held loop(qtPtrArray, 2);
    int16_t value = 1;
    loop.array()->AppendPtr(QelPtr(qtInt, &value));
    loop.array()->AppendPtr(loop.h);
    stack().Push(loop.h);
    stack().Push(qtIOPath, &path);
    EXPECT_EQ(FatalErrorOf([&] { Run("BPRINT"); }), "Too much recursion");
    // The fatal error ended the run early, so leftover operands are cleared before the next
    // attempt.
    stack().Flush();
    stack().Push(loop.h);
    stack().Push(qtIOPath, &path);
    EXPECT_EQ(FatalErrorOf([&] { Run("BENTER"); }), "Too much recursion");
    stack().Flush();
    // The 2 stands on top, where the keyword expects its path.
    Run("1 2");
    EXPECT_EQ(FatalErrorOf([&] { Run("BPRINT"); }), "IOPATH required");
}

}  // namespace
