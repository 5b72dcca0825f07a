#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of the update list "files.txt" meant for this build. A line is
// split at tabs (runs of tabs count as one) into: tag, version, a field this
// program does not read, the release's file name and, optionally, the
// release's SHA-256 digest in hexadecimal.
struct UpdateEntry {
    QString version;
    // The name as the list gives it, appended to the base address to fetch.
    QString remoteName;
    // Its last path part: the name the download is stored under.
    QString fileName;
    // Lower-case hexadecimal; empty when the line publishes none.
    QByteArray sha256;
};

namespace update_list {

// Largest list accepted from the server.
inline constexpr qint64 maxBytes = 1 << 20;

// The usable lines whose tag equals `tag` exactly, in list order. Lines of
// fewer than four fields, and lines whose file name has no usable last part,
// are skipped.
QList<UpdateEntry> matching(const QByteArray& list, const QString& tag);

// The last part of a name from the server, at '/' or '\'; empty when that
// part is empty, "." or "..", or holds a control character.
QString baseName(const QString& name);

}  // namespace update_list
