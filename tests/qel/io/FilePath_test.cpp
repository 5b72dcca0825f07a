/*
 * Opens real files in a temporary folder through file paths and compares what the paths report
 * with what is on disk. The mode number decides between reading, writing and both, and a path
 * keeps separate read and fill offsets that the tests move and query. Conversion letters given at
 * opening act between the file's bytes and the caller. The write-only cases close or destroy the
 * path before the file is read back.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "device/QelThread.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "io/PathAccess.h"

using vell::test::TempFolder;

namespace {

// File paths reach files through the OS layer, which takes the folder from
// the thread object (made, never started).
class FilePathTest : public testing::Test {
protected:
    TempFolder fs;
    qel_thread thread;
    // Makes a leading slash mean the temporary folder, so /User/abc is the file that fs wrote as
    // User/abc.
    void SetUp() override { thread.setFileSystemBase(QString::fromStdString(fs.path())); }
};

std::string readAll(IOPath& path)
{
    std::string out;
    for (short c = path.GetChar(); c >= 0; c = path.GetChar())
        out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

TEST_F(FilePathTest, ReadsAFile)
{
    fs.write("User/abc", "abc");
    FilePath path("/User/abc", 1, "", "");
    ASSERT_TRUE(path.IsValid());
    EXPECT_EQ(path.Type(), ptFileRead);
    EXPECT_EQ(path.GetSize(), 3u);
    EXPECT_EQ(path.BytesReady(), 3);
    EXPECT_EQ(path.GetChar(), 'a');
    EXPECT_EQ(path.GetChar(), 'b');
    EXPECT_EQ(path.GetChar(), 'c');
    // Reading the last byte is not an error; only the read after it sets one.
    EXPECT_EQ(path.GetError(), peNone);
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.GetError(), peNothingToRead);
    EXPECT_EQ(path.BytesReady(), 0);
    EXPECT_EQ(path.AddChar('x'), -1);  // the host refuses writes
    EXPECT_EQ(path.GetError(), peWriteRefused);
    EXPECT_EQ(fs.read("User/abc"), "abc");
}

TEST_F(FilePathTest, WriteModes)
{
    fs.write("old", "12345");
    {
        // Mode 2 keeps the old content and puts the fill at its end, 5; mode 6 below empties the
        // file on opening.
        FilePath append("/old", 2, "", "");
        EXPECT_EQ(append.Type(), ptFileWrite);
        EXPECT_EQ(append.GetFill(), 5u);
        EXPECT_GE(append.output_string("67"), 2);
        EXPECT_EQ(append.GetChar(), -1);  // nothing is read from a write-only file
    }
    EXPECT_EQ(fs.read("old"), "1234567");
    {
        FilePath truncate("/old", 6, "", "");
        EXPECT_EQ(truncate.Type(), ptFileWrite);
        EXPECT_EQ(truncate.GetSize(), 0u);
        truncate.output_string("z");
    }
    EXPECT_EQ(fs.read("old"), "z");
    {
        FilePath fresh("/new", 6, "", "");
        fresh.output_string("0123456789");
        EXPECT_EQ(fresh.GetSize(), 10u);
        EXPECT_EQ(fresh.GetFill(), 10u);
    }
    EXPECT_EQ(fs.read("new"), "0123456789");
}

TEST_F(FilePathTest, ReadAndWriteKeepTheirOwnOffsets)
{
    fs.write("rw", "old");
    FilePath path("/rw", 3, "", "");
    EXPECT_EQ(path.Type(), ptFileRW);
    EXPECT_EQ(path.GetChar(), 'o');
    // The write lands at the fill, offset 3, while the read offset stays at 1, so reading goes on
    // with l, d and then the new N.
    EXPECT_EQ(path.AddChar('N'), 'N');
    EXPECT_EQ(path.GetChar(), 'l');
    EXPECT_EQ(path.GetChar(), 'd');
    EXPECT_EQ(path.GetChar(), 'N');
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.GetSize(), 4u);
    // MakeString does not move the read offset: it is still 4 after this call, and still 0 after
    // the one below.
    EXPECT_EQ(path.MakeString(1, 2), "ld");
    EXPECT_EQ(path.GetEmpty(), 4u);
    path.SetEmpty(0, srStart, true);
    EXPECT_EQ(path.MakeString(), "oldN");
    EXPECT_EQ(path.GetEmpty(), 0u);
    EXPECT_EQ(fs.read("rw"), "oldN");
}

TEST_F(FilePathTest, PositionsAndClosing)
{
    fs.write("ten", "0123456789");
    FilePath path("/ten", 1, "", "");
    // Counted from the end, 2 means two bytes before it: 10 - 2 = 8.
    path.SetEmpty(2, srEnd, true);
    EXPECT_EQ(path.GetEmpty(), 8u);
    EXPECT_EQ(path.GetChar(), '8');
    path.SetEmpty(-1, srStart, true);  // refused: the offset stays where the host has it
    EXPECT_EQ(path.GetError(), peBadPosition);
    EXPECT_EQ(path.GetEmpty(), 9u);
    path.Reset();  // both offsets 0: nothing to read until the fill moves
    EXPECT_EQ(path.GetChar(), -1);

    QFile* handle = path.Handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(PathObject(&path), handle);
    path.Close();
    EXPECT_FALSE(path.IsValid());
    EXPECT_EQ(path.Handle(), nullptr);
    EXPECT_EQ(path.GetSize(), 0u);
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.MakeString(0, 5), "");

    EXPECT_TRUE(path.Open("/ten", 1, "", ""));  // a closed path opens again
    EXPECT_EQ(path.GetSize(), 10u);
    // A failed open does not fall back to the file that was open before it; the path ends up
    // invalid.
    EXPECT_FALSE(path.Open("/missing", 1, "", ""));
    EXPECT_FALSE(path.IsValid());
}

TEST_F(FilePathTest, ConversionChainsAndTheFactories)
{
    fs.write("crlf", "a\r\nb\r\n");
    RFilePath lines("/crlf", "e");
    ASSERT_TRUE(lines.IsValid());
    EXPECT_EQ(readAll(lines), "a\nb\n");

    EXPECT_EQ(PathOpenFile("/missing", 1, "", ""), nullptr);
    EXPECT_EQ(PathOpenFile("/", 1, "", ""), nullptr);
    FilePath* written = PathOpenFile("/User/out", 6, "E", "");
    EXPECT_EQ(written, nullptr);  // no such folder
    // Writing this file creates the folder User, which PathOpenFile does not do itself.
    fs.write("User/keep", "");
    written = PathOpenFile("/User/out", 6, "E", "");
    ASSERT_NE(written, nullptr);
    written->output_string("x\n");
    PathClose(written);
    EXPECT_EQ(fs.read("User/out"), "x\r\n");

    BufferPath buffer;
    EXPECT_EQ(PathObject(&buffer), nullptr);
    EXPECT_EQ(PathObject(nullptr), nullptr);
}
