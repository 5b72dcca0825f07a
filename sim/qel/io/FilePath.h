#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/IOPath.h"

class QFile;

// A host file of the device file system as a path, with its own read offset
// (empty) and write offset (fill); the write offset is also the end of what
// may be read. Reading goes through a block of the file read ahead, so that
// bytes and moves of the read offset within it cost no call into the host
// file (readers of tag text go back to the start of an element many times);
// a write through the path drops the block. Bytes another path writes into
// the span of a block are seen once the block is read again. Kinds: 6 read
// only, 7 write only, 8 both (and not yet opened).
class FilePath : public IOPath {
public:
    FilePath();
    // Opens at once (see Open); IsValid() tells whether that worked.
    FilePath(const char* name, unsigned char mode, const char* convertIn, const char* convertOut);
    ~FilePath() override;

    // Closes any open file, then opens the device file: mode bits 1 read,
    // 2 write, 4 truncate (without bits 1 and 4 the file is appended to).
    // A readable file is read from its start; a writable one that is not
    // truncated is written at its end. convertIn is the write-side chain,
    // convertOut the read side. False (path closed) when the file cannot be
    // opened.
    bool Open(const char* name, unsigned char mode, const char* convertIn, const char* convertOut);
    // The same with a file opened elsewhere in that mode (a work file, say),
    // which the path takes over; name is what the path calls it.
    bool Open(std::unique_ptr<QFile> file, const char* name, unsigned char mode, const char* convertIn,
              const char* convertOut);

    short _add_char(char b) override;
    // The bytes in one write of the host file.
    size_t _add_run(const char* bytes, size_t count) override;
    short _get_char() override;
    void _SetEmpty(long offset, SeekRef ref) override;
    void _SetFill(long offset, SeekRef ref) override;
    // The rest of the block that holds the read position, up to the fill.
    const char* _storedRun(unsigned long& count) override;
    void _passStored(unsigned long count) override { empty += count; }

    // Closes the file; both offsets and the size become 0.
    void Close() override;
    // Closes the file: false when a write was refused or the bytes the host
    // file still buffered could not be written out (a full disk).
    bool Finish() override;
    // Writes out the host file's buffer; a failure sets error 2.
    void WriteOut() override;
    unsigned long GetEmpty() override { return empty; }
    unsigned long GetFill() override { return fill; }
    unsigned long GetSize() override { return size; }
    long BytesReady() override;
    using IOPath::MakeString;
    // Up to count bytes from start, read through the read-side chain and
    // never past the fill; the read offset is put back afterwards.
    std::string MakeString(unsigned long start, unsigned long count) override;

    // The host file while open, else null.
    QFile* Handle() const { return file.get(); }
    const std::string& Name() const { return name; }

private:
    // Reads the block that holds the read offset; false when the host file
    // gives nothing there.
    bool _ReadBlock();
    void _DropBlock() { blockStart = blockEnd = 0; }
    // Where a seek of the host file would stand now: at the read offset
    // after a read, at the write offset after a write.
    uint64_t _HostPosition() const { return direction == 1 ? fill : empty; }
    // The offset a move by offset from ref gives; false when the host file
    // would refuse it (before the start, or an unknown reference).
    bool _Target(long offset, SeekRef ref, uint64_t& target);
    // Before a write: the host file stands at the write offset; false when
    // it cannot be put there.
    bool _ToFill();

    uint64_t empty = 0;
    uint64_t fill = 0;
    uint64_t size = 0;
    std::string name;
    std::unique_ptr<QFile> file;
    int32_t direction = 0;  // 1 last transfer a write, -1 a read, 0 none yet
    bool hostAtFill = false;  // the host file stands at the write offset
    bool writeLost = false;   // a write did not reach the file since it opened
    uint8_t mode = 0;
    // The file's bytes blockStart to blockEnd, as last read.
    std::vector<char> block;
    uint64_t blockStart = 0;
    uint64_t blockEnd = 0;
};

// A file path opened for reading (mode 1) with the given read-side chain.
class RFilePath : public FilePath {
public:
    RFilePath(const char* name, const char* convertOut);
};

// A new file path opened on the device file, or null (nothing left behind)
// when it cannot be opened. The caller frees it, for example with PathClose.
FilePath* PathOpenFile(const char* name, unsigned char mode, const char* convertIn, const char* convertOut);

// The host file of a file path; null for a null path or another kind.
QFile* PathObject(IOPath* path);
