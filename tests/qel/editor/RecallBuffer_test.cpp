/*
 * Tests the history of entered lines, both in memory and in the file it keeps. Update adds a line
 * as the newest entry, drops the oldest when the buffer is full and rewrites the file. Initialize
 * names that file and loads what it holds, and without it the history lives in memory alone.
 * GetFirst starts at the newest entry, Prev goes to older ones and Next returns to newer ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "device/QelThread.h"
#include "editor/RecallBuffer.h"

using vell::test::TempFolder;

namespace {

// A history over "/dev/recall" of a device file system in a fresh folder (the
// thread object, never started, holds the folder for the file functions).
class RecallBufferTest : public testing::Test {
protected:
    void SetUp() override { thread.setFileSystemBase(QString::fromStdString(fs.path() + "/")); }

    // Copies the entries into a vector, so that they can be compared with a Lines list in one
    // step.
    std::vector<std::string> entries(const RecallBuffer& b) const
    {
        return std::vector<std::string>(b.Entries().begin(), b.Entries().end());
    }

    // Declared before the thread, so it is destroyed after the thread object that was given its
    // path.
    TempFolder fs;
    qel_thread thread;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(RecallBufferTest, UpdateRefusesEmptyLinesAndRepeatsOfTheNewestAndWritesTheFile)
{
    RecallBuffer recall(50);
    recall.Initialize("/dev/recall");  // neither the file nor /dev exists yet
    EXPECT_TRUE(recall.Entries().empty());
    // A line is compared with the newest entry alone. The second "abc" is refused, but the last
    // one is stored because "def" came between.
    for (const char* line : {"abc", "abc", "", "def", "abc"})
        recall.Update(line);
    EXPECT_EQ(entries(recall), (Lines{"abc", "def", "abc"}));
    EXPECT_EQ(fs.read("dev/recall"), "abc\ndef\nabc\n");
}

TEST_F(RecallBufferTest, TheLineAfterCapacityDropsTheOldest)
{
    RecallBuffer recall(50);
    recall.Initialize("/dev/recall");
    std::string expected;
    for (int i = 1; i <= 51; ++i) {
        recall.Update("line " + std::to_string(i));
        if (i >= 2)
            expected += "line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(recall.Entries().size(), 50u);
    EXPECT_EQ(recall.Entries().front(), "line 2");
    EXPECT_EQ(fs.read("dev/recall"), expected);
}

TEST_F(RecallBufferTest, SteppingRunsBetweenTheEndsAndLeavesTheOutputAtThem)
{
    RecallBuffer recall(50);
    std::string out = "untouched";
    // An empty history has nothing to step to. The calls return false and must not touch the
    // output, as the caller may be showing it.
    EXPECT_FALSE(recall.GetFirst(out));
    EXPECT_FALSE(recall.Prev(out));
    EXPECT_FALSE(recall.Next(out));
    EXPECT_EQ(out, "untouched");

    for (const char* line : {"a", "b", "c"})
        recall.Update(line);
    ASSERT_TRUE(recall.GetFirst(out));
    EXPECT_EQ(out, "c");
    ASSERT_TRUE(recall.Prev(out));
    EXPECT_EQ(out, "b");
    ASSERT_TRUE(recall.Prev(out));
    EXPECT_EQ(out, "a");
    // A step beyond the oldest entry fails and does not move the position, so the Next after it
    // gives "b" and not "a".
    EXPECT_FALSE(recall.Prev(out));
    EXPECT_EQ(out, "a");
    ASSERT_TRUE(recall.Next(out));
    EXPECT_EQ(out, "b");
    ASSERT_TRUE(recall.Next(out));
    EXPECT_EQ(out, "c");
    EXPECT_FALSE(recall.Next(out));
    EXPECT_EQ(out, "c");
}

TEST_F(RecallBufferTest, LoadingTakesWholeLinesOnlyAndAtMostCapacityOfThem)
{
    // Four whole lines meet room for three, so "four" is left out. "partial" has no line end and
    // is not taken at all.
    fs.write("dev/recall", "one\r\ntwo\nthree\nfour\npartial");
    RecallBuffer recall(3);
    recall.Initialize("/dev/recall");
    // A CR before the LF belongs to the entry; the oldest lines are kept.
    EXPECT_EQ(entries(recall), (Lines{"one\r", "two", "three"}));
    // The buffer is full, so "one\r" makes way, and the rewritten file holds just the three
    // entries now in memory.
    recall.Update("one");  // not equal to "one\r": stored
    EXPECT_EQ(fs.read("dev/recall"), "two\nthree\none\n");
}

TEST_F(RecallBufferTest, AnEntryHoldingALineEndComesBackAsTwoEntries)
{
    {
        // The inner block ends this buffer before the next one loads, so the second can learn the
        // entry from the file alone. The file has no mark for a line feed inside an entry, so it
        // reads as two.
        RecallBuffer recall(50);
        recall.Initialize("/dev/recall");
        recall.Update("first\nsecond");
    }
    RecallBuffer again(50);
    again.Initialize("/dev/recall");
    EXPECT_EQ(entries(again), (Lines{"first", "second"}));
}

TEST_F(RecallBufferTest, AFolderInPlaceOfTheFileLeavesTheHistoryInMemory)
{
    // Writing a file below dev/recall turns that name into a folder, so the history can be neither
    // loaded nor saved there.
    fs.write("dev/recall/inside", "x");
    RecallBuffer recall(50);
    recall.Initialize("/dev/recall");
    recall.Update("kept");
    EXPECT_EQ(entries(recall), (Lines{"kept"}));
    EXPECT_EQ(fs.read("dev/recall/inside"), "x");
}
