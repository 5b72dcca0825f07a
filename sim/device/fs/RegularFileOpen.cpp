/*
 * Walks from a host folder to a file one path component at a time, each opened relative to the
 * descriptor of the one before, then checks the opened file itself. Descriptor holds the current
 * folder and later the file, so each early return closes what is open; only the last step hands
 * the file's descriptor to the caller.
 */
#include "device/fs/RegularFileOpen.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it holds on every way out, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes the old descriptor first, so fd must be a different one from the one held.
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace

int openRegularFileBelow(const QString& folder, const QString& relative, int flags)
{
    // Empty components vanish, so "a//b" walks like "a/b"; a text of slashes alone leaves no file
    // name and is refused.
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || folder.isEmpty())
        return -1;
    for (const QString& part : parts)
        if (part == u"." || part == u"..")
            return -1;

    // Links are followed here, unlike in the steps below, so folder must already be canonical.
    Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return -1;
    // Stops before the last component: for "a/b/c.txt" it opens a, then b, and leaves c.txt to the
    // file open.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(dir.get(), QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        // The parent may close only now, since openat needed it to find the child.
        dir.reset(next);
    }

    // Non-blocking, so that a named pipe swapped in cannot hold the open;
    // truncation waits until the handle is known to be a regular file.
    const int openFlags = (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    Descriptor file(::openat(dir.get(), QFile::encodeName(parts.back()).constData(), openFlags, 0666));
    if (file.get() < 0)
        return -1;
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer holds for the very file that is
    // returned.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    // Non-blocking mode served only the open; callers get a blocking descriptor.
    const int status = ::fcntl(file.get(), F_GETFL);
    if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return -1;
    if ((flags & O_TRUNC) && ::ftruncate(file.get(), 0) != 0)
        return -1;
    return file.release();
}
