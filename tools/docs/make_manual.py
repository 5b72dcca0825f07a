#!/usr/bin/python3
"""Renders the two manuals shipped beside the application as PDF files.

  make_manual.py manual OUT.pdf --facts DIR --language DIR --instrument DIR --reference DIR
  make_manual.py guide OUT.pdf --facts DIR --chapters DIR

The language manual: a title page, the contents, part I (the language, the
chapters of --language), part II (the instrument, the chapters of
--instrument; left out while it has none), part III (the reference: the
conventions, the keyword groups of --reference, the error index of
--reference's errors.md with the keywords that raise each error), the
keyword index and the subject index (the terms of the chapters' index
comments, and the run-time errors by number). The user guide: a title
page, the contents and the chapters. Chapters are the folder's NN-name.md
files in name order.

--facts is the folder vell-docs wrote: keywords.tsv, errors.tsv and
version.txt. The build date on the title page is today's, or that of
SOURCE_DATE_EPOCH when it is set, so that a build can be repeated byte for
byte. --html FILE also writes the HTML the PDF is made from.
"""

import argparse
import datetime
import html
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vellmanual import markdown_text, reference, subject_index  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def chapter_files(folder):
    if not folder or not os.path.isdir(folder):
        return []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".md") and n[:1].isdigit())
    return [os.path.join(folder, n) for n in names]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def build_date():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    when = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
            else datetime.datetime.now(datetime.timezone.utc))
    return when.strftime("%Y-%m-%d")


class Book:
    """The body of a manual and its contents lines: (kind, anchor, title),
    kind being part, chapter or section."""

    def __init__(self, marks=None):
        self.body = []
        self.contents = []
        self.chapters = 0
        self.parts = 0
        self.marks = marks  # the index comments' places, or None

    def part(self, title):
        self.parts += 1
        anchor = f"part-{self.parts}"
        number = "I II III IV V".split()[self.parts - 1]
        label = html.escape(f"Part {number}: {title}", quote=True)
        self.body.append(f'<div class="part-title" id="{anchor}" data-label="{label}">'
                         f'<span class="part-number">Part {number}</span>{html.escape(title)}</div>')
        self.contents.append(("part", anchor, f"Part {number}: {title}"))

    def chapter_text(self, text, sections=True):
        self.chapters += 1
        chapter = markdown_text.Chapter(text, f"ch-{self.chapters}", self.marks)
        self.body.append(chapter.html)
        self.contents.append(("chapter", chapter.anchor, chapter.title))
        if sections:
            self.contents.extend(("section", ident, title) for ident, title in chapter.sections)

    def chapter_html(self, anchor, title, body):
        self.body.append(body)
        self.contents.append(("chapter", anchor, title))

    def contents_html(self):
        out = ['<h1 id="contents" class="front-matter">Contents</h1><div class="contents"><ul>']
        for kind, anchor, title in self.contents:
            out.append(f'<li class="{kind}"><a href="#{anchor}">{html.escape(title)}</a></li>')
        out.append("</ul></div>")
        return "\n".join(out)


def title_page(name, subject, version):
    return (f'<div class="title-page"><p class="name">{html.escape(name)}</p>'
            f'<p class="subject">{html.escape(subject)}</p>'
            f'<p class="version">Language version QEL {html.escape(version)}</p>'
            f'<p class="date">Built {build_date()}</p></div>')


def language_manual(args, version, problems):
    keywords = reference.read_keywords(os.path.join(args.facts, "keywords.tsv"))
    errors = reference.read_errors(os.path.join(args.facts, "errors.tsv"))
    by_text = {k.text: k for k in keywords}
    groups, missing = reference.read_groups(args.reference, keywords, problems)
    if missing:
        # Printed all the same, so that the manual still names every
        # keyword; the manual test fails until they have a group.
        print("make_manual: keywords in no group of %s: %s"
              % (args.reference, " ".join(k.text for k in missing)), file=sys.stderr)
        groups.append(reference.Group("ungrouped", "Keywords not yet grouped", "",
                                      [reference.Entry(k, []) for k in missing]))

    marks = markdown_text.IndexMarks()
    book = Book(marks)
    book.part("The language")
    for path in chapter_files(args.language):
        book.chapter_text(read(path))
    instrument = chapter_files(args.instrument)
    if instrument:
        book.part("The instrument")
        for path in instrument:
            book.chapter_text(read(path))
    book.part("Reference")
    conventions = os.path.join(args.reference, "conventions.md")
    if os.path.exists(conventions):
        book.chapter_text(read(conventions))
    for group in groups:
        book.chapter_html(group.anchor, group.title, reference.group_html(group, by_text, errors, problems, marks))
    index_text = reference.read_error_index(os.path.join(args.reference, "errors.md"), errors, problems)
    book.chapter_html("error-index", index_text.title, reference.error_index_html(index_text, errors, groups, marks))
    index = reference.index_html(keywords)
    book.contents.append(("chapter", "keyword-index", "Keyword index"))
    places = marks.marks + [([f"error {n}"], f"err-{n}") for n in sorted(errors)]
    index += subject_index.subject_index_html(places)
    book.contents.append(("chapter", "subject-index", "Subject index"))
    title = "Vell Manual, ver 6.2"
    front = title_page("Using the VellQx", "The QEL programming language", version)
    return title, front + book.contents_html() + "\n".join(book.body) + index


def user_guide(args, version):
    book = Book()
    for path in chapter_files(args.chapters):
        book.chapter_text(read(path))
    front = title_page("User Guide for VellSim", "The instrument simulator", version)
    return "User Guide for VellSim", front + book.contents_html() + "\n".join(book.body)


def main():
    parser = argparse.ArgumentParser(description="Renders the manuals as PDF files.")
    parser.add_argument("kind", choices=["manual", "guide"])
    parser.add_argument("out")
    parser.add_argument("--facts", required=True)
    parser.add_argument("--language")
    parser.add_argument("--instrument")
    parser.add_argument("--reference")
    parser.add_argument("--chapters")
    parser.add_argument("--html")
    args = parser.parse_args()

    version = read(os.path.join(args.facts, "version.txt")).strip()
    problems = []
    if args.kind == "manual":
        title, body = language_manual(args, version, problems)
        kind = "with-parts"
    else:
        title, body = user_guide(args, version)
        kind = "without-parts"
    if problems:
        for problem in problems:
            print("make_manual: " + problem, file=sys.stderr)
        return 1

    document = (f'<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>{html.escape(title)}</title>'
                f'<meta name="generator" content="vell-docs"></head><body class="{kind}">{body}</body></html>')
    if args.html:
        with open(args.html, "w", encoding="utf-8") as f:
            f.write(document)

    import weasyprint  # late: the checks above need none of it
    css = weasyprint.CSS(filename=os.path.join(HERE, "manual.css"))
    temporary = args.out + ".part"
    weasyprint.HTML(string=document, base_url=HERE).write_pdf(temporary, stylesheets=[css])
    os.replace(temporary, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
