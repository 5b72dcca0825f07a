#include <gtest/gtest.h>

#include <cstring>

#include "device/KeyboardFunctions.h"
#include "device/MemoryFunctions.h"
#include "device/QelThread.h"

// The key functions on a thread object that is not running: the queue is
// shared state, usable from any thread under the object's lock.
TEST(KeyboardFunctions, WorkOnTheKeyQueue)
{
    qel_thread thread;
    EXPECT_EQ(iskeyready(), 0);
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(peek_key(), -1);

    // A function key's whole code is queued; only its low byte is returned.
    EXPECT_EQ(put_key(0x6001), 0x01);
    EXPECT_EQ(put_key('a'), 'a');
    kbd_flush();  // leaves queued keys alone
    EXPECT_EQ(iskeyready(), 1);

    EXPECT_EQ(kbd_putback(int16_t(0x8300)), 0);
    EXPECT_EQ(peek_key(), int16_t(0x8300));
    EXPECT_EQ(get_key(), int16_t(0x8300));
    EXPECT_EQ(get_key(), 0x6001);
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(iskeyready(), 0);
}

TEST(KeyboardFunctions, WithoutAThreadObjectThereAreNoKeys)
{
    ASSERT_EQ(TheQELThread, nullptr);
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(put_key('a'), -1);
    EXPECT_EQ(iskeyready(), 0);
    kbd_beeper(10);
}

TEST(KeyboardFunctions, HardwareTheDesktopLacksGivesFixedAnswers)
{
    EXPECT_EQ(kbd_click(1), 1);
    EXPECT_EQ(kbd_click(0), 0);
    set_caps_lock(1);
    EXPECT_EQ(get_caps_lock(), 0);
    EXPECT_EQ(memavail(0), 1000000);
    EXPECT_EQ(memavail(3) / 1024, 976);  // what the opening screen shows
    EXPECT_EQ(heap_malloc(10), nullptr);
    EXPECT_EQ(heap_check(), 0);
    EXPECT_EQ(GetSizePtr(nullptr), 16);
    EXPECT_STREQ(GetVer(), "2");
}
