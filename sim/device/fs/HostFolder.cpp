#include "device/fs/HostFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

#include "device/fs/DevicePathText.h"
#include "device/fs/HostFileSystem.h"
#include "device/fs/RegularFileOpen.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// An entry exists when the host sees it, a dangling link included.
bool entryExists(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// Removes a folder's contents, folders first, then the folder. Links are
// removed as entries: the walk never descends through them. The first
// failure stops the walk.
bool removeDir(const QString& hostFolder)
{
    const QDir dir(hostFolder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        const bool ok = (entry.isDir() && !entry.isSymLink()) ? removeDir(entry.filePath())
                                                               : QFile::remove(entry.filePath());
        if (!ok)
            return false;
    }
    return QDir().rmdir(hostFolder);
}

void fillDirInfo(dirinfo& out, const QFileInfo& info)
{
    out.type = (info.isDir() ? 2 : 0) + (info.isFile() ? 1 : 0);
    out.size = info.size();
    out.attributes = 0;
    const QDateTime when = info.lastModified().toLocalTime();
    out.year = static_cast<int16_t>(when.date().year());
    out.month = static_cast<int16_t>(when.date().month());
    out.day = static_cast<int16_t>(when.date().day());
    out.hour = static_cast<int16_t>(when.time().hour());
    out.minute = static_cast<int16_t>(when.time().minute());
    out.second = static_cast<int16_t>(when.time().second());
}

}  // namespace

std::string MappedPath::device() const
{
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? std::string("/") : out;
}

HostFolder::HostFolder(const QString& folder, const std::string& currentDirectory)
    : folder_(folder), cwd_(currentDirectory)
{
    if (folder_.endsWith(u'/'))
        folder_.chop(1);
}

MappedPath HostFolder::map(const std::string& devicePath) const
{
    std::string text = devicePath.substr(0, devicePath.find('\0'));
    std::string joined;
    if (isAbsoluteDevicePath(text)) {
        joined = text.substr(1);
    } else {
        // The current directory takes part in the resolution, so even a
        // current directory that were not clean could not lead outside.
        joined = cwd_.substr(0, cwd_.find('\0'));
        addTrailingSlash(joined);
        joined += text;
    }

    MappedPath out;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!out.parts.empty())
                out.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            out.parts.push_back(part);
        }
        start = end + 1;
    }
    out.host = hostPathOf(out.parts, out.parts.size());
    if (out.isRoot() && valid())
        out.host += u'/';
    return out;
}

QString HostFolder::hostPathOf(const std::vector<std::string>& parts, size_t count) const
{
    if (!valid())
        return {};
    QString host = folder_;
    for (size_t i = 0; i < count; ++i)
        host += u'/' + hostNameOf(parts[i]);
    return host;
}

bool HostFolder::insideFolder(const QString& canonicalPath) const
{
    if (canonicalFolder_.isEmpty())
        canonicalFolder_ = QFileInfo(folder_).canonicalFilePath();
    if (canonicalFolder_.isEmpty() || canonicalPath.isEmpty())
        return false;
    return canonicalPath == canonicalFolder_ || canonicalFolder_ == u"/"
        || canonicalPath.startsWith(canonicalFolder_ + u'/');
}

int HostFolder::depthBelowFolder(const QString& canonicalPath) const
{
    if (!insideFolder(canonicalPath))
        return -1;
    if (canonicalPath == canonicalFolder_)
        return 0;
    const qsizetype skip = canonicalFolder_ == u"/" ? 1 : canonicalFolder_.size() + 1;
    return static_cast<int>(canonicalPath.mid(skip).count(u'/')) + 1;
}

bool HostFolder::isVolume(const MappedPath& path) const
{
    if (path.isRoot() || path.parts.back() == kTrashFolderName)
        return false;
    const QFileInfo info(path.host);
    if (!info.isDir())
        return false;
    if (path.isVolumeRoot())
        return true;
    // A link further down is an entry of its own, whatever it names.
    return !info.isSymLink() && depthBelowFolder(info.canonicalFilePath()) == 1;
}

