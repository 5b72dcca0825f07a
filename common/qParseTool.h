#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// Splits one line of text into items at blanks, commas and tabs that stand
// outside double quotes, remembers which items were quoted, and hands the
// items out as text, integer or double. The simulator-side counterpart of the
// language's JParseTool, working on Qt strings and text streams.
class qParseTool {
public:
    qParseTool();
    virtual ~qParseTool();

    // Reads the next line of the stream into the items. False only when the
    // stream ended without a line end while no item was pending (items taken
    // before stay).
    virtual bool NextLine(QTextStream& stream);
    // Reads the first line of the text (the text is not changed).
    virtual bool Parse(QString& text);
    // Reads the first line of the text's 8-bit form.
    virtual bool Parse(const QString& text);

    unsigned Count() const { return static_cast<unsigned>(items.size()); }
    // False, empty, 0 and 0.0 for an index at or past the count.
    bool WasQuoted(unsigned n) const;
    QString ItemString(unsigned n) const;
    // The leading decimal integer, as atoi reads it (0 when there is none);
    // out-of-range values wrap to 32 bits.
    int ItemInt(unsigned n) const;
    // The leading decimal number, as atof reads it (0 when there is none).
    double ItemDouble(unsigned n) const;

    // Appends one item: trimmed, its enclosing quote characters removed.
    void AddThis(QString& text);

private:
    QStringList items;
    QList<bool> quoted;
    const QString separators;
    const QString quoteChars;
};
