/*
 * Hands out a reply one packet per call of Next: queued texts first, then pieces of the open file.
 * The open file itself marks that more is due, so closing it after the end packet or a failed read
 * finishes the reply.
 */
#include "exchange/FilePackets.h"

#include <QFile>

#include <algorithm>

#include "device/fs/HostFileSystem.h"

FilePackets::FilePackets() = default;

FilePackets::~FilePackets()
{
    CloseFile();
}

void FilePackets::Clear()
{
    queued_.clear();
    CloseFile();
}

void FilePackets::Push(std::string packet)
{
    queued_.push_back(std::move(packet));
}

void FilePackets::Cut(std::string header, std::unique_ptr<QFile> file, int64_t size)
{
    // Texts already queued stay and go out ahead of the new file.
    CloseFile();
    header_ = std::move(header);
    file_ = std::move(file);
    left_ = std::max<int64_t>(size, 0);
    number_ = 0;
}

bool FilePackets::Next(std::string& packet, bool& cut)
{
    cut = false;
    if (!queued_.empty()) {
        packet = std::move(queued_.front());
        queued_.pop_front();
        return true;
    }
    if (!file_)
        return false;
    const long want = static_cast<long>(std::min<int64_t>(left_, kPacketBytes));
    std::string chunk(static_cast<size_t>(want), '\0');
    // With nothing left to send, the read is skipped and the zero leads to the end packet.
    const long got = want > 0 ? file_read(file_.get(), chunk.data(), want) : 0;
    if (got < 0) {
        packet = header_;
        CloseFile();
        return true;
    }
    if (got == 0) {
        packet = header_ + " 0 0\n";
        CloseFile();
        return true;
    }
    chunk.resize(static_cast<size_t>(got));
    left_ -= got;
    packet = header_ + " " + std::to_string(++number_) + " " + std::to_string(got) + "\n" + chunk;
    cut = true;
    return true;
}

size_t FilePackets::Count() const
{
    size_t count = queued_.size();
    // Rounds up and adds the end packet: 10000 bytes left give 3 data packets and a count of 4.
    if (file_)
        count += static_cast<size_t>((left_ + kPacketBytes - 1) / kPacketBytes) + 1;
    return count;
}

void FilePackets::CloseFile()
{
    if (file_)
        file_close(file_.get());
    file_.reset();
}
