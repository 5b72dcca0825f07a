/*
 * Reads the built PDF manuals and their Markdown sources into plain lists that tests can compare.
 * The PDF readers run a poppler tool through RunTool() and take its standard output apart, as text
 * or as XML. The Markdown readers work line by line or by regular expression on text that
 * DocsFiles() loads from the docs folder. The functions share no changing state, so they can be
 * called in any order.
 */
#include "ManualFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const QString kDocs = QStringLiteral(VELL_TEST_DATA "/../../../../docs");

// A tool that cannot start, takes over two minutes, crashes or returns nonzero adds a test failure
// and gives empty output. The failure does not stop the test, so callers go on and return empty
// lists.
QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << process.errorString().toStdString() << " " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// A file that cannot be opened gives an empty string, without a test failure.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QStringList PdfPages(const QString& pdf, bool raw)
{
    // The final "-" sends the text to standard output. Options must come before the file names,
    // which is why -raw is put in front.
    QStringList arguments{"-enc", "UTF-8", pdf, "-"};
    if (raw)
        arguments.prepend(QStringLiteral("-raw"));
    const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), arguments));
    // "a\fb\f" splits into "a", "b" and an empty rest, which is dropped below. Just one such rest
    // goes, so a blank last page still counts.
    QStringList pages = text.split('\f');
    // The text ends with a form feed after the last page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList PageBody(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split('\n')) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    // The first line goes whatever it says, so a page without a running head would lose a line of
    // its text.
    if (!lines.isEmpty())
        lines.removeFirst();
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    // Works upward from the foot until a line is neither a bare number nor a continuation mark, so
    // both go in whichever order they stand.
    while (!lines.isEmpty() &&
           (number.match(lines.last()).hasMatch() || lines.last().endsWith(QLatin1String(" continues on the next page"))))
        lines.removeLast();
    return lines;
}

std::vector<PdfWordPage> PdfWords(const QString& pdf)
{
    std::vector<PdfWordPage> pages;
    QXmlStreamReader xml(RunTool(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", pdf, "-"}));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            // Words that follow belong to this page until the next page element starts.
            pages.emplace_back();
            pages.back().width = xml.attributes().value(QLatin1String("width")).toDouble();
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            PdfWord word;
            // Read before readElementText(), which moves the reader on to the word's end tag.
            word.right = xml.attributes().value(QLatin1String("xMax")).toDouble();
            word.text = xml.readElementText();
            pages.back().words.push_back(word);
        }
    }
    return pages;
}

std::vector<OutlineItem> PdfOutline(const QString& pdf)
{
    std::vector<OutlineItem> items;
    QXmlStreamReader xml(RunTool(QStringLiteral("pdftohtml"), {"-xml", "-i", "-stdout", "-q", pdf}));
    // Starts at -1 so that the outermost outline element brings it to 0. An outline nested in that
    // one gives its items depth 1, and its end tag brings the depth back to 0.
    int depth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("outline")) {
            ++depth;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("outline")) {
            --depth;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("item")) {
            OutlineItem item;
            item.page = xml.attributes().value(QLatin1String("page")).toInt();
            item.depth = depth;
            item.title = xml.readElementText().simplified();
            items.push_back(item);
        }
    }
    return items;
}

QStringList IndexTerms(const QString& markdown)
{
    QStringList terms;
    // The shortest match ends at the first "-->", and the dot also matches line ends, so a comment
    // may run over several lines.
    static const QRegularExpression comment(QStringLiteral("<!--\\s*index:(.*?)-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto it = comment.globalMatch(markdown); it.hasNext();) {
        for (const QString& term : it.next().captured(1).split(';')) {
            // Blank terms, as after a trailing semicolon, are left out; a term broken over two
            // lines is joined with one blank.
            if (!term.trimmed().isEmpty())
                terms << term.simplified();
        }
    }
    return terms;
}

QMap<QString, QString> DocsFiles(const QString& folder)
{
    QMap<QString, QString> files;
    const QDir dir(kDocs + "/" + folder);
    // The map sorts by its keys, so callers get path order. A folder that does not exist gives an
    // empty map.
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        files.insert(folder + "/" + name, ReadText(dir.filePath(name)));
    return files;
}

std::vector<QStringList> FencedBlocks(const QString& markdown)
{
    std::vector<QStringList> blocks;
    const QStringList lines = markdown.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().startsWith(QLatin1String("```")))
            continue;
        QStringList block;
        // Stops on the closing fence, and the outer loop's ++i then steps past it; otherwise that
        // fence would open a new block. A block without a closing fence runs to the end of the
        // text.
        for (++i; i < lines.size() && !lines[i].trimmed().startsWith(QLatin1String("```")); ++i)
            block << lines[i];
        blocks.push_back(block);
    }
    return blocks;
}

QStringList Headings(const QString& markdown, int level)
{
    QStringList headings;
    // The blank after the marks keeps the levels apart: "## Name" does not start with "# ", so it
    // is no level-1 heading.
    const QString mark = QString(level, '#') + ' ';
    bool fenced = false;
    for (const QString& line : markdown.split('\n')) {
        if (line.trimmed().startsWith(QLatin1String("```")))
            fenced = !fenced;
        else if (!fenced && line.startsWith(mark))
            headings << line.mid(mark.size()).remove('`').trimmed();
    }
    return headings;
}

std::vector<ReferenceGroup> ReferenceGroups()
{
    // Takes names made of a number, a hyphen and a word, such as "reference/01-name.md", and
    // passes over other files in the folder, such as an index.md.
    static const QRegularExpression groupFile(QStringLiteral("/\\d+-[\\w-]+\\.md$"));
    std::vector<ReferenceGroup> groups;
    const QMap<QString, QString> files = DocsFiles(QStringLiteral("reference"));
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!groupFile.match(it.key()).hasMatch())
            continue;
        ReferenceGroup group;
        group.file = it.key();
        // Points to the text of the newest entry. Adding an entry can move the vector's elements,
        // so the pointer is set again right after each emplace_back. While it is null, lines
        // before the first "## " heading are dropped.
        QString* entry = nullptr;
        bool fenced = false;
        for (const QString& line : it.value().split('\n')) {
            if (line.trimmed().startsWith(QLatin1String("```")))
                fenced = !fenced;
            // The first such heading gives the title; a later one counts as entry text. Inside a
            // fence a "# " or "## " line is code and stays in the entry, as do the fence lines
            // themselves.
            if (!fenced && line.startsWith(QLatin1String("# ")) && group.title.isEmpty()) {
                group.title = line.mid(2).trimmed();
            } else if (!fenced && line.startsWith(QLatin1String("## "))) {
                group.entries.emplace_back(line.mid(3).trimmed(), QString());
                entry = &group.entries.back().second;
            } else if (entry) {
                *entry += line + '\n';
            }
        }
        groups.push_back(group);
    }
    return groups;
}

// Texts broken into lines at different places come out equal: "a b", "c" and "a", "b c" both give
// "a b c".
QString Simplified(const QStringList& lines)
{
    return lines.join(' ').simplified();
}
