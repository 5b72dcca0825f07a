#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/MessBuffer.h"

using namespace std::string_literals;

namespace {

void Feed(MessBuffer& buffer, const std::string& bytes, uint32_t now = 0)
{
    for (char c : bytes)
        buffer.Add(static_cast<unsigned char>(c), now);
}

std::vector<int> Keys(MessBuffer& buffer)
{
    std::vector<int> keys;
    for (int key = buffer.NextKey(); key >= 0; key = buffer.NextKey())
        keys.push_back(key);
    return keys;
}

}  // namespace

// Key messages: a stray byte before the type letter is discarded, keys are
// two bytes high byte first, an odd last byte is dropped, and an empty
// message only counts.
TEST(MessBuffer, KeyMessages)
{
    struct Case {
        std::string bytes;
        std::vector<int> keys;
        uint32_t messages;
    };
    const std::vector<Case> cases{
        {std::string("q\x00K\x00\x02\x12\x34", 8), {0x1234}, 1},
        {std::string("K\x00\x03\x01\x41\x7F", 6), {0x0141}, 1},
        {std::string("K\x00\x04\x00\x0D\xFF\xFF", 7), {0x000D, 0xFFFF}, 1},
        {std::string("K\x00\x00Y\x00\x00", 6), {}, 2},
    };
    for (const Case& c : cases) {
        MessBuffer buffer;
        Feed(buffer, c.bytes);
        EXPECT_EQ(Keys(buffer), c.keys);
        EXPECT_EQ(buffer.PacketCount(), c.messages);
        EXPECT_FALSE(buffer.HasFY());
        EXPECT_FALSE(buffer.InMessage());
    }
}

// Each type fills its own queue; lines are taken up to LF, without it,
// and a queue without LF gives up what is left.
TEST(MessBuffer, QueuesAndLines)
{
    MessBuffer buffer;
    Feed(buffer, "C\x00\x02" "ab" "Y\x00\x0A" "ID:L\nDIRS\n" "Z\x00\x01" "L" "M\x00\x03" "hi\n" "X\x00\x01\x06"s);
    EXPECT_EQ(buffer.PacketCount(), 5u);
    EXPECT_EQ(buffer.CommCount(), 2u);
    EXPECT_EQ(buffer.NextCommChar(), 'a');
    EXPECT_EQ(buffer.NextCommChar(), 'b');
    EXPECT_EQ(buffer.NextCommChar(), -1);
    EXPECT_TRUE(buffer.HasFYLine());
    EXPECT_EQ(buffer.NextFYLine(), "ID:L");
    EXPECT_EQ(buffer.NextFYLine(), "DIRS");
    EXPECT_FALSE(buffer.HasFY());
    EXPECT_EQ(buffer.NextFZChar(), 'L');
    EXPECT_EQ(buffer.getChat(), "hi");
    EXPECT_EQ(buffer.NextFXChar(), 6);

    Feed(buffer, std::string("Y\x00\x04" "DIRS", 7));
    EXPECT_FALSE(buffer.HasFYLine());
    EXPECT_EQ(buffer.NextFYLine(), "DIRS");
    EXPECT_FALSE(buffer.HasFY());
}

// A message cut short swallows what follows until its length is reached,
// unless nothing came for the time-out: then it is dropped and the next
// message is read as sent.
TEST(MessBuffer, APartialMessageTimesOut)
{
    MessBuffer buffer;
    Feed(buffer, std::string("C\x00\x10" "cut", 6), 1000);
    Feed(buffer, std::string("K\x00\x02\x00\x41", 5), 1000 + MessBuffer::kPartialTimeoutMs);
    EXPECT_EQ(Keys(buffer), std::vector<int>{});
    EXPECT_TRUE(buffer.InMessage());

    Feed(buffer, std::string("K\x00\x02\x00\x42", 5), 2001 + 2 * MessBuffer::kPartialTimeoutMs);
    EXPECT_EQ(Keys(buffer), std::vector<int>{0x42});
    EXPECT_EQ(buffer.CommCount(), 0u);

    buffer.BigReset();
    EXPECT_EQ(buffer.PacketCount(), 0u);
}
