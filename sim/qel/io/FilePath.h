#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "io/IOPath.h"

class QFile;

// A host file of the device file system as a path, with its own read offset
// (empty) and write offset (fill); the write offset is also the end of what
// may be read. The host file is repositioned whenever the path turns from
// reading to writing or back. Kinds: 6 read only, 7 write only, 8 both (and
// not yet opened).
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

    short _add_char(char b) override;
    short _get_char() override;
    void _SetEmpty(long offset, SeekRef ref) override;
    void _SetFill(long offset, SeekRef ref) override;

    // Closes the file; both offsets and the size become 0.
    void Close() override;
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
    uint64_t empty = 0;
    uint64_t fill = 0;
    uint64_t size = 0;
    std::string name;
    std::unique_ptr<QFile> file;
    int32_t direction = 0;  // 1 last transfer a write, -1 a read, 0 none yet
    uint8_t mode = 0;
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
