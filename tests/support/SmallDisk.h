#pragma once

// A small file system of the test process's own, for the writers' behaviour
// on a full disk: a tmpfs mounted over /tmp in a private mount namespace,
// which only this process and its children see. The test main of
// tests/fulldisk enters it before anything starts a thread (a namespace is
// entered by one thread and inherited by those it starts), so that every
// TempFolder lies on it. Where the host allows no private mount (no root,
// no user namespaces), the tests skip.
#include <cstdint>
#include <string>

namespace vell::test {

// Mounts a tmpfs of the size over /tmp in a private mount namespace and
// makes it the temporary folder; false when the host does not allow it.
bool EnterSmallDisk(int64_t bytes);
// Whether EnterSmallDisk succeeded; why not, when it did not.
bool OnSmallDisk();
const std::string& SmallDiskProblem();

// Fills the small disk until no more than about bytes are left free (the
// file system counts in pages); the filler is removed when the object goes.
class DiskFiller {
public:
    explicit DiskFiller(int64_t leaveFree);
    ~DiskFiller();
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;

private:
    std::string path_;
};

// The bytes free on the small disk.
int64_t SmallDiskFree();

}  // namespace vell::test
