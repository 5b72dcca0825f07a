/*
 * Gives the process a tmpfs of its own over /tmp and lets tests fill it to a chosen level.
 * EnterSmallDisk must succeed first: it records the mount point, on which the free-space query and
 * the filler depend. Until then the query gives -1 and the filler does nothing. A failed step
 * leaves its reason in the problem text, which success clears.
 */
#include "SmallDisk.h"

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vell::test {

namespace {

std::string& MountPoint()
{
    static std::string path;
    return path;
}

std::string& Problem()
{
    static std::string text = "the small disk was not entered";
    return text;
}

bool WriteProcFile(const std::string& name, const std::string& text)
{
    std::ofstream out(name);
    out << text;
    out.flush();
    return bool(out);
}

// A new mount namespace: as root at once, otherwise inside a user namespace
// in which this user is root (mapped to itself outside).
bool PrivateMounts()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    // Read before unshare: in a new user namespace without a mapping, getuid and getgid give the
    // overflow ids instead.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        Problem() = std::string("no private mount namespace: ") + std::strerror(errno);
        return false;
    }
    // The order matters: without privileges the kernel refuses a gid_map until setgroups is
    // denied. For uid 1000 the map reads "0 1000 1": inside id 0, outside id 1000, one id long.
    if (!WriteProcFile("/proc/self/setgroups", "deny") || !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
        || !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        Problem() = "the user namespace's ids could not be mapped";
        return false;
    }
    return true;
}

}  // namespace

bool EnterSmallDisk(int64_t bytes)
{
    if (!PrivateMounts())
        return false;
    // Mounts made here must not reach the host's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        Problem() = std::string("the mounts could not be made private: ") + std::strerror(errno);
        return false;
    }
    // Over /tmp, which this process alone then sees: nothing is left on the
    // host's own.
    const char* const where = "/tmp";
    const std::string options = "size=" + std::to_string(bytes) + ",mode=1777";
    if (::mount("tmpfs", where, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        Problem() = std::string("no tmpfs: ") + std::strerror(errno);
        return false;
    }
    // Set only once the mount stands, since a path here is what OnSmallDisk reports as success.
    MountPoint() = where;
    ::setenv("TMPDIR", where, 1);
    Problem().clear();
    return true;
}

bool OnSmallDisk()
{
    return !MountPoint().empty();
}

const std::string& SmallDiskProblem()
{
    return Problem();
}

int64_t SmallDiskFree()
{
    struct statvfs info {};
    if (!OnSmallDisk() || ::statvfs(MountPoint().c_str(), &info) != 0)
        return -1;
    return int64_t(info.f_bavail) * int64_t(info.f_frsize);
}

DiskFiller::DiskFiller(int64_t leaveFree)
{
    if (!OnSmallDisk())
        return;
    path_ = MountPoint() + "/filler";
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::vector<char> block(4096, 'f');
    // The free space is asked anew for each block, as tmpfs takes whole pages. With 4096-byte
    // pages, 12288 free and 5000 to leave, it writes 4096, then 3192, which costs a full page;
    // 4096 are left and the loop ends.
    while (SmallDiskFree() > leaveFree) {
        const int64_t over = SmallDiskFree() - leaveFree;
        const size_t size = size_t(std::min<int64_t>(over, int64_t(block.size())));
        if (::write(fd, block.data(), size) <= 0)
            break;
    }
    ::close(fd);
}

DiskFiller::~DiskFiller()
{
    // The path is empty when the small disk was not entered, so nothing is removed then.
    if (!path_.empty())
        ::unlink(path_.c_str());
}

}  // namespace vell::test
