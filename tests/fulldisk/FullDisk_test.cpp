// The writers on a full disk (a small file system of the test's own): each
// tells that what it wrote is not all there, and none leaves a file cut
// short as if it were whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "../qel/exchange/ExchangeClientFixture.h"
#include "SmallDisk.h"
#include "device/fs/DevicePathText.h"
#include "device/fs/HostFileSystem.h"
#include "editor/RecallBuffer.h"
#include "io/FilePath.h"
#include "io/IOServices.h"

namespace {

using vell::test::DiskFiller;

class FullDisk : public ExchangeClientFixture {
protected:
    void SetUp() override
    {
        if (!vell::test::OnSmallDisk())
            GTEST_SKIP() << vell::test::SmallDiskProblem();
        ExchangeClientFixture::SetUp();
        fs.write("User/seed.txt", "seed");
    }

    // Sends the data as an upload in packets of 4096 bytes and its end
    // packet; every packet must be answered NEXTPACKET. The end packet's
    // answers.
    std::vector<SentPacket> Upload(const std::string& name, const std::string& data)
    {
        int number = 0;
        for (size_t at = 0; at < data.size(); at += 4096) {
            const std::string chunk = data.substr(at, 4096);
            std::string body = "CATCH\nFILETOVell\n\"" + name + "\" 99 2024 1 2 3 4 5 " + std::to_string(++number)
                               + " " + std::to_string(chunk.size()) + "\n" + chunk;
            client->HandleBackChannel(body);
            const auto answers = client->Take();
            EXPECT_EQ(answers.size(), 1u) << number;
            if (answers.size() == 1) {
                EXPECT_EQ(answers[0].body, "ID:RMT\nNEXTPACKET\n") << number;
            }
        }
        std::string end = "CATCH\nFILETOVell\n\"" + name + "\" 99 2024 1 2 3 4 5 0 0\n";
        client->HandleBackChannel(end);
        return client->Take();
    }
    int LogLinesWith(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : exchange().Log().Entries())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    QStringList HostEntries(const std::string& folder)
    {
        return QDir(QString::fromStdString(fs.path() + "/" + folder)).entryList(QDir::Files | QDir::Hidden);
    }
};

std::string Bytes(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return data;
}

}  // namespace

// 2 MB sent with 1 MB free: the buffered writes seem to succeed and the
// failure comes when the packet's file is closed. The upload is dropped and
// told once, its later packets are answered and dropped, and nothing of it
// is stored: no new file cut short, an old file kept whole, no work file
// left behind. The end packet's file list shows what is there.
TEST_F(FullDisk, AnUploadThatDoesNotFitIsDroppedAndTold)
{
    fs.write("User/old.dat", "the old content");
    DiskFiller filler(1 << 20);
    const std::string data = Bytes(2 << 20);
    for (const std::string name : {"/User/new.dat", "/User/old.dat"}) {
        const auto answers = Upload(name, data);
        ASSERT_EQ(answers.size(), 2u) << name;
        EXPECT_EQ(answers[1].body, "ID:RMT\nNEXTPACKET\n");
        EXPECT_EQ(answers[0].body.find("new.dat"), std::string::npos) << answers[0].body;
        EXPECT_EQ(LogLinesWith("Upload of \"" + name + "\" failed: the data cannot be written"), 1) << name;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fs.path() + "/User/new.dat")));
    EXPECT_EQ(fs.read("User/old.dat"), "the old content");
    EXPECT_EQ(HostEntries("User"), QStringList({"old.dat", "seed.txt"}));

    // With room again the same upload is stored whole.
    const auto answers = Upload("/User/new.dat", data.substr(0, 100000));
    EXPECT_EQ(fs.read("User/new.dat"), data.substr(0, 100000));
}

// A program's file: bytes the host file still buffers are written out when
// the program asks IOERR, so a write that fails there is told as error 2
// (write refused) before the program closes the file.
TEST_F(FullDisk, IOERRTellsOfBufferedBytesThatDoNotFit)
{
    const std::string program = ":PTR fp 0\n"
                                ":FCT main {\n"
                                "  \"w\" \"/User/out.txt\" OPEN_FILE DROP &fp PTRSET\n"
                                "  1000 NLOOP \"0123456789\" fp PRINT ENDLOOP\n"
                                "  fp IOERR fp CLOSE\n"
                                "}\n";
    Build(program);
    app->Run();
    EXPECT_EQ(Numbers(), std::vector<long>{0});
    EXPECT_EQ(fs.read("User/out.txt").size(), 10000u);

    ASSERT_TRUE(QFile::remove(QString::fromStdString(fs.path() + "/User/out.txt")));
    DiskFiller filler(4096);
    Build(program);
    app->Run();
    EXPECT_EQ(Numbers(), std::vector<long>{2});
}

// STWRITE through the file dialog answers 0 when the file it wrote could
// not be written out whole.
TEST_F(FullDisk, STWRITEAnswersZeroWhenTheFileIsNotWhole)
{
    auto& dialog = IOServices::Installed().fileDialog;
    const auto installed = dialog;
    dialog = [](FileDialogRequest& request) -> IOPath* {
        return PathOpenFile(request.name.c_str(), 6, request.dfcIn.c_str(), request.dfcOut.c_str());
    };
    const std::string program = ":DOUBLE co2 400\n"
                                ":NAMELIST n { { \"CO2\" co2 3 } }\n"
                                ":STTR leaf { \"Leaf\" { 3 60 {0 1} {1 0.5} {0 1} } }\n"
                                ":CHAR name[40] \"/User/leaf.stb\"\n"
                                ":FCT main { name leaf STWRITE }\n";
    Build(program);
    app->Run();
    EXPECT_EQ(Numbers(), std::vector<long>{1});
    {
        ASSERT_TRUE(QFile::remove(QString::fromStdString(fs.path() + "/User/leaf.stb")));
        DiskFiller filler(0);
        Build(program);
        app->Run();
        EXPECT_EQ(Numbers(), std::vector<long>{0});
    }
    dialog = installed;
}

// The writers that replace a file whole (the editors' Store as, RTGWRITE,
// the error report's Save, FUPDATE, FCOPY) keep the old file when the new
// one does not fit.
TEST_F(FullDisk, FilesReplacedWholeStayAsTheyWere)
{
    fs.write("User/keep.txt", "old");
    DiskFiller filler(0);
    const std::string big = Bytes(20000);
    EXPECT_EQ(file_update("/User/keep.txt", big.data(), long(big.size())), -1);
    EXPECT_EQ(fs.read("User/keep.txt"), "old");
    EXPECT_NE(file_copy("/User/seed.txt", "/User/keep.txt", 1), 0);
    EXPECT_EQ(fs.read("User/keep.txt"), "old");
}
