// Opening host files for the device: regular files only, no link followed
// on the way, however the path was checked before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "TestEnvironment.h"
#include "device/fs/HostFolder.h"
#include "device/fs/RegularFileOpen.h"

namespace {

class RegularFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = QFileInfo(QString::fromStdString(fs.path())).canonicalFilePath();
        fs.write("User/a.txt", "abc");
        ASSERT_EQ(mkfifo((fs.path() + "/User/pipe").c_str(), 0600), 0);
        ASSERT_EQ(symlink("a.txt", (fs.path() + "/User/link").c_str()), 0);
        ASSERT_EQ(symlink("User", (fs.path() + "/Linked").c_str()), 0);
    }
    int open(const char* relative, int flags)
    {
        const int fd = openRegularFileBelow(root, QString::fromUtf8(relative), flags);
        if (fd >= 0)
            ::close(fd);
        return fd;
    }

    vell::test::TempFolder fs;
    QString root;
};

TEST_F(RegularFiles, OnlyARegularFileReachedWithoutLinksOpens)
{
    EXPECT_GE(open("User/a.txt", O_RDONLY), 0);
    EXPECT_GE(open("User/new.txt", O_WRONLY | O_CREAT), 0);
    // A named pipe would block an open for reading and for writing.
    EXPECT_EQ(open("User/pipe", O_RDONLY), -1);
    EXPECT_EQ(open("User/pipe", O_WRONLY), -1);
    // Links, at the end or on the way, even ones that stay inside.
    EXPECT_EQ(open("User/link", O_RDONLY), -1);
    EXPECT_EQ(open("Linked/a.txt", O_RDONLY), -1);
    EXPECT_EQ(open("User", O_RDONLY), -1);
    EXPECT_EQ(open("User/../User/a.txt", O_RDONLY), -1);
    EXPECT_EQ(open("", O_RDONLY), -1);
}

TEST_F(RegularFiles, TruncationWaitsForTheCheck)
{
    EXPECT_GE(open("User/a.txt", O_WRONLY | O_TRUNC), 0);
    EXPECT_EQ(fs.read("User/a.txt"), "");
}

TEST_F(RegularFiles, TheDeviceFileLayerRefusesPipesAndSocketsAtOnce)
{
    const HostFolder folder(QString::fromStdString(fs.path()), "/");
    for (unsigned char mode : {1, 2, 3, 6}) {
        std::unique_ptr<QFile> file(folder.open("/User/pipe", mode));
        EXPECT_EQ(file, nullptr) << int(mode);
    }
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = fs.path() + "/User/socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(std::unique_ptr<QFile>(folder.open("/User/socket", 1)), nullptr);
    ::close(server);

    // A link inside the folder still leads to its file, as before.
    std::unique_ptr<QFile> linked(folder.open("/User/link", 1));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->readAll(), "abc");
    std::unique_ptr<QFile> throughFolder(folder.open("/Linked/a.txt", 1));
    ASSERT_NE(throughFolder, nullptr);
    // Append, truncate and read-write keep their meaning.
    std::unique_ptr<QFile> append(folder.open("/User/a.txt", 2));
    ASSERT_NE(append, nullptr);
    append->write("def");
    append.reset();
    EXPECT_EQ(fs.read("User/a.txt"), "abcdef");
    std::unique_ptr<QFile> replace(folder.open("/User/a.txt", 6));
    ASSERT_NE(replace, nullptr);
    replace->write("x");
    replace.reset();
    EXPECT_EQ(fs.read("User/a.txt"), "x");
}

}  // namespace
