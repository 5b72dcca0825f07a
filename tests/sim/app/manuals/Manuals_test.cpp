// The two manuals the build renders beside the application, read back from
// the PDF files: their front matter and outline, the keyword reference
// (every keyword in one group, its entry on one page, the index and every
// "See also" pointing at that page), the run-time errors, the subject index,
// pages that neither end on a heading nor cut a code block short enough to
// fit on one, and no text past the right margin. The user guide names the
// opening menu's entries and the tool windows.

#include "ManualFiles.h"

#include "sim/app/CommWidget.h"
#include "sim/app/GraphMonitor.h"
#include "sim/app/SimCtrl.h"

#include "compiler/InstructionInfo.h"
#include "device/MemoryFunctions.h"
#include "os/QelOS.h"
#include "values/RuntimeErrorTexts.h"

#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kManual = QStringLiteral(VELL_BIN_DIR "/Using_the_VellQx-v6.2.pdf");
const QString kGuide = QStringLiteral(VELL_BIN_DIR "/VellSim_UserGuide.pdf");

// Blocks of more lines than this may run over a page.
constexpr int kLinesOnAPage = 45;

// The pages of the language manual, read once for all the tests.
const QStringList& ManualPages()
{
    static const QStringList pages = PdfPages(kManual);
    return pages;
}

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The 1-based page on which a keyword's entry starts with its heading,
// stack effect, number and summary, all on that page; 0 when no page has
// them together. The pages are read raw.
int EntryPage(const QStringList& rawPages, const InstructionInfo& row)
{
    const QString head = QStringLiteral("%1 %2 number %3 %4")
                             .arg(Latin(row.text), Latin(row.effect))
                             .arg(static_cast<uint>(row.code))
                             .arg(Latin(row.description))
                             .simplified();
    for (qsizetype p = 0; p < rawPages.size(); ++p) {
        const QStringList lines = rawPages[p].split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed() == Latin(row.text) && Simplified(lines.mid(i)).startsWith(head))
                return static_cast<int>(p + 1);
        }
    }
    return 0;
}

TEST(Manuals, TheTitlePageNamesTheManualTheLanguageVersionAndTheBuildDate)
{
    const QString version = Latin(QelOS::QEL_VER) + Latin(GetVer());
    for (const auto& [pdf, name] : {std::pair{kManual, QStringLiteral("Using the VellQx")},
                                    std::pair{kGuide, QStringLiteral("User Guide for VellSim")}}) {
        const QStringList pages = pdf == kManual ? ManualPages() : PdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());
        const QString title = pages.first().simplified();
        EXPECT_TRUE(title.startsWith(name)) << title.toStdString();
        EXPECT_TRUE(title.contains("Language version QEL " + version)) << title.toStdString();
        EXPECT_TRUE(title.contains(QRegularExpression(QStringLiteral("Built \\d{4}-\\d{2}-\\d{2}"))))
            << title.toStdString();
    }
}