bool HostFolder::reachableUpTo(const MappedPath& path, size_t count) const
{
    if (!valid())
        return false;
    for (size_t i = 1; i <= count; ++i) {
        const QFileInfo step(hostPathOf(path.parts, i));
        if (step.isSymLink()) {
            if (!insideFolder(step.canonicalFilePath()))
                return false;
        } else if (!step.exists()) {
            return true;  // nothing below a missing entry exists either
        }
    }
    return true;
}

bool HostFolder::reachable(const MappedPath& path) const
{
    return reachableUpTo(path, path.parts.size());
}

bool HostFolder::parentReachable(const MappedPath& path) const
{
    return reachableUpTo(path, path.parts.empty() ? 0 : path.parts.size() - 1);
}

short HostFolder::chdir(const std::string& path, std::string& newDirectory) const
{
    if (path.empty() || path.front() == '\0')
        return 0;
    const MappedPath target = map(path);
    if (!reachable(target) || !QFileInfo(target.host).isDir())
        return -1;
    newDirectory = target.device();
    return 0;
}

namespace {

// The open flags of a device open mode (see HostFolder::open); none when
// neither reading nor writing is asked.
QIODevice::OpenMode openFlagsOf(unsigned char mode)
{
    QIODevice::OpenMode flags;
    if (mode & 1)
        flags |= QIODevice::ReadOnly;
    if (mode & 2)
        flags |= QIODevice::WriteOnly;
    if (mode & 4)
        flags |= QIODevice::Truncate;
    if (!(mode & 1) && !(mode & 4))
        flags |= QIODevice::Append | QIODevice::WriteOnly;
    if (!(flags & QIODevice::ReadWrite))
        return {};  // truncate alone: neither read nor write asked
    return flags;
}

}  // namespace

QFile* HostFolder::open(const std::string& path, unsigned char mode) const
{
    const QIODevice::OpenMode flags = openFlagsOf(mode);
    if (!flags)
        return nullptr;
    const MappedPath target = map(path);
    if (target.isRoot() || !reachable(target) || QFileInfo(target.host).isDir())
        return nullptr;
    return openHost(target.host, flags);
}

