// Files from the PC: each packet is answered NEXTPACKET; the data goes to a
// temporary file that takes the file's place with the end packet, so that a
// cut transfer leaves the file as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <string>

#include "ExchangeClientFixture.h"
#include "TestEnvironment.h"
#include "device/fs/DevicePathText.h"
#include "device/fs/HostFileSystem.h"
#include "device/link/NetherWorld.h"
#include "editor/RecallBuffer.h"
#include "exchange/RemoteControlClient.h"

namespace {

class Uploads : public ExchangeClientFixture {
protected:
    // The answers to one CATCH packet of the file.
    std::vector<SentPacket> Packet(KeptEthernetClient& pc, const std::string& name, int number,
                                   const std::string& data)
    {
        std::string body = "CATCH\nFILETOVell\n\"" + name + "\" 99 2024 1 2 3 4 5 " + std::to_string(number) + " "
                           + std::to_string(data.size()) + "\n" + data;
        pc.HandleBackChannel(body);
        return pc.Take();
    }
    std::vector<SentPacket> End(KeptEthernetClient& pc, const std::string& name)
    {
        std::string body = "CATCH\nFILETOVell\n\"" + name + "\" 99 2024 1 2 3 4 5 0 0\n";
        pc.HandleBackChannel(body);
        return pc.Take();
    }
    bool HostFile(const std::string& relative) const
    {
        return QFile::exists(QString::fromStdString(fs.path() + "/" + relative));
    }
    // The work files in the host folder of a device folder.
    QStringList WorkFiles(const std::string& folder = "User") const
    {
        return QDir(QString::fromStdString(fs.path() + "/" + folder))
            .entryList({QString("*") + QChar(kWorkFileMark) + "*"}, QDir::Files | QDir::Hidden);
    }
    // The names a device listing of the folder shows.
    std::vector<std::string> Listed(const std::string& pattern)
    {
        std::vector<std::string> names;
        file_list(ListFiles, pattern.c_str(),
                  [](void* context, const char*, dirinfo* entry) -> short {
                      static_cast<std::vector<std::string>*>(context)->push_back(entry->name);
                      return 1;
                  },
                  nullptr, &names);
        return names;
    }
    std::string LastLog()
    {
        const auto& entries = exchange().Log().Entries();
        return entries.empty() ? std::string() : entries.back();
    }
};

}  // namespace

// Packet 1 starts the file afresh, later packets append; until the end
// packet the old file stays and the data waits under the temporary name.
// The end packet answers with the folder's file list and NEXTPACKET.
TEST_F(Uploads, TheFileIsReplacedWhenTheEndPacketComes)
{
    fs.write("User/f.txt", "old content, longer");
    auto answers = Packet(*client, "/User/f.txt", 1, "new ");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body, "ID:RMT\nNEXTPACKET\n");
    Packet(*client, "/User/f.txt", 2, "text");
    EXPECT_EQ(fs.read("User/f.txt"), "old content, longer");
    ASSERT_EQ(WorkFiles().size(), 1);
    EXPECT_EQ(fs.read("User/" + WorkFiles()[0].toStdString()), "new text");
    EXPECT_EQ(Listed("/User/*"), std::vector<std::string>{"f.txt"});

    answers = End(*client, "/User/f.txt");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].body.rfind("ID:RMT\nFiles\n\"/User\"\n \"f.txt\"      8 ", 0), 0u) << answers[0].body;
    EXPECT_EQ(answers[1].body, "ID:RMT\nNEXTPACKET\n");
    EXPECT_EQ(fs.read("User/f.txt"), "new text");
    EXPECT_TRUE(WorkFiles().isEmpty());
}

// A packet numbered 2 without packet 1 appends to the file as it is; a
// packet whose first line is not FILETOVell gets no answer; the folders of a
// new file are made.
TEST_F(Uploads, LaterPacketsAppendAndFoldersAreMade)
{
    fs.write("User/g.txt", "abc");
    Packet(*client, "/User/g.txt", 2, "def");
    End(*client, "/User/g.txt");
    EXPECT_EQ(fs.read("User/g.txt"), "abcdef");

    std::string stray = "CATCH\nFILEFROM\n\"/User/g.txt\" 1 2024 1 2 3 4 5 1 1\nx";
    client->HandleBackChannel(stray);
    EXPECT_TRUE(client->Take().empty());

    Packet(*client, "/User/a/b/c.txt", 1, "deep");
    End(*client, "/User/a/b/c.txt");
    EXPECT_EQ(fs.read("User/a/b/c.txt"), "deep");
}

