#include "io/FilePath.h"

#include <QFile>

#include <algorithm>

#include "device/fs/HostFileSystem.h"

namespace {

// A block is read from the 4 KiB boundary at or before the read offset, so
// that a move back to the start of an element just read stays inside it.
constexpr uint64_t kBlockBytes = 64 * 1024;
constexpr uint64_t kBlockAlign = 4 * 1024;

}  // namespace

FilePath::FilePath() : IOPath(ptFileRW, false) {}

FilePath::FilePath(const char* name, unsigned char mode, const char* convertIn, const char* convertOut)
    : FilePath()
{
    Open(name, mode, convertIn, convertOut);
}

FilePath::~FilePath()
{
    Close();
}

bool FilePath::Open(const char* fileName, unsigned char openMode, const char* convertIn, const char* convertOut)
{
    Close();
    return Open(std::unique_ptr<QFile>(file_open(fileName, openMode)), fileName, openMode, convertIn, convertOut);
}

bool FilePath::Open(std::unique_ptr<QFile> opened, const char* fileName, unsigned char openMode,
                    const char* convertIn, const char* convertOut)
{
    Close();
    file = std::move(opened);
    if (!file)
        return false;
    name = fileName ? fileName : "";
    mode = openMode;
    open = true;

    // What may be read ends at the end of the file (0 for a truncated one);
    // a file opened to add to it is written at its end.
    size = fill = static_cast<uint64_t>(std::max<qint64>(0, file->size()));
    empty = 0;
    direction = 0;
    hostAtFill = false;
    if ((mode & 2) && !(mode & 4))
        _SetFill(0, srEnd);

    SetConvertOut(convertOut);
    SetConvertIn(convertIn);
    if ((mode & 1) && (mode & 2))
        type = ptFileRW;
    else if (mode & 1)
        type = ptFileRead;
    else
        type = ptFileWrite;
    return true;
}

short FilePath::_get_char()
{
    if (!file)
        return -1;
    if (!(mode & 1)) {
        // Nothing can be read from a file opened for writing only.
        SetError(peNothingToRead);
        return -1;
    }
    direction = -1;
    if (empty >= fill || ((empty < blockStart || empty >= blockEnd) && !_ReadBlock())) {
        SetError(peNothingToRead);
        return -1;
    }
    return static_cast<unsigned char>(block[empty++ - blockStart]);
}

const char* FilePath::_storedRun(unsigned long& count)
{
    count = 0;
    if (!file || !(mode & 1) || empty >= fill)
        return nullptr;
    if ((empty < blockStart || empty >= blockEnd) && !_ReadBlock())
        return nullptr;
    direction = -1;
    count = static_cast<unsigned long>(std::min(blockEnd, fill) - empty);
    return block.data() + (empty - blockStart);
}

bool FilePath::_ReadBlock()
{
    _DropBlock();
    const uint64_t start = empty - empty % kBlockAlign;
    hostAtFill = false;
    if (file_seek(file.get(), static_cast<long>(start), srStart) != 0)
        return false;
    block.resize(kBlockBytes);
    const long got = file_read(file.get(), block.data(), static_cast<long>(kBlockBytes));
    if (got <= 0)
        return false;
    blockStart = start;
    blockEnd = start + static_cast<uint64_t>(got);
    return empty < blockEnd;
}

bool FilePath::_ToFill()
{
    if (!hostAtFill) {
        if (file_seek(file.get(), static_cast<long>(fill), srStart) != 0) {
            SetError(peWriteRefused);
            writeLost = true;
            return false;
        }
        hostAtFill = true;
    }
    direction = 1;
    _DropBlock();
    return true;
}

