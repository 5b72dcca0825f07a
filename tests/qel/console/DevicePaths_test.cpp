#include <gtest/gtest.h>

#include <string>

#include "console/AlphaManager.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "console/DisplayPath.h"
#include "console/KBDPath.h"

namespace {

// The key queue and the text screen of a thread object that is not started.
class DevicePaths : public ::testing::Test {
protected:
    qel_thread thread;
};

}  // namespace

TEST_F(DevicePaths, AKeyIsReadAsItsHighByteThenItsLowByte)
{
    KBDPath keys;
    EXPECT_EQ(keys.Type(), ptKeyboard);
    EXPECT_TRUE(keys.IsValid());
    put_key(0x1234);
    put_key('A');
    EXPECT_EQ(keys.BytesReady(), 1);
    EXPECT_EQ(keys.GetChar(), 0x12);
    EXPECT_FALSE(keys.IsEmpty());
    EXPECT_EQ(keys.GetChar(), 0x34);
    EXPECT_EQ(keys.GetChar(), 0);
    // The low byte of the last key waits although the queue is empty.
    EXPECT_FALSE(keys.IsEmpty());
    EXPECT_EQ(keys.BytesReady(), 1);
    EXPECT_EQ(keys.GetChar(), 'A');
    EXPECT_TRUE(keys.IsEmpty());
    EXPECT_EQ(keys.GetChar(), -1);
    EXPECT_EQ(keys.GetError(), peNothingToRead);
    EXPECT_EQ(keys.BytesReady(), 0);
}

TEST_F(DevicePaths, TwoBytesWrittenQueueOneKey)
{
    KBDPath keys;
    EXPECT_EQ(keys.BinWrite("\x12\x34\x12\x9A", 4), 4);
    EXPECT_EQ(get_key(), 0x1234);
    EXPECT_EQ(get_key(), 0x129A);
    EXPECT_EQ(get_key(), -1);

    // Through the write chain, text is typed: each character becomes its key.
    keys.output_string("ok");
    EXPECT_EQ(get_key(), 'o');
    EXPECT_EQ(get_key(), 'k');

    // The bytes a read delivers, written back in order, queue the same key.
    put_key(int16_t(0x8300));
    const short high = keys.GetChar();
    const short low = keys.GetChar();
    const char again[] = {char(high), char(low)};
    keys.BinWrite(again, 2);
    EXPECT_EQ(get_key(), int16_t(0x8300));
}

TEST_F(DevicePaths, ResetForgetsAHalfWrittenKey)
{
    KBDPath keys;
    keys.BinWrite("\x12", 1);
    keys.Reset();
    keys.BinWrite("\x00" "B", 2);
    EXPECT_EQ(get_key(), 'B');
}

TEST_F(DevicePaths, TheDisplayPathPrintsThroughTheConsoleAndCountsBytes)
{
    AlphaManager console;
    DisplayPath display;
    EXPECT_EQ(display.Type(), ptDisplay);
    EXPECT_EQ(display.output_string("Hi\n\x82" "x"), 5);
    EXPECT_EQ(display.GetFill(), 5u);
    EXPECT_EQ(display.GetEmpty(), 0u);
    EXPECT_EQ(display.GetSize(), 0u);
    EXPECT_EQ(display.GetChar(), -1);
    EXPECT_TRUE(display.IsEmpty());

    const TextScreenCopy screen = thread.textInfo()->snapshot();
    EXPECT_EQ(screen.rowText(1).substr(0, 3), "Hi ");
    EXPECT_EQ(screen.charAt(1, 2), 'x');
    EXPECT_EQ(screen.attrAt(1, 2), 2);

    display.Reset();
    EXPECT_EQ(display.GetFill(), 0u);
}