QFile* HostFolder::openHost(const QString& host, QIODevice::OpenMode flags) const
{
    // The place the file truly is, links inside the folder resolved (for a
    // new file, its folder's); it is opened from the folder down without
    // following any link, so one swapped in since these checks is refused.
    const QFileInfo info(host);
    QString canonical;
    if (info.exists()) {
        canonical = info.canonicalFilePath();
    } else if (!info.isSymLink()) {
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (!parent.isEmpty())
            canonical = parent + u'/' + info.fileName();
    }
    if (depthBelowFolder(canonical) < 1)
        return nullptr;
    const qsizetype skip = canonicalFolder_ == u"/" ? 1 : canonicalFolder_.size() + 1;

    int access = (flags & QIODevice::ReadWrite) == QIODevice::ReadWrite ? O_RDWR
               : (flags & QIODevice::WriteOnly)                         ? O_WRONLY
                                                                        : O_RDONLY;
    if (flags & QIODevice::WriteOnly)
        access |= O_CREAT;
    if (flags & QIODevice::Append)
        access |= O_APPEND;
    if (flags & QIODevice::Truncate)
        access |= O_TRUNC;
    const int fd = openRegularFileBelow(canonicalFolder_, canonical.mid(skip), access);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>(host);
    if (!file->open(fd, flags & ~QIODevice::OpenMode(QIODevice::Truncate), QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file.release();
}

QString HostFolder::workHostPath(const MappedPath& target, const std::string& tag) const
{
    return target.host + QChar(kWorkFileMark) + hostNameOf(tag);
}

QFile* HostFolder::openWork(const std::string& path, const std::string& tag, unsigned char mode) const
{
    const QIODevice::OpenMode flags = openFlagsOf(mode);
    const MappedPath target = map(path);
    if (!flags || target.isRoot() || !parentReachable(target))
        return nullptr;
    const QString work = workHostPath(target, tag);
    if (QFileInfo(work).isSymLink())
        return nullptr;
    return openHost(work, flags);
}

short HostFolder::commitWork(const std::string& path, const std::string& tag) const
{
    const MappedPath target = map(path);
    if (target.isRoot() || !parentReachable(target))
        return -1;
    const QString work = workHostPath(target, tag);
    const QFileInfo workInfo(work);
    if (workInfo.isSymLink() || !workInfo.isFile())
        return -1;
    // A file there is replaced where it truly is (a link inside the folder
    // followed) and keeps its permissions; a link leading out of the folder,
    // or anything but a file, is not replaced.
    QString destination = target.host;
    const QFileInfo info(target.host);
    if (entryExists(info)) {
        if (!reachable(target) || !info.isFile())
            return -1;
        destination = info.canonicalFilePath();
        QFile::setPermissions(work, info.permissions());
    }
    // One step, so that whoever opens the file meanwhile sees it whole,
    // old or new.
    return ::rename(QFile::encodeName(work).constData(), QFile::encodeName(destination).constData()) == 0 ? 0 : -1;
}

short HostFolder::removeWork(const std::string& path, const std::string& tag) const
{
    const MappedPath target = map(path);
    if (target.isRoot() || !parentReachable(target))
        return 1;
    const QString work = workHostPath(target, tag);
    if (!entryExists(QFileInfo(work)))
        return 1;
    return QFile::remove(work) ? 0 : 1;
}

short HostFolder::exists(const std::string& path) const
{
    const MappedPath target = map(path);
    if (!reachable(target))
        return 0;
    const QFileInfo info(target.host);
    return static_cast<short>((info.isDir() ? 2 : 0) + (info.isFile() ? 1 : 0));
}

int64_t HostFolder::size(const std::string& path) const
{
    const MappedPath target = map(path);
    if (!reachable(target))
        return -1;
    const QFileInfo info(target.host);
    return info.exists() ? info.size() : -1;
}

bool HostFolder::lastModified(const std::string& path, int64_t& seconds) const
{
    const MappedPath target = map(path);
    if (!reachable(target))
        return false;
    const QFileInfo info(target.host);
    if (!info.exists())
        return false;
    seconds = info.lastModified().toSecsSinceEpoch();
    return true;
}

std::string HostFolder::realPath(const std::string& path) const
{
    const MappedPath target = map(path);
    if (!reachable(target))
        return {};
    const QString canonical = QFileInfo(target.host).canonicalFilePath();
    if (depthBelowFolder(canonical) < 0)
        return {};
    if (canonical == canonicalFolder_)
        return "/";
    const qsizetype skip = canonicalFolder_ == u"/" ? 0 : canonicalFolder_.size();
    return deviceNameOf(canonical.mid(skip));
}

short HostFolder::update(const std::string& path, const void* data, int64_t count) const
{
    if (count < 0 || (count > 0 && !data))
        return -1;
    const MappedPath target = map(path);
    if (target.isRoot() || !reachable(target) || QFileInfo(target.host).isDir())
        return -1;
    // The new content goes to a temporary file that replaces the old one
    // only when every byte was written; it is written in one go, so it needs
    // no buffer of the file's own.
    QSaveFile file(target.host);
    // Unbuffered, every failure shows in the write: the commit would not
    // tell of one left in a buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return -1;
    if (file.write(static_cast<const char*>(data), count) != count) {
        file.cancelWriting();
        file.commit();
        return -1;
    }
    return file.commit() ? 1 : -1;
}

short HostFolder::remove(const std::string& path) const
{
    const MappedPath target = map(path);
    if (target.isRoot() || !parentReachable(target))
        return 1;
    const QFileInfo info(target.host);
    if (info.isDir() && !info.isSymLink())
        return 1;
    if (!entryExists(info) || isVolume(target))
        return 1;
    return QFile::remove(target.host) ? 0 : 1;
}

short HostFolder::move(const std::string& from, const std::string& to) const
{
    const MappedPath source = map(from);
    const MappedPath target = map(to);
    if (source.isRoot() || target.isRoot() || !valid())
        return -1;
    if (!parentReachable(source) || !parentReachable(target))
        return -1;
    const QFileInfo sourceInfo(source.host);
    if (!entryExists(sourceInfo) || entryExists(QFileInfo(target.host)) || isVolume(source))
        return -1;
    // A link moves as an entry; anything else must lie inside the folder.
    if (!sourceInfo.isSymLink() && !reachable(source))
        return -1;
    return QFile::rename(source.host, target.host) ? 0 : -1;
}

short HostFolder::rename(const std::string& oldPath, const std::string& newName) const
{
    const MappedPath source = map(oldPath);
    if (source.isRoot() || !valid())
        return -1;
    if (!parentReachable(source) || !entryExists(QFileInfo(source.host)))
        return 1;
    if (isVolume(source))
        return -1;

    const std::string name = newName.substr(0, newName.find('\0'));
    const size_t slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    MappedPath folderOfSource = source;
    folderOfSource.parts.pop_back();
    std::string targetText = folderOfSource.device();
    addTrailingSlash(targetText);
    const MappedPath target = map(targetText + last);
    if (target.isRoot() || entryExists(QFileInfo(target.host)))
        return 2;
    if (!parentReachable(target))
        return -1;
    return QFile::rename(source.host, target.host) ? 0 : -1;
}

short HostFolder::copy(const std::string& from, const std::string& to, bool overwrite) const
{
    const MappedPath source = map(from);
    const MappedPath target = map(to);
    const short sourceKind = exists(from);
    if (sourceKind == 0)
        return 1;
    if (sourceKind != 1)
        return -1;  // folders are not copied
    const QFileInfo targetInfo(target.host);
    const bool targetExists = entryExists(targetInfo);
    if (targetExists && !overwrite)
        return 2;
    if (target.isRoot() || !parentReachable(target))
        return -1;
    if (targetExists && (!reachable(target) || !targetInfo.isFile()))
        return -1;  // cannot be replaced

    const std::unique_ptr<QFile> in(open(from, 1));
    if (!in)
        return -1;
    // Copy into a temporary file that replaces the target only when the
    // whole copy succeeded: a failed copy keeps the old target, and copying
    // a file onto itself keeps it too.
    QSaveFile out(target.host);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    std::vector<char> block(65536);
    for (;;) {
        const qint64 got = in->read(block.data(), static_cast<qint64>(block.size()));
        if (got == 0)
            break;
        if (got < 0 || out.write(block.data(), got) != got) {
            out.cancelWriting();
            out.commit();
            return -1;
        }
    }
    // The commit would put the file in place even when its last buffered
    // bytes could not be written (a full disk): they are written out first.
    if (!out.flush()) {
        out.cancelWriting();
        out.commit();
        return -1;
    }
    if (!out.commit())
        return -1;
    QFile::setPermissions(target.host, in->permissions());
    return 0;
}

short HostFolder::makedir(const std::string& path) const
{
    const MappedPath target = map(path);
    if (!reachable(target))
        return -1;
    return QDir().mkpath(target.host) ? 0 : -1;
}

short HostFolder::killdir(const std::string& path, bool force) const
{
    const MappedPath target = map(path);
    if (!parentReachable(target))
        return 1;
    const QFileInfo info(target.host);
    if (info.isSymLink() || !info.isDir())
        return 1;  // a link is not entered, whatever it names
    // The folder's true place decides, so a link on the way that names the
    // root or a volume does not open a way around the refusals.
    const int depth = depthBelowFolder(info.canonicalFilePath());
    if (target.isRoot() || depth < 1 || isVolume(target))
        return -1;
    const QDir dir(target.host);
    const bool empty = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                     | QDir::NoDotAndDotDot).isEmpty();
    if (empty)
        return QDir().rmdir(target.host) ? 0 : -1;
    if (!force)
        return 2;
    // The root's own trash goes only once the filer has emptied it.
    if (depth == 1)
        return -1;
    return removeDir(target.host) ? 0 : -1;
}

short HostFolder::list(int types, const std::string& fileSpec, FileListCallback callback,
                       const char* text, void* context) const
{
    std::string folderPart, pattern;
    if (fileSpec.empty() || fileSpec.front() == '\0') {
        folderPart = cwd_;
        pattern = "*";
    } else {
        split(fileSpec, folderPart, pattern);
        if (pattern.empty())
            pattern = "*";
    }
    const MappedPath folderPath = map(folderPart);
    if (!reachable(folderPath) || !QFileInfo(folderPath.host).isDir())
        return 0;

    QDir::Filters filters = QDir::Hidden | QDir::NoDotAndDotDot;
    if (types & ListFiles)
        filters |= QDir::Files;
    if (types & ListFolders)
        filters |= QDir::Dirs;
    QFileInfoList entries = QDir(folderPath.host).entryInfoList(filters, QDir::Unsorted);
    // A link that leads outside the folder is not shown: nothing about its
    // target may be read.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [this](const QFileInfo& e) {
                                     return e.isSymLink() && !insideFolder(e.canonicalFilePath());
                                 }),
                  entries.end());

    struct Entry {
        QString name;
        QFileInfo info;
    };
    std::vector<Entry> found;
    for (const QFileInfo& e : entries)
        found.push_back({e.fileName(), e});
    // The parent entry: at the root it stands for the root itself.
    if ((types & ListFolders) && !(types & ListNoParent)) {
        MappedPath parent = folderPath;
        if (!parent.parts.empty())
            parent.parts.pop_back();
        found.push_back({QStringLiteral(".."), QFileInfo(hostPathOf(parent.parts, parent.parts.size()))});
    }

    const QString hostPattern = hostNameOf(pattern.substr(0, pattern.find('\0')));
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Entry& e) {
                                   return onNoFlyList(e.name) || !wildcardMatch(hostPattern, e.name);
                               }),
                found.end());
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return upperCaseName(a.name) < upperCaseName(b.name);
    });

    int count = 0;
    for (const Entry& e : found) {
        const QByteArray name = e.name.toLatin1();
        dirinfo info;
        info.name = name.constData();
        fillDirInfo(info, e.info);
        ++count;
        if (callback && callback(context, text, &info) == 0)
            break;
    }
    return static_cast<short>(std::min(count, 32767));
}