// Each manual's outline holds its contents, every chapter with its sections
// and, in the language manual, the parts, every keyword group and the
// index; the contents pages give each of them the page the outline gives.
TEST(Manuals, TheOutlineAndTheContentsLeadToEveryChapterAndKeywordGroup)
{
    struct Book {
        QString pdf;
        QStringList chapterFolders;
        QStringList more;  // titles of the outline's other items
    };
    QStringList groups;
    for (const ReferenceGroup& group : ReferenceGroups())
        groups << group.title;
    const std::vector<Book> books = {
        {kManual, {"manual", "instrument", "reference"},
         QStringList{"Contents", "Part I: The language", "Keyword index", "Subject index"} + groups},
        {kGuide, {"guide"}, {"Contents"}},
    };
    for (const Book& book : books) {
        QStringList wanted = book.more;
        for (const QString& folder : book.chapterFolders) {
            for (const QString& text : DocsFiles(folder)) {
                wanted << Headings(text, 1);
                if (folder != QLatin1String("reference"))
                    wanted << Headings(text, 2);
            }
        }
        QMap<QString, int> outline;
        // A section and a keyword may share a title (PRINT): the first counts.
        for (const OutlineItem& item : PdfOutline(book.pdf)) {
            if (!outline.contains(item.title))
                outline.insert(item.title, item.page);
        }
        const QStringList pages = book.pdf == kManual ? ManualPages() : PdfPages(book.pdf);
        ASSERT_GE(pages.size(), 3);
        // "Title ........ 12" lines of the contents pages (from page 2 on,
        // up to the first page of the body).
        QMap<QString, int> contents;
        static const QRegularExpression line(QStringLiteral("^(.*?)[ .]*\\.\\.[ .]*(\\d+)$"));
        for (qsizetype p = 1; p < pages.size() && !outline.isEmpty(); ++p) {
            if (p + 1 > outline.value(QStringLiteral("Contents")) + 3)
                break;
            for (const QString& text : PageBody(pages[p])) {
                const QRegularExpressionMatch match = line.match(text);
                if (match.hasMatch() && !contents.contains(match.captured(1).trimmed()))
                    contents.insert(match.captured(1).trimmed(), match.captured(2).toInt());
            }
        }
        if (book.pdf == kManual) {
            EXPECT_TRUE(std::any_of(outline.keyBegin(), outline.keyEnd(),
                                    [](const QString& title) { return title.endsWith(QLatin1String(": Reference")); }));
        }
        for (const QString& title : wanted) {
            EXPECT_TRUE(outline.contains(title)) << book.pdf.toStdString() << ": no bookmark " << title.toStdString();
            if (title == QLatin1String("Contents") || title.startsWith(QLatin1String("Part ")))
                continue;
            EXPECT_EQ(contents.value(title), outline.value(title))
                << book.pdf.toStdString() << ": the contents give " << title.toStdString() << " another page";
        }
    }
}

TEST(Manuals, EveryKeywordIsInExactlyOneReferenceGroup)
{
    QMap<QString, QString> groupOf;
    int groups = 0;
    for (const ReferenceGroup& group : ReferenceGroups()) {
        ++groups;
        EXPECT_FALSE(group.title.isEmpty()) << group.file.toStdString();
        for (const auto& [keyword, text] : group.entries) {
            EXPECT_FALSE(groupOf.contains(keyword))
                << keyword.toStdString() << " is in " << group.file.toStdString() << " and "
                << groupOf.value(keyword).toStdString();
            groupOf.insert(keyword, group.file);
        }
    }
    EXPECT_GE(groups, 20);
    QSet<QString> keywords;
    for (const InstructionInfo& row : kInstructionRows) {
        if (!row.isKeyword)
            continue;
        keywords.insert(Latin(row.text));
        EXPECT_TRUE(groupOf.contains(Latin(row.text)))
            << row.text << " is in no group: add a \"## " << row.text << "\" entry to a file of docs/reference";
    }
    EXPECT_EQ(keywords.size(), 526);
    for (auto it = groupOf.begin(); it != groupOf.end(); ++it)
        EXPECT_TRUE(keywords.contains(it.key())) << it.value().toStdString() << ": " << it.key().toStdString()
                                                 << " is not a keyword";
}

// Every keyword's entry has text of its own beyond the instruction table's
// summary.
TEST(Manuals, EveryKeywordHasItsLongerText)
{
    for (const ReferenceGroup& group : ReferenceGroups()) {
        for (const auto& [keyword, text] : group.entries)
            EXPECT_FALSE(text.trimmed().isEmpty()) << group.file.toStdString() << ": " << keyword.toStdString();
    }
}

// Every keyword's entry starts on one page with its heading, number, stack
// effect and summary, and the index sends the reader to that page.
// Each keyword's entry page (EntryPage), found once for the tests that
// check the pages the manual gives.
const QMap<QString, int>& KeywordEntryPages()
{
    static const QMap<QString, int> pages = [] {
        QMap<QString, int> found;
        const QStringList rawPages = PdfPages(kManual, true);
        for (const InstructionInfo& row : kInstructionRows) {
            if (row.isKeyword)
                found.insert(Latin(row.text), EntryPage(rawPages, row));
        }
        return found;
    }();
    return pages;
}