// Only '/' separates folders in a file name (a backslash after the first
// character belongs to the name), so an upload makes just the folders its
// file will be stored in, and no stray ones from the backslashes; the file
// list that answers the end packet is that of the folder the file is stored
// in, and names it.
TEST_F(Uploads, BackslashesInTheNameMakeNoFolders)
{
    struct Case {
        const char* name;
        const char* stored;  // the host entry that receives the data
        const char* absent;  // a folder that must not appear
        const char* listed;  // the folder of the file list, and the entry in it
        const char* entry;
    };
    const Case cases[] = {
        {"C:\\outside\\e7.txt", "C:\\outside\\e7.txt", "C:", "/", "C:\\outside\\e7.txt"},
        {"\\Sys\\e8.txt", "Sys\\e8.txt", "Sys/e8.txt", "/", "Sys\\e8.txt"},
        {"/User/a\\b/c.txt", "User/a\\b/c.txt", "User/a", "/User/a\\b", "c.txt"},
        {"d\\e/f.txt", "d\\e/f.txt", "d", "/d\\e", "f.txt"},
    };
    for (const Case& c : cases) {
        auto answers = Packet(*client, c.name, 1, "data");
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(answers[0].body, "ID:RMT\nNEXTPACKET\n");
        answers = End(*client, c.name);
        EXPECT_EQ(fs.read(c.stored), "data") << c.name;
        EXPECT_FALSE(HostFile(c.absent)) << c.name;
        ASSERT_EQ(answers.size(), 2u) << c.name;
        const std::string head = std::string("ID:RMT\nFiles\n\"") + c.listed + "\"\n";
        EXPECT_EQ(answers[0].body.rfind(head, 0), 0u) << c.name << ": " << answers[0].body;
        EXPECT_NE(answers[0].body.find(std::string("\n \"") + c.entry + "\"  "), std::string::npos)
            << c.name << ": " << answers[0].body;
    }
}

// A client that goes in the middle of an upload removes its temporary file;
// the file is as it was.
TEST_F(Uploads, ACutTransferLeavesNoPartialFile)
{
    fs.write("User/h.txt", "good");
    {
        KeptEthernetClient gone(exchange(), 9);
        Packet(gone, "/User/h.txt", 1, "partial");
        EXPECT_EQ(WorkFiles().size(), 1);
    }
    EXPECT_TRUE(WorkFiles().isEmpty());
    EXPECT_EQ(fs.read("User/h.txt"), "good");
}

// Two PCs send one file at once, their packets interleaved: each writes a
// work file of its own, so the file ends whole, as the upload that ended
// last sent it, and both are told it is stored. A PC that leaves in the
// middle removes only its own work file. A user's file of any name, the
// old temporary name included, is never touched.
TEST_F(Uploads, TwoPcsSendingOneFileLeaveItWhole)
{
    fs.write("User/data~upload", "the user's own file");
    KeptEthernetClient other(exchange(), 7);
    const std::string first(5000, 'a');
    const std::string second(3000, 'b');
    Packet(*client, "/User/data", 1, first.substr(0, 4096));
    Packet(other, "/User/data", 1, second.substr(0, 2000));
    Packet(*client, "/User/data", 2, first.substr(4096));
    Packet(other, "/User/data", 2, second.substr(2000));
    EXPECT_EQ(WorkFiles().size(), 2);
    auto answers = End(other, "/User/data");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0].body.find("\n \"data\"   3000 "), std::string::npos) << answers[0].body;
    // Compared whole, so that a mix of the two prints no megabytes.
    EXPECT_TRUE(fs.read("User/data") == second) << fs.read("User/data").size() << " bytes";
    End(*client, "/User/data");
    EXPECT_TRUE(fs.read("User/data") == first) << fs.read("User/data").size() << " bytes";
    EXPECT_TRUE(WorkFiles().isEmpty());

    {
        KeptEthernetClient leaving(exchange(), 8);
        Packet(*client, "/User/data", 1, "kept");
        Packet(leaving, "/User/data", 1, "dropped");
        Packet(leaving, "/User/data~upload", 1, "dropped too");
    }
    EXPECT_EQ(WorkFiles().size(), 1);
    End(*client, "/User/data");
    EXPECT_EQ(fs.read("User/data"), "kept");
    EXPECT_EQ(fs.read("User/data~upload"), "the user's own file");
    EXPECT_TRUE(WorkFiles().isEmpty());
}

