/*
 * Checks that text written to a staged file reaches the named file only when Commit() succeeds,
 * and that a failed commit returns false and leaves what stood there. The fixture makes a
 * temporary folder the base of the device file system, so "/User/a.txt" given to StagedFile and
 * "User/a.txt" read through the folder are the same file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <string>

#include "TestEnvironment.h"
#include "device/QelThread.h"
#include "io/PathAccess.h"
#include "io/StagedFile.h"

using vell::test::TempFolder;

namespace {

class StagedFileTest : public testing::Test {
protected:
    TempFolder fs;
    qel_thread thread;
    void SetUp() override { thread.setFileSystemBase(QString::fromStdString(fs.path())); }
};

}  // namespace

TEST_F(StagedFileTest, ReplacesOrAppendsWithTheWriteConversion)
{
    fs.write("User/a.txt", "old\n");
    StagedFile replace("/User/a.txt", 2 | 4, "e");
    output_string(&replace, "one\r\ntwo\r");  // "e" writes every line end as LF
    EXPECT_EQ(fs.read("User/a.txt"), "old\n");  // nothing before the commit
    ASSERT_TRUE(replace.Commit());
    EXPECT_EQ(fs.read("User/a.txt"), "one\ntwo\n");

    // Mode 2 without the 4 keeps the old content and adds to it, or creates the file when there is
    // none.
    StagedFile append("/User/a.txt", 2, "e");
    output_string(&append, "three\n");
    ASSERT_TRUE(append.Commit());
    EXPECT_EQ(fs.read("User/a.txt"), "one\ntwo\nthree\n");

    StagedFile fresh("/User/new.txt", 2, "");
    output_string(&fresh, "new");
    ASSERT_TRUE(fresh.Commit());
    EXPECT_EQ(fs.read("User/new.txt"), "new");
}

TEST_F(StagedFileTest, AFailedCommitLeavesNoFileOrTheOldOne)
{
    QDir().mkpath(QString::fromStdString(fs.path() + "/User/Folder"));
    // A folder already has this name, so the commit must fail and leave it a folder.
    StagedFile onFolder("/User/Folder", 2 | 4, "");
    output_string(&onFolder, "text");
    EXPECT_FALSE(onFolder.Commit());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fs.path() + "/User/Folder")).isDir());

    StagedFile nowhere("/User/Missing/x.txt", 2 | 4, "");
    output_string(&nowhere, "text");
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fs.path() + "/User/Missing")));
}