short HostFolder::split(const std::string& fileSpec, std::string& folderPart, std::string& namePart) const
{
    const std::string text = fileSpec.substr(0, fileSpec.find('\0'));
    const short wild = text.find('*') != std::string::npos ? 1 : 0;
    folderPart.clear();
    namePart.clear();
    const size_t last = text.find_last_of("/\\");
    if (last == std::string::npos) {
        namePart = text.empty() ? std::string("*") : text;
        folderPart = cwd_;
        return wild;
    }
    if (!isAbsoluteDevicePath(text)) {
        folderPart = cwd_;
        if (folderPart.empty() || (folderPart.back() != '/' && folderPart.back() != '\\'))
            folderPart += '/';
    }
    namePart = text.substr(last + 1);
    folderPart += last == 0 ? text.substr(0, 1) : text.substr(0, last);
    return wild;
}

void HostFolder::merge(std::string& out, const std::string& folderPart, const std::string& namePart) const
{
    out.clear();
    // A relative folder lies in the current folder; the root, which ends
    // with its separator already, takes no second one.
    if (!isAbsoluteDevicePath(folderPart)) {
        out = cwd_;
        if (out.empty() || (out.back() != '/' && out.back() != '\\'))
            out += '/';
    }
    out += folderPart;
    if (!folderPart.empty() && folderPart.back() != '/' && folderPart.back() != '\\')
        out += '/';
    out += namePart;
}
