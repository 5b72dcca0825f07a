/*
 * Exercises the free file functions, which take device paths and find both the host folder and the
 * current directory through the thread object instead of through arguments. The fixture points
 * such an object at a temporary folder with two small files, so a fixture test starts from the
 * same tree with "/" as current directory. Results are checked twice over where it matters: by the
 * function's return code and by reading the temporary folder directly. The last test stands
 * outside the fixture because it needs a time when no thread object exists.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <ctime>

#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "device/fs/HostFileSystem.h"
#include "device/QelThread.h"

using vell::test::TempFolder;

namespace {

// The thread object is made but never started: the file functions read the
// folder and the current directory from it.
class HostFileSystemTest : public testing::Test {
protected:
    // Declared before the thread object, so it is built first and destroyed last, and the thread's
    // base names a live folder throughout.
    TempFolder fs;
    qel_thread thread;
    void SetUp() override
    {
        // The base ends in a slash here, yet mapped paths must come out with a single one: "abc"
        // becomes the folder's path plus "/abc".
        thread.setFileSystemBase(QString::fromStdString(fs.path() + "/"));
        fs.write("User/data/x.txt", "x");
        fs.write("Sys/Lib/StdShell", "s");
    }
    // The relative path is appended as it stands, so it has to begin with a slash.
    QString host(const std::string& relative) const { return QString::fromStdString(fs.path() + relative); }
};

// Walks the folder tree the way the filer's tree scan does: the callback
// changes into each folder and lists it again.
struct Walk {
    std::vector<std::string> folders;
};

short walkInto(void* context, const char*, dirinfo* entry)
{
    const std::string name = entry->name;
    // Following ".." from the root would succeed and stay at "/", so the whole tree would be
    // recorded a second time.
    if (name == "." || name == "..")
        return 1;
    if (file_chdir(name.c_str()) != 0)
        return 1;
    auto* walk = static_cast<Walk*>(context);
    walk->folders.push_back(file_getcwd());
    file_list(6, "", walkInto, nullptr, walk);
    // Undoes the change above; the outer listing's next name is relative and must resolve against
    // the folder being listed.
    file_chdir("..");
    return 1;
}

}  // namespace

TEST_F(HostFileSystemTest, CurrentDirectoryLivesInTheThreadObject)
{
    EXPECT_STREQ(file_getcwd(), "/");
    EXPECT_EQ(disk_DevName("abc"), host("/abc"));
    EXPECT_EQ(file_chdir(".."), 0);
    EXPECT_STREQ(file_getcwd(), "/");
    EXPECT_EQ(file_chdir("/User/../Sys"), 0);
    EXPECT_STREQ(file_getcwd(), "/Sys");
    EXPECT_EQ(TheLanguageSide->_qelRelCWD(), "/Sys");
    EXPECT_EQ(file_chdir("Lib"), 0);
    EXPECT_STREQ(file_getcwd(), "/Sys/Lib");
    EXPECT_EQ(file_exists("StdShell"), 1);
    // A failed change returns -1, while an empty or null path succeeds without moving. The check
    // after these three calls shows that none of them touched the directory.
    EXPECT_EQ(file_chdir("/nowhere"), -1);
    EXPECT_EQ(file_chdir(""), 0);
    EXPECT_EQ(file_chdir(nullptr), 0);
    EXPECT_STREQ(file_getcwd(), "/Sys/Lib");

    EXPECT_EQ(file_chdir("/User"), 0);
    std::string folder, name;
    EXPECT_EQ(filespec_split("data/*.txt", folder, name), 1);
    EXPECT_EQ(folder, "/User/data");
    EXPECT_EQ(name, "*.txt");
    filespec_merge(folder, "data", "x.txt");
    EXPECT_EQ(folder, "/User/data/x.txt");
    EXPECT_EQ(file_size(folder.c_str()), 1);
}

TEST_F(HostFileSystemTest, FileFunctionsGoThroughTheFolder)
{
    ASSERT_EQ(file_chdir("/User"), 0);
    std::unique_ptr<QFile> f(file_open("new", 6));
    ASSERT_TRUE(f);
    EXPECT_EQ(file_putc(f.get(), 'n'), 'n');
    // Closing does not delete the object, which f still owns. It does flush the byte, so the read
    // through the temporary folder finds it.
    file_close(f.get());
    EXPECT_EQ(fs.read("User/new"), "n");
    EXPECT_EQ(file_update("new", "abc", 3), 1);
    EXPECT_EQ(file_copy("new", "/Sys/copy", 0), 0);
    EXPECT_EQ(fs.read("Sys/copy"), "abc");
    // A rename stays in the old name's folder, /Sys, but the target of a move is relative to the
    // current directory, so "moved" lands in /User.
    EXPECT_EQ(file_rename("/Sys/copy", "renamed"), 0);
    EXPECT_EQ(file_move("/Sys/renamed", "moved", 1), 0);
    EXPECT_EQ(fs.read("User/moved"), "abc");
    EXPECT_EQ(file_remove("moved"), 0);
    EXPECT_EQ(file_remove("moved"), 1);
    EXPECT_EQ(file_makedir("a/b"), 0);
    EXPECT_EQ(file_exists("a/b"), 2);
    EXPECT_EQ(file_killdir("a", 0), 2);
    EXPECT_EQ(file_killdir("a", 1), 0);
    EXPECT_EQ(file_killdir("/User", 1), -1);
    EXPECT_EQ(file_killdir("/", 1), -1);

    unsigned long secs = 7;
    // The result is 1 for a missing file as well as for a present one; only the untouched 7 tells
    // the two apart.
    EXPECT_EQ(file_getftime("missing", &secs), 1);
    EXPECT_EQ(secs, 7u);
    EXPECT_EQ(file_getftime("new", &secs), 1);
    EXPECT_GT(secs, 1600000000u);
    EXPECT_EQ(file_setftime("new", 5), 1);

    EXPECT_EQ(file_WriteProtect("new", 1), -1);
    EXPECT_EQ(file_IsProtected("new"), 0);
    double used = 0, available = 0;
    EXPECT_EQ(disk_space("/User", &used, &available), 0);
    EXPECT_EQ(used, 100000.0);
    EXPECT_EQ(available, 10000000.0);
    EXPECT_EQ(disk_SwapAvail(), 1);
    EXPECT_EQ(flash_state(), -1);
    EXPECT_EQ(flash_unmount(), -1);
}

TEST_F(HostFileSystemTest, ListingCallbacksMayChangeDirectoryAndListAgain)
{
    Walk walk;
    ASSERT_EQ(file_chdir("/"), 0);
    EXPECT_EQ(file_list(2, "", walkInto, nullptr, &walk), 3);  // "..", Sys, User
    EXPECT_EQ(walk.folders, (std::vector<std::string>{"/Sys", "/Sys/Lib", "/User", "/User/data"}));
    EXPECT_STREQ(file_getcwd(), "/");
}

TEST_F(HostFileSystemTest, HostPathsStayOffLinksLeadingOut)
{
    TempFolder outside;
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.path()), host("/User/out")));
    EXPECT_EQ(disk_DevName("/User/out/x"), QString());
    EXPECT_EQ(disk_DevName("/User/../../x"), host("/x"));
}

TEST_F(HostFileSystemTest, TimesOfEntries)
{
    // 3 March 2024 09:05:07 UTC, seen from a fixed zone one hour east.
    const QByteArray oldZone = qgetenv("TZ");
    // In this notation the sign is reversed: "CET-1" lies one hour ahead of UTC. The C library
    // picks the change up through tzset.
    qputenv("TZ", "CET-1");
    tzset();
    QFile file(host("/User/data/x.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1709456707, Qt::UTC),
                                 QFileDevice::FileModificationTime));
    file.close();

    unsigned long secs = 0;
    EXPECT_EQ(file_getftime("/User/data/x.txt", &secs), 1);
    EXPECT_EQ(secs, 1709456707u);
    dirinfo seen;
    // Returning 0 ends the listing after this entry, which still counts, hence the result 1.
    auto keep = [](void* context, const char*, dirinfo* e) -> short {
        *static_cast<dirinfo*>(context) = *e;
        return 0;
    };
    // The time in seconds ignores the zone, but the fields of the entry are local time: 09:05:07
    // UTC reads as hour 10.
    EXPECT_EQ(file_list(1, "/User/data/x.txt", keep, nullptr, &seen), 1);
    EXPECT_EQ(seen.year, 2024);
    EXPECT_EQ(seen.month, 3);
    EXPECT_EQ(seen.day, 3);
    EXPECT_EQ(seen.hour, 10);
    EXPECT_EQ(seen.minute, 5);
    EXPECT_EQ(seen.second, 7);
    EXPECT_EQ(seen.size, 1);

    // A null value means the variable was not set at all, which differs from set but empty.
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
}

TEST(HostFileSystemWithoutThread, EveryPathOperationFails)
{
    ASSERT_EQ(TheQELThread, nullptr);
    EXPECT_EQ(file_open("/x", 6), nullptr);
    EXPECT_EQ(file_exists("/"), 0);
    EXPECT_EQ(file_chdir("/"), -1);
    EXPECT_EQ(file_makedir("/x"), -1);
    EXPECT_TRUE(disk_DevName("/x").isEmpty());
}