// A folder that cannot be made (a file stands in the way) loses the data:
// NEXTPACKET is still sent so that the PC goes on, and the failure is
// logged. With the preference on, uploads into the start-up program and the
// start-up folder are refused the same way, under any spelling of the
// path; by default they are allowed.
TEST_F(Uploads, FailedAndRefusedUploadsAreAnsweredAndLogged)
{
    fs.write("User/plain", "a file");
    auto answers = Packet(*client, "/User/plain/x.txt", 1, "data");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body, "ID:RMT\nNEXTPACKET\n");
    EXPECT_NE(LastLog().find("Upload of \"/User/plain/x.txt\" failed"), std::string::npos) << LastLog();

    fs.write("Sys/autost", "the start-up program");
    thread.netherWorld()->setRefuseAutostartUploads(true);
    for (const char* name : {"/Sys/autost", "/Sys/../Sys/autost", "/sys/AUTOST", "/Sys/Autostart/run"}) {
        answers = Packet(*client, name, 1, "replaced");
        ASSERT_EQ(answers.size(), 1u) << name;
        EXPECT_EQ(answers[0].body, "ID:RMT\nNEXTPACKET\n");
        End(*client, name);
        EXPECT_NE(LastLog().find("start-up programs are refused"), std::string::npos) << name;
    }
    EXPECT_EQ(fs.read("Sys/autost"), "the start-up program");
    EXPECT_FALSE(HostFile("Sys/Autostart"));

    thread.netherWorld()->setRefuseAutostartUploads(false);
    Packet(*client, "/Sys/autost", 1, "replaced");
    End(*client, "/Sys/autost");
    EXPECT_EQ(fs.read("Sys/autost"), "replaced");
}

// A refused upload is answered as the PC expects, and its reason reaches
// the front ends (the window's status bar, the driver's standard error) as
// well as the log: an empty name, a folder that cannot be made, a start-up
// program under the preference, a link that leads out of the folder.
TEST_F(Uploads, RefusedUploadsTellTheFrontEndsWhy)
{
    std::vector<std::string> told;
    QObject::connect(&thread, &qel_thread::exchangeProblem, [&told](const QString& text) {
        told.push_back(text.toStdString());
    });
    fs.write("User/plain", "a file");
    vell::test::TempFolder outside;
    outside.write("away.txt", "outside");
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.path() + "/away.txt"),
                            QString::fromStdString(fs.path() + "/User/away.txt")));
    thread.netherWorld()->setRefuseAutostartUploads(true);
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"", "no file name"},
        {"/User/plain/x.txt", "its folder cannot be made"},
        {"/Sys/autost", "start-up programs are refused"},
        {"/User/away.txt", "the file cannot be replaced"},
    };
    for (const auto& refused : cases) {
        told.clear();
        auto answers = Packet(*client, refused.name, 1, "data");
        ASSERT_EQ(answers.size(), 1u) << refused.name;
        EXPECT_EQ(answers[0].body, "ID:RMT\nNEXTPACKET\n") << refused.name;
        answers = End(*client, refused.name);
        ASSERT_FALSE(answers.empty()) << refused.name;
        EXPECT_EQ(answers.back().body, "ID:RMT\nNEXTPACKET\n") << refused.name;
        const std::string said = "Upload of \"" + std::string(refused.name) + "\" failed: " + refused.why;
        ASSERT_EQ(told.size(), 1u) << refused.name;
        EXPECT_EQ(told[0], said);
        EXPECT_NE(LastLog().find(said), std::string::npos) << LastLog();
    }
    EXPECT_EQ(outside.read("away.txt"), "outside");

    // A stored file tells the front ends nothing.
    told.clear();
    Packet(*client, "/User/fine.txt", 1, "data");
    End(*client, "/User/fine.txt");
    EXPECT_EQ(fs.read("User/fine.txt"), "data");
    EXPECT_TRUE(told.empty());
}
