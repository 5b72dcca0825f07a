"""The keyword reference: the keywords of the instruction table, in the
groups of docs/reference, each with the longer text written there.

A group file (docs/reference/NN-name.md) starts with "# Group title",
may have an introduction, and then holds one "## KEYWORD" entry for each
keyword of the group; docs/reference/README.md describes an entry's parts.
An entry with no text yet is printed from the table's one-line summary.
"""

import html
import os
import re

from . import markdown_text

SECTION_LABELS = {
    "Arguments": "Arguments",
    "Results": "Results",
    "Errors": "Run-time errors",
    "Traps": "Traps",
    "See also": "See also",
}
_SECTION_LINE = re.compile(r"^(Arguments|Results|Errors|Traps|See also):\s*(.*)$")
_ERROR_LINE = re.compile(r"^- (\d+), (fatal|non-fatal): (.+)$")
_GROUP_FILE = re.compile(r"^\d+-[\w-]+\.md$")


class Keyword:
    def __init__(self, number, text, family, effect, summary):
        self.number = int(number)
        self.text = text
        self.family = family
        self.effect = effect
        self.summary = summary
        self.anchor = "kw-" + "".join(c if c.isalnum() else f"_{ord(c):x}" for c in text)


def read_keywords(path):
    with open(path, encoding="utf-8") as f:
        return [Keyword(*line.rstrip("\n").split("\t")) for line in f if line.strip()]


def read_errors(path):
    with open(path, encoding="utf-8") as f:
        return {int(n): text for n, text in (line.rstrip("\n").split("\t", 1) for line in f if line.strip())}


class Entry:
    """A keyword's longer text as written: the description and the labelled
    sections, each a Markdown text."""

    def __init__(self, keyword, lines):
        self.keyword = keyword
        self.description = []
        self.sections = {}
        current = self.description
        fenced = False
        for line in lines:
            if line.startswith("```"):
                fenced = not fenced
            match = None if fenced else _SECTION_LINE.match(line)
            if match:
                current = self.sections.setdefault(match.group(1), [])
                if match.group(2):
                    current.append(match.group(2))
            else:
                current.append(line)

    def has_text(self):
        return any(line.strip() for line in self.description) or bool(self.sections)


class Group:
    def __init__(self, name, title, intro, entries):
        self.name = name          # the file's name without .md
        self.title = title
        self.intro = intro        # Markdown
        self.entries = entries    # Entry, alphabetical
        self.anchor = "group-" + name


def _split_sections(path, lines, what, problems):
    """A "# Title" file cut at its "## " headings outside code blocks: the
    title, the introduction's lines and (heading, lines) for each section."""
    title = lines[0][2:].strip() if lines and lines[0].startswith("# ") else ""
    if not title:
        problems.append(f"{path}: the first line is not '# {what}'")
    intro, sections = [], []
    body = intro
    fenced = False
    for line in lines[1:]:
        if line.startswith("```"):
            fenced = not fenced
        if not fenced and line.startswith("## "):
            body = []
            sections.append((line[3:].strip(), body))
            continue
        body.append(line)
    return title, intro, sections


def _split_entries(path, lines, keywords, problems):
    title, intro, sections = _split_sections(path, lines, "Group title", problems)
    entries = []
    for name, body in sections:
        if name not in keywords:
            problems.append(f"{path}: '{name}' is not a keyword")
        else:
            entries.append((keywords[name], body))
    return title, "\n".join(intro).strip(), entries


def read_groups(folder, keywords, problems):
    """The groups of the folder in file-name order, and the keywords found
    in none (a list); problems collects what is wrong with the files."""
    by_text = {k.text: k for k in keywords}
    groups, placed = [], {}
    for name in sorted(os.listdir(folder)):
        if not _GROUP_FILE.match(name):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        title, intro, found = _split_entries(path, lines, by_text, problems)
        entries = []
        for keyword, body in found:
            if keyword.text in placed:
                problems.append(f"{path}: {keyword.text} is already in {placed[keyword.text]}")
                continue
            placed[keyword.text] = name
            entries.append(Entry(keyword, body))
        entries.sort(key=lambda e: sort_key(e.keyword.text))
        groups.append(Group(name[:-3], title, intro, entries))
    missing = [k for k in keywords if k.text not in placed]
    return groups, missing


