// Renders the two manuals shipped beside the application from Markdown:
//   vell-docs manual <out.pdf> <chapter.md>...   the language manual: the
//       chapters, then a keyword reference made from the instruction table
//       and the run-time error texts
//   vell-docs guide <out.pdf> <chapter.md>...    the user guide: the chapters
// Chapters are taken in the order given; each level-1 heading starts a page.
// Runs without a display.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "compiler/InstructionInfo.h"
#include "values/RuntimeErrorTexts.h"

namespace {

// A family's name as a heading: the enumerator's words, "MathBinaryMixed"
// as "Math Binary Mixed", "IOManager" as "IO Manager".
QString FamilyTitle(const char* identifier)
{
    const QString name = QString::fromLatin1(identifier);
    QString title;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool wordStart = i > 0 && c.isUpper() &&
                               (!name[i - 1].isUpper() || (i + 1 < name.size() && name[i + 1].isLower()));
        if (wordStart)
            title += ' ';
        title += c;
    }
    return title;
}

// The family enumerators' names, indexed by the enumerator's value, taken
// from the table's own rows.
std::vector<const char*> FamilyNames()
{
    std::vector<const char*> names(kKeywordFamilyCount, nullptr);
#define VELL_DOCS_FAMILY_NAME(ident, text, number, family, operands, effect, description) \
    names[static_cast<int>(KeywordFamily::family)] = #family;
    QEL_INSTRUCTION_TABLE(VELL_DOCS_FAMILY_NAME, VELL_DOCS_FAMILY_NAME)
#undef VELL_DOCS_FAMILY_NAME
    return names;
}

// Text that Markdown shows as it stands: every ASCII punctuation character
// escaped.
QString Plain(const QString& text)
{
    static const QString punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    QString out;
    for (const QChar c : text) {
        if (punctuation.contains(c))
            out += '\\';
        out += c;
    }
    return out;
}

// A code span holding the text (none of the table's texts holds a backtick).
QString Code(const char* text)
{
    return '`' + QString::fromLatin1(text) + '`';
}

// One entry a keyword: its text and number, its stack effect, and on a line
// of its own what it does. Keywords of a family follow one another in number
// order, families in the order of their first number.
QString KeywordReference()
{
    const std::vector<const char*> familyNames = FamilyNames();
    std::vector<KeywordFamily> order;
    for (const InstructionInfo& row : kInstructionRows) {
        if (row.isKeyword && std::find(order.begin(), order.end(), row.family) == order.end())
            order.push_back(row.family);
    }
    QString md = "# Keyword reference\n\n"
                 "Every keyword of the language, by family: its text and number, its stack effect "
                 "and what it does. A stack effect lists the items a keyword takes and leaves, "
                 "deepest first, so the top of the stack is rightmost; brackets mark optional "
                 "items.\n\n";
    for (KeywordFamily family : order) {
        md += "## " + FamilyTitle(familyNames[static_cast<int>(family)]) + "\n\n";
        for (const InstructionInfo& row : kInstructionRows) {
            if (!row.isKeyword || row.family != family)
                continue;
            md += QStringLiteral("**%1** (%2) %3  \n%4\n\n")
                      .arg(Plain(QString::fromLatin1(row.text)))
                      .arg(static_cast<uint>(row.code))
                      .arg(Code(row.effect), Plain(QString::fromLatin1(row.description)));
        }
    }
    return md;
}

QString RuntimeErrors()
{
    // The chapters' own "Run-time errors" explains the report; this is the
    // list of its numbered texts.
    QString md = "# Run-time error numbers\n\n"
                 "A program that misuses a keyword is stopped, or warned, with one of these "
                 "numbered errors.\n\n";
    for (const RuntimeErrorText& error : kRuntimeErrorTexts)
        md += QStringLiteral("- %1: %2\n").arg(error.code).arg(Plain(QString::fromLatin1(error.text)));
    return md + "\n";
}

bool ReadChapters(const QStringList& files, QString& md)
{
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "vell-docs: cannot read %s\n", qPrintable(name));
            return false;
        }
        md += QString::fromUtf8(file.readAll()) + "\n\n";
    }
    return true;
}

bool WritePdf(const QString& md, const QString& out, const QString& title)
{
    QTextDocument document;
    // Without ligatures, so that the text read back from the file is the
    // text written ("ff", not one glyph).
    QFont font = document.defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    // Text in angle brackets ("<Kivor is active>") is text, not HTML.
    document.setMarkdown(md, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                             QTextDocument::MarkdownNoHTML));
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    // Each chapter begins a page.
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1 || block == document.begin())
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }

    QPdfWriter writer(out);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("vell-docs"));
    writer.setResolution(300);
    // The document's printing adds margins of its own (2 cm).
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    document.print(&writer);
    if (!QFile::exists(out)) {
        std::fprintf(stderr, "vell-docs: cannot write %s\n", qPrintable(out));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[1] != "manual" && args[1] != "guide")) {
        std::fprintf(stderr, "usage: vell-docs manual|guide <out.pdf> <chapter.md>...\n");
        return 2;
    }
    QString md;
    if (!ReadChapters(args.mid(3), md))
        return 1;
    QString title = QStringLiteral("User Guide for VellSim");
    if (args[1] == "manual") {
        md += KeywordReference() + RuntimeErrors();
        title = QStringLiteral("Vell Manual, ver 6.2");
    }
    return WritePdf(md, args[2], title) ? 0 : 1;
}
