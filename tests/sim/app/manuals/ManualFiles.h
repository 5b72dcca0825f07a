#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// What the manual tests read: the built PDF files (through poppler's
// pdftotext and pdftohtml) and the Markdown they are made from (docs/).

// The text of each page of a built manual, in order; empty (with a test
// failure) when it cannot be read. Laid out, the text comes in reading
// order with the running head first and the page number last; raw, in the
// order it was drawn, which keeps the lines of a reference entry together.
QStringList PdfPages(const QString& pdf, bool raw = false);

// A page's lines without the running head (the first line) and without the
// page number and the continuation marks at its foot; blanks trimmed, empty
// lines left out.
QStringList PageBody(const QString& page);

// The words of each page of a built manual, with the page's width and
// where each word ends on the right, in points (pdftotext's boxes).
struct PdfWord {
    QString text;
    double right = 0;
};
struct PdfWordPage {
    double width = 0;
    std::vector<PdfWord> words;
};
std::vector<PdfWordPage> PdfWords(const QString& pdf);

// The outline (bookmarks) of a built manual: each item's title with its
// page number, depth first.
struct OutlineItem {
    QString title;
    int page = 0;
    int depth = 0;  // 0 for the top level
};
std::vector<OutlineItem> PdfOutline(const QString& pdf);

// The terms of the index comments ("<!-- index: a; b -->") of a Markdown
// text, in order.
QStringList IndexTerms(const QString& markdown);

// The Markdown files of a folder below docs/ in name order, path -> text.
QMap<QString, QString> DocsFiles(const QString& folder);

// The fenced code blocks of a Markdown text, each block's lines.
std::vector<QStringList> FencedBlocks(const QString& markdown);

// The texts of the level-1 and level-2 headings of a Markdown text, outside
// code blocks, without the Markdown of code spans.
QStringList Headings(const QString& markdown, int level);

// The keyword reference's group files (docs/reference/NN-name.md): the
// group's title and the keywords of its entries ("## KEYWORD") with the
// entry's text after its heading.
struct ReferenceGroup {
    QString file;
    QString title;
    std::vector<std::pair<QString, QString>> entries;  // keyword, text
};
std::vector<ReferenceGroup> ReferenceGroups();

// Runs of blanks and line ends as one blank.
QString Simplified(const QStringList& lines);