// The lines "term 12, 40" of the subject index: term -> pages.
QMap<QString, QList<int>> SubjectIndex()
{
    QMap<QString, QList<int>> index;
    static const QRegularExpression line(QStringLiteral("^(.+?) (\\d+(?:, \\d+)*)$"));
    bool inIndex = false;
    for (const QString& page : ManualPages()) {
        const QStringList lines = PageBody(page);
        inIndex = inIndex || (!lines.isEmpty() && lines.first() == QLatin1String("Subject index"));
        for (const QString& text : inIndex ? lines : QStringList()) {
            const QRegularExpressionMatch match = line.match(text);
            if (!match.hasMatch())
                continue;
            QList<int> pages;
            for (const QString& number : match.captured(2).split(QStringLiteral(", ")))
                pages << number.toInt();
            index.insert(match.captured(1).trimmed().toCaseFolded(), pages);
        }
    }
    return index;
}

TEST(Manuals, EveryKeywordHasItsEntryAndItsIndexLine)
{
    const QStringList& pages = ManualPages();
    const QStringList rawPages = PdfPages(kManual, true);
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_EQ(rawPages.size(), pages.size());
    // The index: "KEYWORD page" lines on the pages after its heading.
    QMap<QString, int> index;
    static const QRegularExpression indexLine(QStringLiteral("^(\\S+) (\\d+)$"));
    bool inIndex = false;
    for (const QString& page : pages) {
        const QStringList lines = PageBody(page);
        inIndex = inIndex || (!lines.isEmpty() && lines.first() == QLatin1String("Keyword index"));
        for (const QString& text : inIndex ? lines : QStringList()) {
            const QRegularExpressionMatch match = indexLine.match(text);
            if (match.hasMatch())
                index.insert(match.captured(1), match.captured(2).toInt());
        }
    }
    int keywords = 0;
    for (const InstructionInfo& row : kInstructionRows) {
        if (!row.isKeyword)
            continue;
        ++keywords;
        const int page = EntryPage(rawPages, row);
        EXPECT_NE(page, 0) << row.text << ": no page holds its heading, stack effect, number and summary together";
        EXPECT_EQ(index.value(Latin(row.text)), page) << row.text << ": the index gives another page";
    }
    EXPECT_EQ(keywords, 526);
    // The internal instructions are the compiler's, not the programmer's.
    EXPECT_FALSE(pages.join(' ').contains(QStringLiteral("RELSTRUCTADDR")));
}

// The error index gives every run-time error by number and text, and under
// each the keywords whose entries say they raise it, with fatal or not.
TEST(Manuals, TheErrorIndexListsEveryRunTimeErrorWithTheKeywordsThatRaiseIt)
{
    QStringList body;
    for (const QString& page : ManualPages())
        body << PageBody(page);
    // (The text reader sets a blank between a code span and its comma.)
    const QString text = Simplified(body).replace(QStringLiteral(" ,"), QStringLiteral(","));
    const qsizetype start = text.indexOf(QStringLiteral("Error index Every run-time error"));
    ASSERT_GE(start, 0) << "no error index";
    // Each error's part of the index: from its heading to the next one's.
    std::vector<std::pair<int, qsizetype>> headings;
    qsizetype from = start;
    for (const RuntimeErrorText& error : kRuntimeErrorTexts) {
        const QString heading = QStringLiteral("%1: %2").arg(error.code).arg(Latin(error.text));
        const qsizetype at = text.indexOf(heading, from);
        EXPECT_GE(at, 0) << "the index has no " << heading.toStdString() << " after the one before it";
        if (at < 0)
            continue;
        headings.emplace_back(error.code, at);
        from = at;
    }
    QMap<int, QString> parts;
    for (size_t i = 0; i < headings.size(); ++i) {
        const qsizetype end = i + 1 < headings.size() ? headings[i + 1].second : text.size();
        parts[headings[i].first] = text.mid(headings[i].second, end - headings[i].second);
    }
    static const QRegularExpression errorLine(QStringLiteral("^- (\\d+), (fatal|non-fatal): "));
    int lines = 0;
    for (const ReferenceGroup& group : ReferenceGroups()) {
        for (const auto& [keyword, entry] : group.entries) {
            for (const QString& line : entry.split('\n')) {
                const QRegularExpressionMatch match = errorLine.match(line.trimmed());
                if (!match.hasMatch())
                    continue;
                ++lines;
                const QString said = keyword + QStringLiteral(", ") + match.captured(2) + QStringLiteral(":");
                EXPECT_TRUE(parts.value(match.captured(1).toInt()).contains(said))
                    << "error " << match.captured(1).toStdString() << " does not list " << said.toStdString();
            }
        }
    }
    EXPECT_GT(lines, 0);
}

