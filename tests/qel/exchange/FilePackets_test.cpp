// A file's packets cut as each is due: numbered in 16 bits, at most the size
// given, then the end packet; texts queued as they stand go first.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "exchange/FilePackets.h"

namespace {

// A file of that many zero bytes that takes no room on the disk.
std::unique_ptr<QFile> SparseFile(const QTemporaryDir& dir, qint64 size)
{
    const QString path = dir.path() + "/sparse";
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
    }
    auto file = std::make_unique<QFile>(path);
    EXPECT_TRUE(file->open(QIODevice::ReadOnly));
    return file;
}

}  // namespace

// Packet 65536 is numbered 0 and 65537 is 1, as a 16-bit count has it; the
// packets still to come are counted with the end packet.
TEST(FilePackets, NumbersWrapAt16Bits)
{
    QTemporaryDir dir;
    const qint64 size = 65537LL * 4096 + 10;
    FilePackets packets;
    packets.Cut("H", SparseFile(dir, size), size);
    EXPECT_EQ(packets.Count(), 65539u);
    std::string packet;
    bool cut = false;
    std::vector<std::string> heads;
    size_t count = 0;
    while (packets.Next(packet, cut)) {
        ++count;
        if (count == 1 || count >= 65535)
            heads.push_back(packet.substr(0, packet.find('\n') + 1) + std::to_string(packet.size()));
        EXPECT_EQ(cut, packet != "H 0 0\n") << count;
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"H 1 4096\n4105", "H 65535 4096\n4109", "H 0 4096\n4105",
                                               "H 1 4096\n4105", "H 2 10\n17", "H 0 0\n6"}));
    EXPECT_TRUE(packets.Empty());
}

// Queued texts go before a file's packets; a size below the file's ends
// the packets there; Clear drops the rest.
TEST(FilePackets, QueuedTextsFirstAndTheSizeGiven)
{
    QTemporaryDir dir;
    FilePackets packets;
    packets.Push("first");
    packets.Cut("H", SparseFile(dir, 9000), 5000);
    std::string packet;
    bool cut = true;
    ASSERT_TRUE(packets.Next(packet, cut));
    EXPECT_EQ(packet, "first");
    EXPECT_FALSE(cut);
    ASSERT_TRUE(packets.Next(packet, cut));
    EXPECT_EQ(packet.substr(0, 9), "H 1 4096\n");
    EXPECT_EQ(packets.Count(), 2u);
    ASSERT_TRUE(packets.Next(packet, cut));
    EXPECT_EQ(packet, "H 2 904\n" + std::string(904, '\0'));
    ASSERT_TRUE(packets.Next(packet, cut));
    EXPECT_EQ(packet, "H 0 0\n");
    EXPECT_FALSE(packets.Next(packet, cut));

    packets.Cut("H", SparseFile(dir, 9000), 9000);
    packets.Clear();
    EXPECT_TRUE(packets.Empty());
    EXPECT_FALSE(packets.Next(packet, cut));
}
