/*
 * Splits a line, read one character at a time, into trimmed items and records for each whether
 * quotes enclosed it. NextLine does the scanning and hands each finished piece to AddThis, which
 * strips the quotes and appends to two parallel lists; both Parse forms wrap their text in a
 * stream and call NextLine. Each such call clears the lists first, so items must be fetched before
 * the next line is read.
 */
#include "qParseTool.h"

#include <QByteArray>
#include <QIODevice>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>

qParseTool::qParseTool()
    : separators(QStringLiteral(" ,\t"))
    , quoteChars(QStringLiteral("\""))
{
}

qParseTool::~qParseTool() = default;

bool qParseTool::NextLine(QTextStream& stream)
{
    items.clear();
    quoted.clear();
    QString item;
    bool inQuotes = false;
    // No separator yet counts like a comma: the line's last item is taken
    // even when it is empty.
    QChar lastSeparator;

    while (!stream.atEnd()) {
        const QString read = stream.read(1);
        if (read.isEmpty())
            break;
        const QChar c = read.front();
        if (quoteChars.contains(c)) {
            inQuotes = !inQuotes;
            item += c;
        } else if (separators.contains(c)) {
            if (inQuotes) {
                item += c;
            } else if (c != u' ' || !item.isEmpty()) {
                // Blanks with nothing pending never get here, so a run of them makes no items,
                // while each comma or tab ends one: "a,,b" gives "a", "" and "b".
                AddThis(item);
                item.clear();
                lastSeparator = c;
            }
        } else if (inQuotes) {
            item += c;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r') {
                // A LF right after the CR belongs to the same line end;
                // anything else stays for the next line.
                const qint64 at = stream.pos();
                const QString next = stream.read(1);
                if (!next.isEmpty() && next.front() != u'\n' && at >= 0)
                    stream.seek(at);
            }
            // "a," gives a second, empty item, "a " does not, and an empty line gives one empty
            // item.
            if (!item.isEmpty() || lastSeparator != u' ')
                AddThis(item);
            return true;
        } else {
            item += c;
        }
    }
    // Unlike at a line end, no separator counts like a blank here, so an exhausted stream returns
    // false.
    if (lastSeparator == u' ' || lastSeparator.isNull()) {
        if (item.isEmpty())
            return false;
    }
    AddThis(item);
    return true;
}

bool qParseTool::Parse(QString& text)
{
    QTextStream stream(&text, QIODevice::ReadWrite);
    return NextLine(stream);
}

bool qParseTool::Parse(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    QTextStream stream(bytes, QIODevice::ReadOnly);
    stream.setEncoding(QStringConverter::Latin1);
    return NextLine(stream);
}

bool qParseTool::WasQuoted(unsigned n) const
{
    return n < Count() && quoted[n];
}

QString qParseTool::ItemString(unsigned n) const
{
    return n < Count() ? items[n] : QString();
}

int qParseTool::ItemInt(unsigned n) const
{
    // Read as 64 bits and wrapped to 32, so an oversized number never has
    // undefined behaviour.
    const QByteArray text = ItemString(n).toLocal8Bit();
    return static_cast<int32_t>(std::strtoll(text.constData(), nullptr, 10));
}

double qParseTool::ItemDouble(unsigned n) const
{
    const QByteArray text = ItemString(n).toLocal8Bit();
    return std::strtod(text.constData(), nullptr);
}

void qParseTool::AddThis(QString& text)
{
    QString item = text.trimmed();
    bool wasQuoted = false;
    // An opening quote without a closing one is removed, but the item does not count as quoted.
    while (!item.isEmpty() && quoteChars.contains(item.front())) {
        item.remove(0, 1);
        if (!item.isEmpty() && quoteChars.contains(item.back())) {
            item.chop(1);
            wasQuoted = true;
        }
    }
    items.append(item);
    quoted.append(wasQuoted);
}