def sort_key(text):
    """Alphabetical, case ignored; words of punctuation first."""
    return (text[0].isalpha(), text.upper())


def _see_also(text, by_text, where, problems):
    links = []
    for name in [n for n in re.split(r"[,\s]+", text.strip().rstrip(".")) if n]:
        keyword = by_text.get(name)
        if keyword is None:
            problems.append(f"{where}: 'See also' names '{name}', which is not a keyword")
            links.append(html.escape(name))
        else:
            links.append(f'<a href="#{keyword.anchor}"><code>{html.escape(name)}</code></a>')
    return '<p class="see-also"><span class="label">See also</span> ' + ", ".join(links) + "</p>"


def _errors(lines, errors, where, problems):
    items = []
    for line in [l for l in lines if l.strip()]:
        match = _ERROR_LINE.match(line.strip())
        if not match:
            problems.append(f"{where}: the error line '{line.strip()}' is not '- N, fatal: ...' or '- N, non-fatal: ...'")
            continue
        number, kind, text = int(match.group(1)), match.group(2), match.group(3)
        if number not in errors:
            problems.append(f"{where}: there is no run-time error {number}")
        name = html.escape(errors.get(number, "?"))
        items.append(f'<li><a href="#err-{number}"><b>{number}</b></a> \u201c{name}\u201d, {kind}: '
                     f"{markdown_text.to_html(text)[3:-4]}</li>")
    return '<div class="errors"><p class="label">Run-time errors</p><ul>' + "".join(items) + "</ul></div>"


def entry_html(entry, by_text, errors, problems, marks=None):
    keyword = entry.keyword
    where = f"{keyword.text} (reference)"
    out = [f'<section class="entry" data-keyword="{html.escape(keyword.text, quote=True)}">'
           f'<h3 id="{keyword.anchor}">{html.escape(keyword.text)}</h3>',
           f'<p class="effect"><code>{html.escape(keyword.effect)}</code>'
           f' <span class="number">number {keyword.number}</span></p>',
           f'<p class="summary">{html.escape(keyword.summary)}</p>']
    description = "\n".join(entry.description).strip()
    if description:
        out.append(markdown_text.to_html(description, marks))
    for label in ("Arguments", "Results", "Errors", "Traps", "See also"):
        if label not in entry.sections:
            continue
        text = "\n".join(entry.sections[label]).strip()
        if label == "See also":
            out.append(_see_also(text, by_text, where, problems))
        elif label == "Errors":
            out.append(_errors(entry.sections[label], errors, where, problems))
        else:
            out.append(f'<div class="{label.lower()}"><p class="label">{SECTION_LABELS[label]}</p>'
                       f"{markdown_text.to_html(text, marks)}</div>")
    # Clears the foot's "continues" mark on the entry's last page.
    out.append('<div class="entry-end"></div></section>')
    return "\n".join(out)


def group_html(group, by_text, errors, problems, marks=None):
    out = [f'<h1 id="{group.anchor}">{html.escape(group.title)}</h1>']
    if group.intro:
        out.append(f'<div class="group-intro">{markdown_text.to_html(group.intro, marks)}</div>')
    out.extend(entry_html(e, by_text, errors, problems, marks) for e in group.entries)
    return "\n".join(out)


def index_html(keywords, lines_per_column=58):
    """Every keyword to its page, alphabetical, under its initial: pages of
    three columns, each made here (the layout's own columns are slow), so
    that the list runs down each column in turn."""
    lines = []
    initial = None
    for keyword in sorted(keywords, key=lambda k: sort_key(k.text)):
        head = keyword.text[0].upper() if keyword.text[0].isalpha() else "Symbols"
        if head != initial:
            initial = head
            lines.append(f'<li class="letter">{head}</li>')
        lines.append(f'<li><a href="#{keyword.anchor}">{html.escape(keyword.text)}</a></li>')
    heading = '<h1 id="keyword-index" class="front-matter">Keyword index</h1>'
    return index_pages(heading, lines, 3, "index", lines_per_column)