size_t FilePath::_add_run(const char* bytes, size_t count)
{
    if (!file || count == 0 || !_ToFill())
        return 0;
    const long written = file_write(file.get(), bytes, static_cast<long>(count));
    const size_t taken = written > 0 ? static_cast<size_t>(written) : 0;
    fill += taken;
    size = std::max(size, fill);
    if (taken < count) {
        // Where the host file stands after a failed write is not known: the
        // next write seeks the write offset again.
        SetError(peWriteRefused);
        writeLost = true;
        hostAtFill = false;
    }
    return taken;
}

short FilePath::_add_char(char b)
{
    if (!file || !_ToFill())
        return -1;
    const short r = file_putc(file.get(), static_cast<unsigned char>(b));
    if (r == -1) {
        SetError(peWriteRefused);
        writeLost = true;
        return -1;
    }
    ++fill;
    size = std::max(size, fill);
    return r;
}

bool FilePath::_Target(long offset, SeekRef ref, uint64_t& target)
{
    // The reference is where a seek of the host file would count from: its
    // start, its position now, or its end, which an offset counts back from.
    long from = 0;
    if (ref == srCurrent)
        from = static_cast<long>(_HostPosition());
    else if (ref == srEnd)
        from = static_cast<long>(file->size());
    else if (ref != srStart)
        return false;
    long moved = 0;
    if (ref == srEnd ? __builtin_sub_overflow(from, offset, &moved) : __builtin_add_overflow(from, offset, &moved))
        return false;
    if (moved < 0)
        return false;
    target = static_cast<uint64_t>(moved);
    return true;
}

void FilePath::_SetEmpty(long offset, SeekRef ref)
{
    if (!file || !(mode & 1))
        return;
    // A move the host file would refuse leaves the read offset where the
    // host file stands.
    uint64_t target = 0;
    if (_Target(offset, ref, target)) {
        empty = target;
    } else {
        SetError(peBadPosition);
        empty = _HostPosition();
    }
    direction = -1;
}

void FilePath::_SetFill(long offset, SeekRef ref)
{
    if (!file)
        return;
    uint64_t target = 0;
    if (_Target(offset, ref, target)) {
        fill = target;
    } else {
        SetError(peBadPosition);
        fill = _HostPosition();
    }
    size = std::max(size, fill);
    direction = 1;
    hostAtFill = false;
}

void FilePath::Close()
{
    Finish();
}

void FilePath::WriteOut()
{
    if (file && (mode & 2) && !file->flush()) {
        SetError(peWriteRefused);
        writeLost = true;
    }
}

bool FilePath::Finish()
{
    bool whole = !writeLost;
    if (file) {
        whole = file_close(file.get()) && whole;
        file.reset();
    }
    writeLost = false;
    _DropBlock();
    block = {};
    ungetStack.clear();
    open = false;
    empty = fill = size = 0;
    direction = 0;
    hostAtFill = false;
    return whole;
}

long FilePath::BytesReady()
{
    if (!file || !(mode & 1) || size < empty)
        return 0;
    return static_cast<long>(size - empty);
}

std::string FilePath::MakeString(unsigned long start, unsigned long count)
{
    if (!open)
        return {};
    const unsigned long remembered = empty;
    SetEmpty(static_cast<long>(start), srStart, true);
    std::string text;
    for (unsigned long i = 0; i < count; ++i) {
        const short c = GetChar();
        if (c < 0)
            break;
        text.push_back(static_cast<char>(c));
    }
    SetEmpty(static_cast<long>(remembered), srStart, true);
    return text;
}

RFilePath::RFilePath(const char* name, const char* convertOut) : FilePath(name, 1, "", convertOut) {}

FilePath* PathOpenFile(const char* name, unsigned char mode, const char* convertIn, const char* convertOut)
{
    auto path = std::make_unique<FilePath>(name, mode, convertIn, convertOut);
    return path->IsValid() ? path.release() : nullptr;
}

QFile* PathObject(IOPath* path)
{
    auto* filePath = dynamic_cast<FilePath*>(path);
    return filePath ? filePath->Handle() : nullptr;
}