// No page ends with the heading of a chapter, a section or a keyword group,
// and every code block shorter than a page stands whole on one page.
TEST(Manuals, NoPageEndsOnAHeadingOrCutsAShortCodeBlock)
{
    struct Book {
        QString pdf;
        QStringList folders;
    };
    for (const Book& book : {Book{kManual, {"manual", "instrument", "reference"}}, Book{kGuide, {"guide"}}}) {
        const QStringList pages = book.pdf == kManual ? ManualPages() : PdfPages(book.pdf);
        ASSERT_FALSE(pages.isEmpty());
        QSet<QString> headings;
        std::vector<QStringList> blocks;
        for (const QString& folder : book.folders) {
            for (const QString& text : DocsFiles(folder)) {
                for (const QString& heading : Headings(text, 1) + Headings(text, 2))
                    headings.insert(heading);
                for (const QStringList& block : FencedBlocks(text))
                    blocks.push_back(block);
            }
        }
        // A keyword's heading comes with its entry (the entry test); a
        // keyword's name alone on a line can be a table's cell.
        for (const InstructionInfo& row : kInstructionRows)
            headings.remove(Latin(row.text));
        QStringList simplePages;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList body = PageBody(pages[p]);
            simplePages << Simplified(body);
            if (body.isEmpty())
                continue;
            EXPECT_FALSE(headings.contains(body.last()))
                << book.pdf.toStdString() << ": page " << p + 1 << " ends with the heading "
                << body.last().toStdString();
        }
        int checked = 0;
        for (const QStringList& block : blocks) {
            const QString text = Simplified(block);
            if (block.size() > kLinesOnAPage || text.isEmpty())
                continue;
            ++checked;
            const bool whole = std::any_of(simplePages.begin(), simplePages.end(),
                                           [&text](const QString& page) { return page.contains(text); });
            EXPECT_TRUE(whole) << book.pdf.toStdString() << ": no page holds the whole code block\n"
                               << block.join('\n').toStdString();
        }
        EXPECT_GT(checked, 0);
    }
}

TEST(Manuals, TheUserGuideNamesTheOpeningMenuAndTheToolWindows)
{
    const QString text = PdfPages(kGuide).join(' ').simplified();
    ASSERT_FALSE(text.isEmpty());
    const QStringList entries = Latin(QelOS::kOpeningMenu).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 7);
    for (const QString& entry : entries) {
        const QRegularExpression word("\\b" + QRegularExpression::escape(entry) + "\\b");
        EXPECT_TRUE(text.contains(word)) << entry.toStdString();
    }

    QSettings settings{QStringLiteral("Nuvaro"), QStringLiteral("simVell")};
    const SimCtrl simulation(&settings);
    const GraphMonitor graphics(10, &settings);
    const CommWidget comm(&settings);
    for (const QWidget* window : {static_cast<const QWidget*>(&simulation), static_cast<const QWidget*>(&graphics),
                                  static_cast<const QWidget*>(&comm)}) {
        ASSERT_FALSE(window->windowTitle().isEmpty());
        EXPECT_TRUE(text.contains(window->windowTitle())) << window->windowTitle().toStdString();
    }
}

}  // namespace