def index_pages(heading, lines, columns, table_class, lines_per_column=58):
    """An index's heading and its list items, laid out as pages of columns
    made here (the layout's own columns are slow), so that the list runs
    down each column in turn; the first page has the heading above them."""
    out = [heading]
    first = lines_per_column - 5
    chunks = [lines[:columns * first]] + [lines[i:i + columns * lines_per_column]
                                           for i in range(columns * first, len(lines), columns * lines_per_column)]
    for chunk in [c for c in chunks if c]:
        per_column = (len(chunk) + columns - 1) // columns
        cells = [chunk[i:i + per_column] for i in range(0, len(chunk), per_column)]
        out.append(f'<table class="{table_class}"><tr>' +
                   "".join(f'<td><ul>{"".join(cell)}</ul></td>' for cell in cells) + "</tr></table>")
    return "\n".join(out)


class ErrorIndex:
    """The error index's own text (docs/reference/errors.md): a "# Title", an
    introduction, a "## N" section for each run-time error number with what
    to do about it, and further "## Title" sections (messages without a
    number, the loader's and compiler's) printed as they are."""

    def __init__(self, title, intro, advice, sections):
        self.title = title
        self.intro = intro          # Markdown
        self.advice = advice        # error number -> Markdown
        self.sections = sections    # (title, Markdown), in file order


_ADVICE_HEADING = re.compile(r"^(\d+)$")


def read_error_index(path, errors, problems):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    title, intro, found = _split_sections(path, lines, "Title", problems)
    advice, sections = {}, []
    for heading, body in found:
        number = _ADVICE_HEADING.match(heading)
        if not number:
            sections.append((heading, body))
            continue
        n = int(number.group(1))
        if n not in errors:
            problems.append(f"{path}: there is no run-time error {n}")
        elif n in advice:
            problems.append(f"{path}: error {n} has two sections")
        advice[n] = body
    for n in sorted(errors):
        if n not in advice:
            problems.append(f"{path}: run-time error {n} has no '## {n}' section saying what to do")
    return ErrorIndex(title, "\n".join(intro).strip(),
                      {n: "\n".join(b).strip() for n, b in advice.items()},
                      [(t, "\n".join(b).strip()) for t, b in sections])


def raised_by(groups):
    """Error number -> [(keyword, fatal or non-fatal, why)] from the
    entries' Errors lines, alphabetical by keyword."""
    found = {}
    for group in groups:
        for entry in group.entries:
            for line in entry.sections.get("Errors", []):
                match = _ERROR_LINE.match(line.strip())
                if match:
                    found.setdefault(int(match.group(1)), []).append(
                        (entry.keyword, match.group(2), match.group(3)))
    for raisers in found.values():
        raisers.sort(key=lambda r: sort_key(r[0].text))
    return found


def error_index_html(index, errors, groups, marks=None):
    """Every run-time error by number and text, with what to do about it and
    the keywords whose entries say they raise it, fatal or not there; then
    the index's other sections."""
    out = [f'<h1 id="error-index">{html.escape(index.title)}</h1>']
    if index.intro:
        out.append(markdown_text.to_html(index.intro, marks))
    raisers = raised_by(groups)
    for n, text in sorted(errors.items()):
        label = f"{n}: {text}"
        out.append(f'<section class="entry error-entry" data-keyword="{html.escape("Error " + str(n), quote=True)}">'
                   f'<h3 id="err-{n}">{html.escape(label)}</h3>')
        if index.advice.get(n):
            out.append(markdown_text.to_html(index.advice[n], marks))
        if n in raisers:
            items = [f'<li><a href="#{k.anchor}"><code>{html.escape(k.text)}</code></a>, {kind}: '
                     f"{markdown_text.to_html(why)[3:-4]}</li>" for k, kind, why in raisers[n]]
            out.append('<div class="raised-by"><p class="label">Raised by</p><ul>' + "".join(items) + "</ul></div>")
        out.append('<div class="entry-end"></div></section>')
    for title, body in index.sections:
        out.append(f"<h2>{html.escape(title)}</h2>")
        out.append(markdown_text.to_html(body, marks))
    return "\n".join(out)
