/*
 * Gathers a file's new content in the inherited memory buffer and, on Commit, hands it to the
 * device in a single update, after any old content that is to be kept.
 */
#include "io/StagedFile.h"

#include <QFile>

#include <memory>

#include "device/fs/HostFileSystem.h"

namespace {

// The whole content of a device file; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string& out)
{
    std::unique_ptr<QFile> file(file_open(path.c_str(), 1));
    if (!file)
        return false;
    char chunk[4096];
    long n = 0;
    while ((n = file_read(file.get(), chunk, long(sizeof chunk))) > 0)
        out.append(chunk, size_t(n));
    file_close(file.get());
    return n == 0;
}

}  // namespace

StagedFile::StagedFile(std::string target, unsigned char mode, const char* convertIn)
    : target_(std::move(target)), mode_(mode)
{
    SetConvertIn(convertIn);
}

bool StagedFile::Commit()
{
    std::string content;
    // Without bit 4 the old content goes first. A missing file skips the read and counts as empty,
    // while a failed read returns before anything is written.
    if (!(mode_ & 4) && file_exists(target_.c_str()) == 1 && !ReadWhole(target_, content))
        return false;
    content += MakeString(0, GetFill());
    return file_update(target_.c_str(), content.data(), long(content.size())) == 1;
}
