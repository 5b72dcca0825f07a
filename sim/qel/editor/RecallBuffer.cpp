#include "editor/RecallBuffer.h"

#include <QFile>

#include <memory>

#include "device/fs/HostFileSystem.h"

RecallBuffer::RecallBuffer(unsigned int capacity) : capacity(capacity) {}

void RecallBuffer::Initialize(const std::string& name)
{
    backingFile = name;
    _Read();
}

void RecallBuffer::_Read()
{
    if (backingFile.empty() || file_exists(backingFile.c_str()) != 1)
        return;
    std::unique_ptr<QFile> file(file_open(backingFile.c_str(), 1));
    if (!file)
        return;
    entries.clear();
    std::string line;
    char chunk[512];
    long got;
    while ((got = file_read(file.get(), chunk, long(sizeof chunk))) > 0) {
        for (long i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                line += chunk[i];
                continue;
            }
            if (entries.size() < capacity)
                entries.push_back(line);
            line.clear();
        }
    }
    // Bytes after the last line end are no entry.
    file_close(file.get());
}

void RecallBuffer::_Save()
{
    if (backingFile.empty())
        return;
    std::string content;
    for (const std::string& entry : entries) {
        content += entry;
        content += '\n';
    }
    // The whole history replaces the file at once, so that a failed write
    // keeps the previous history instead of leaving a cut-off file. The
    // file's folder ("/dev") is made when the device's file system lacks it.
    // A file that cannot be written is skipped without a message; the
    // entries in memory stay usable.
    if (file_update(backingFile.c_str(), content.data(), long(content.size())) == 1)
        return;
    const size_t slash = backingFile.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return;
    const std::string folder = backingFile.substr(0, slash);
    if (file_exists(folder.c_str()) == 0 && file_makedir(folder.c_str()) == 0)
        file_update(backingFile.c_str(), content.data(), long(content.size()));
}

void RecallBuffer::Update(const std::string& line)
{
    if (line.empty())
        return;
    if (!entries.empty() && entries.back() == line)
        return;
    while (!entries.empty() && entries.size() >= capacity)
        entries.pop_front();
    if (capacity == 0)
        return;
    entries.push_back(line);
    _Save();
}

bool RecallBuffer::GetFirst(std::string& out)
{
    if (entries.empty())
        return false;
    position = int(entries.size()) - 1;
    out = entries[size_t(position)];
    return true;
}

bool RecallBuffer::Prev(std::string& out)
{
    const int count = int(entries.size());
    if (position <= 0 || count == 0)
        return false;
    --position;
    if (position > count - 1)
        position = count - 1;
    out = entries[size_t(position)];
    return true;
}

bool RecallBuffer::Next(std::string& out)
{
    const int count = int(entries.size());
    if (position >= count - 1)
        return false;
    ++position;
    if (position < 0)
        position = 0;
    out = entries[size_t(position)];
    return true;
}
