/*
 * Turns the raw bytes of the update list into the entries meant for one tag, and cuts names sent
 * by the server down to a bare file name. matching() passes each name through baseName(), so a
 * line without a usable name never reaches the caller. Nothing is kept between calls.
 */
#include "UpdateList.h"

#include <QRegularExpression>

namespace update_list {

namespace {

bool isSha256Hex(const QString& field)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(field).hasMatch();
}

}  // namespace

QList<UpdateEntry> matching(const QByteArray& list, const QString& tag)
{
    QList<UpdateEntry> entries;
    for (const QByteArray& rawLine : list.split('\n')) {
        QByteArray line = rawLine;
        if (line.endsWith('\r'))
            line.chop(1);
        const QStringList fields = QString::fromUtf8(line).split(u'\t', Qt::SkipEmptyParts);
        if (fields.size() < 4 || fields[0] != tag)
            continue;
        UpdateEntry entry;
        entry.version = fields[1];
        entry.remoteName = fields[3];
        entry.fileName = baseName(fields[3]);
        if (entry.fileName.isEmpty())
            continue;
        // A fifth field that is not exactly 64 hex digits leaves sha256 empty, just like a missing
        // one.
        if (fields.size() > 4 && isSha256Hex(fields[4]))
            entry.sha256 = fields[4].toLatin1().toLower();
        entries.append(entry);
    }
    return entries;
}

QString baseName(const QString& name)
{
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString last = name.mid(cut + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QString();
    for (QChar c : last) {
        if (c.category() == QChar::Other_Control)
            return QString();
    }
    return last;
}

}  // namespace update_list
