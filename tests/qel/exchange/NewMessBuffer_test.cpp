#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/EthernetClient.h"
#include "exchange/NewMessBuffer.h"

namespace {

using Packets = std::vector<std::pair<std::string, std::string>>;

std::string Length(uint32_t n)
{
    return EthernetClient::FourByteValue(n);
}

Packets Drain(NewMessBuffer& buffer)
{
    Packets packets;
    std::string tag;
    std::string payload;
    while (buffer.NextMessage(tag, payload))
        packets.emplace_back(tag, payload);
    return packets;
}

}  // namespace

// Packets are read from chunks cut anywhere; bytes before a "<" are
// skipped, a ">" inside a payload is payload, a zero length completes a
// packet at once, and a tag of several letters is read whole.
TEST(NewMessBuffer, ReassemblesPacketsFromAnyChunks)
{
    const std::string stream = "junk>" + std::string("<D>") + Length(0) + "<D>" + Length(5) + "a>b<c" + "<XYZ>"
                               + Length(2) + "hi";
    const Packets expected{{"D", ""}, {"D", "a>b<c"}, {"XYZ", "hi"}};
    for (size_t cut1 = 0; cut1 <= stream.size(); cut1 += 3)
        for (size_t cut2 = cut1; cut2 <= stream.size(); cut2 += 5) {
            NewMessBuffer buffer;
            buffer.Add(stream.substr(0, cut1));
            buffer.Add(stream.substr(cut1, cut2 - cut1));
            buffer.Add(stream.substr(cut2));
            EXPECT_EQ(Drain(buffer), expected) << cut1 << " " << cut2;
            EXPECT_FALSE(buffer.InFrame());
        }
}

// A declared length beyond the limit or an overlong tag drops the frame at
// once and the next packet is read; a frame left incomplete past the
// time-out is dropped before new bytes join it, but not before.
TEST(NewMessBuffer, DropsOversizedOverlongAndStaleFrames)
{
    NewMessBuffer buffer(100);
    buffer.Add("<D>" + Length(101) + "<D>" + Length(1) + "x", 0);
    buffer.Add("<" + std::string(NewMessBuffer::kMaxTag + 1, 'T') + ">" + "<D>" + Length(1) + "y", 0);
    EXPECT_EQ(Drain(buffer), (Packets{{"D", "x"}, {"D", "y"}}));
    EXPECT_EQ(buffer.TakeDropped(), 2u);

    buffer.Add("<D>" + Length(50) + "part", 1000);
    buffer.Add("more", 1000 + NewMessBuffer::kPartialTimeoutMs);
    EXPECT_TRUE(buffer.InFrame());
    EXPECT_FALSE(buffer.DropStale(1000 + 2 * NewMessBuffer::kPartialTimeoutMs));
    buffer.Add("<D>" + Length(1) + "z", 1001 + 2 * NewMessBuffer::kPartialTimeoutMs);
    EXPECT_EQ(Drain(buffer), (Packets{{"D", "z"}}));
    EXPECT_EQ(buffer.TakeDropped(), 1u);
}

TEST(NewMessBuffer, BigEndianValues)
{
    EXPECT_EQ(EthernetClient::FourByteValue(0x01020304), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(EthernetClient::UnsignedFromString(std::string("\xFF\x00\x00\x07z", 5)), 0xFF000007u);
    EXPECT_EQ(EthernetClient::UnsignedFromString(std::string("\x01\x02\x03", 3)), 0u);
    EXPECT_EQ(EthernetClient::Bundle("T", "abc"), std::string("T\0\0\0\x03" "abc", 8));
}

// A packet counts as unfinished from the "<" that began it until a packet is
// complete again: bytes dripping in keep its start, and a frame dropped as
// stale still leaves it unfinished. Silence after complete packets does not.
TEST(NewMessBuffer, KnowsSinceWhenAPacketIsLeftUnfinished)
{
    NewMessBuffer buffer(100);
    uint32_t since = 0;
    buffer.Add("<D>" + Length(2) + "ok", 10);
    EXPECT_FALSE(buffer.UnfinishedSince(since));

    buffer.Add("<D>" + Length(60) + "a", 500);
    buffer.Add("b", 2000);
    buffer.Add("c", 4000);
    ASSERT_TRUE(buffer.UnfinishedSince(since));
    EXPECT_EQ(since, 500u);
    EXPECT_TRUE(buffer.DropStale(9000));
    ASSERT_TRUE(buffer.UnfinishedSince(since));
    EXPECT_EQ(since, 500u);

    buffer.Add("<D>" + Length(1) + "z", 9500);
    EXPECT_FALSE(buffer.UnfinishedSince(since));
    EXPECT_FALSE(buffer.DeclaredTooLong());

    // A length beyond the limit leaves the packet unfinished until the next
    // complete one.
    buffer.Add("<D>" + Length(0x80000000u), 10000);
    ASSERT_TRUE(buffer.UnfinishedSince(since));
    EXPECT_EQ(since, 10000u);
    EXPECT_TRUE(buffer.DeclaredTooLong());
    buffer.Add("<D>" + Length(1) + "z", 10001);
    EXPECT_FALSE(buffer.UnfinishedSince(since));
    EXPECT_FALSE(buffer.DeclaredTooLong());
}
