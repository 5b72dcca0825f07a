// The open-file half of the file-system group: these work on a host file
// object alone and need neither the folder nor the current directory.
#include <QFile>

#include "device/fs/HostFileSystem.h"

short file_getc(QFile* file)
{
    char c = 0;
    if (!file || !file->getChar(&c))
        return -1;
    return static_cast<unsigned char>(c);
}

short file_putc(QFile* file, short c)
{
    const auto byte = static_cast<unsigned char>(c & 0xFF);
    if (!file || !file->putChar(static_cast<char>(byte)))
        return -1;
    return byte;
}

long file_read(QFile* file, void* buffer, long count)
{
    if (!file || count < 0 || (count > 0 && !buffer))
        return -1;
    return static_cast<long>(file->read(static_cast<char*>(buffer), count));
}

long file_write(QFile* file, const void* buffer, long count)
{
    if (!file || count < 0 || (count > 0 && !buffer))
        return -1;
    return static_cast<long>(file->write(static_cast<const char*>(buffer), count));
}

short file_seek(QFile* file, long offset, SeekRef ref)
{
    if (!file || !file->isOpen())
        return -1;
    qint64 target = 0;
    bool overflow = false;
    switch (ref) {
    case srStart: target = offset; break;
    case srCurrent: overflow = __builtin_add_overflow(file->pos(), offset, &target); break;
    case srEnd: overflow = __builtin_sub_overflow(file->size(), offset, &target); break;
    default: return -1;
    }
    if (overflow || target < 0)
        return -1;
    return file->seek(target) ? 0 : -1;
}

long file_tell(QFile* file)
{
    return file ? static_cast<long>(file->pos()) : -1;
}

bool file_close(QFile* file)
{
    if (!file || !file->isOpen())
        return true;
    // The close writes out the buffer and keeps the error when that fails;
    // one that succeeds clears any error before it.
    file->close();
    return file->error() == QFileDevice::NoError;
}