// "See also" names each keyword with the page of its entry.
TEST(Manuals, SeeAlsoGivesTheEntryPageOfEachKeyword)
{
    const QMap<QString, int>& entries = KeywordEntryPages();
    static const QRegularExpression seeAlso(QStringLiteral("See also ((?:[^ ,]+ \\d+(?:, )?)+)"));
    static const QRegularExpression pair(QStringLiteral("([^ ,]+) (\\d+)"));
    int checked = 0;
    for (const QString& page : PdfPages(kManual, true)) {
        const QString text = page.simplified();
        for (auto it = seeAlso.globalMatch(text); it.hasNext();) {
            const QString list = it.next().captured(1);
            for (auto pairs = pair.globalMatch(list); pairs.hasNext();) {
                const QRegularExpressionMatch match = pairs.next();
                if (!entries.contains(match.captured(1)))
                    continue;
                ++checked;
                EXPECT_EQ(match.captured(2).toInt(), entries.value(match.captured(1)))
                    << "See also " << match.captured(1).toStdString() << " gives another page than its entry's";
            }
        }
    }
    // Nearly every entry has its "See also".
    EXPECT_GT(checked, 1000);
}

// The subject index holds every term the chapters mark, each run-time error
// at the page of its entry in the error index, and the binding of XML nodes
// at the page of the XML chapter's section about it.
TEST(Manuals, TheSubjectIndexGivesThePagesOfTheMarkedTermsAndOfEachError)
{
    const QMap<QString, QList<int>> index = SubjectIndex();
    ASSERT_FALSE(index.isEmpty()) << "no subject index";
    int terms = 0;
    for (const QString& folder : {QStringLiteral("manual"), QStringLiteral("instrument"), QStringLiteral("reference")}) {
        for (const QString& text : DocsFiles(folder)) {
            for (const QString& term : IndexTerms(text)) {
                ++terms;
                EXPECT_TRUE(index.contains(term.toCaseFolded())) << "the subject index has no " << term.toStdString();
            }
        }
    }
    EXPECT_GT(terms, 100);
    for (const char* wanted : {"standard deviation", "end of file", "time stamp", "serial port"})
        EXPECT_TRUE(index.contains(Latin(wanted))) << wanted;

    const QStringList rawPages = PdfPages(kManual, true);
    for (const RuntimeErrorText& error : kRuntimeErrorTexts) {
        const QString heading = QStringLiteral("%1: %2").arg(error.code).arg(Latin(error.text));
        int page = 0;
        for (qsizetype p = rawPages.size() - 1; p >= 0 && !page; --p) {
            if (rawPages[p].split('\n').contains(heading))
                page = static_cast<int>(p + 1);
        }
        EXPECT_EQ(index.value(QStringLiteral("error %1").arg(error.code)), QList<int>{page}) << heading.toStdString();
    }

    int section = 0;
    for (const OutlineItem& item : PdfOutline(kManual)) {
        if (item.title == QLatin1String("Binding nodes to variables"))
            section = item.page;
    }
    ASSERT_NE(section, 0);
    EXPECT_TRUE(index.value(QStringLiteral("bind, xml nodes to variables")).contains(section));
}

// No word of either manual reaches into the right margin: code lines fit
// their boxes and tables keep to the page's width.
TEST(Manuals, NoTextRunsPastTheRightMargin)
{
    // The page's right margin (manual.css), in points, less a point of slack.
    const double margin = 20.0 / 25.4 * 72.0 - 1.0;
    for (const QString& pdf : {kManual, kGuide}) {
        const std::vector<PdfWordPage> pages = PdfWords(pdf);
        ASSERT_FALSE(pages.empty());
        for (size_t p = 0; p < pages.size(); ++p) {
            for (const PdfWord& word : pages[p].words) {
                EXPECT_LE(word.right, pages[p].width - margin)
                    << pdf.toStdString() << ": page " << p + 1 << ": \"" << word.text.toStdString()
                    << "\" runs past the right margin";
            }
        }
    }
}
