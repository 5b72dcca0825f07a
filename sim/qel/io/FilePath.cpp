#include "io/FilePath.h"

#include <QFile>

#include <algorithm>

#include "device/fs/HostFileSystem.h"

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
    file.reset(file_open(fileName, openMode));
    if (!file)
        return false;
    name = fileName ? fileName : "";
    mode = openMode;
    open = true;

    // The host file's current offset after a move to the end is the length
    // of a readable file, the end of one opened to append, 0 for a truncated
    // one.
    _SetEmpty(0, srEnd);
    size = fill = static_cast<uint64_t>(std::max(0L, file_tell(file.get())));
    _SetEmpty(0, srStart);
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
    if (direction != -1) {
        _SetEmpty(static_cast<long>(empty), srStart);
        direction = -1;
    }
    if (empty >= fill) {
        SetError(peNothingToRead);
        return -1;
    }
    const short c = file_getc(file.get());
    if (c < 0) {
        SetError(peNothingToRead);
        return -1;
    }
    ++empty;
    return c;
}

short FilePath::_add_char(char b)
{
    if (!file)
        return -1;
    if (direction != 1) {
        _SetFill(static_cast<long>(fill), srStart);
        direction = 1;
    }
    const short r = file_putc(file.get(), static_cast<unsigned char>(b));
    if (r == -1) {
        SetError(peWriteRefused);
        return -1;
    }
    ++fill;
    size = std::max(size, fill);
    return r;
}

void FilePath::_SetEmpty(long offset, SeekRef ref)
{
    if (!file || !(mode & 1))
        return;
    if (file_seek(file.get(), offset, ref) != 0)
        SetError(peBadPosition);
    empty = static_cast<uint64_t>(std::max(0L, file_tell(file.get())));
    direction = -1;
}

void FilePath::_SetFill(long offset, SeekRef ref)
{
    if (!file)
        return;
    if (file_seek(file.get(), offset, ref) != 0)
        SetError(peBadPosition);
    fill = static_cast<uint64_t>(std::max(0L, file_tell(file.get())));
    size = std::max(size, fill);
    direction = 1;
}

void FilePath::Close()
{
    if (file) {
        file_close(file.get());
        file.reset();
    }
    ungetStack.clear();
    open = false;
    empty = fill = size = 0;
    direction = 0;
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
