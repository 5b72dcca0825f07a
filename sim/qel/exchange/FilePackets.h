#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class QFile;

// The packets of one reply on its way to the PC in pieces: a file's packets
// behind their header, or texts queued as they stand. A file's packets are
// cut from the open file one at a time, as each is due, so that the first
// goes out at once and a file of any size costs one packet's memory:
// - data packets: the header, " %d" with the packet's number (from 1, in
//   16 bits, so that 65535 is followed by 0), " %d\n" with its length, then
//   that many bytes of the file, 4096 but for the last; at most the size
//   the header gives, in all;
// - then the end packet, the header and " 0 0\n".
// The file is read as it was opened: replaced or removed meanwhile, it
// still gives its old bytes; shortened, it ends early with the end packet;
// when it cannot be read on, the bare header takes the next packet's place
// and ends the reply (no end packet tells the PC that it is whole).
class FilePackets {
public:
    static constexpr long kPacketBytes = 4096;

    FilePackets();
    ~FilePackets();
    FilePackets(const FilePackets&) = delete;
    FilePackets& operator=(const FilePackets&) = delete;

    // Drops whatever is left, closing the file.
    void Clear();
    // Queues a packet as it stands.
    void Push(std::string packet);
    // Queues the packets of the file, opened for reading (taken over),
    // behind the header, size bytes of it at most.
    void Cut(std::string header, std::unique_ptr<QFile> file, int64_t size);
    // Takes the next packet off; false when none is left. cut: whether it
    // is a data packet of the file.
    bool Next(std::string& packet, bool& cut);

    bool Empty() const { return queued_.empty() && !file_; }
    // The packets still to come, the end packet among them.
    size_t Count() const;

private:
    void CloseFile();

    std::deque<std::string> queued_;
    std::unique_ptr<QFile> file_;
    std::string header_;
    int64_t left_ = 0;
    uint16_t number_ = 0;
};
