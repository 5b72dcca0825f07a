"""Markdown of the manuals' chapters as HTML for the printed page.

The chapters are Markdown with tables and fenced code. What a renderer of
the web would do differently here:
- raw HTML is text, so that "<Kivor is active>" prints as written;
- HTML comments are dropped: they carry the checks of the examples
  (tests/e2e/ManualExamples_test.cpp), which the reader does not see;
- but a comment "<!-- index: term; another term -->" marks its place for
  the subject index (index.py) with each of its terms;
- a fenced block with the info string "screen" is a picture of the display;
- code blocks are wrapped so that a page break inside one is marked;
- inline code is split into words that never break across lines;
- a table of four or more columns gets fixed column widths, in proportion
  to what its columns hold, so that it keeps to the page's width (the
  layout's own widths let such a table run past the margin).
"""

import html
import re

import markdown

_COMMENT = re.compile(r"<!--.*?-->\n?", re.S)
_INDEX_COMMENT = re.compile(r"<!--\s*index:(.*?)-->", re.S)
# An index mark stands in the Markdown as a word no text holds, so that it
# keeps its place through the conversion.
_INDEX_WORD = re.compile(r"(<p>)?VellIndexMark(\d+)x(</p>)?")
_INLINE_CODE = re.compile(r"(?<!<pre>)<code>(.*?)</code>", re.S)
_CODE_BLOCK = re.compile(r'<pre><code(?: class="language-([\w-]+)")?>(.*?)</code></pre>', re.S)
_HEADING = re.compile(r"<h([1-6])>(.*?)</h\1>", re.S)
_TAG = re.compile(r"<[^>]+>")
_TABLE = re.compile(r"<table>(.*?)</table>", re.S)
_ROW = re.compile(r"<tr>(.*?)</tr>", re.S)
_CELL = re.compile(r"<t[hd][^>]*>(.*?)</t[hd]>", re.S)


def _converter():
    md = markdown.Markdown(extensions=["tables", "fenced_code", "sane_lists"])
    # Angle brackets are text, not markup.
    md.preprocessors.deregister("html_block")
    md.inlinePatterns.deregister("html")
    return md


def _words(match):
    # Each blank-separated word of an inline code span on one line; a span
    # of one word is one piece (fewer boxes make the layout quicker).
    text = match.group(1)
    if " " not in text:
        return f'<code class="tok">{text}</code>'
    parts = re.split(r"( +)", text)
    return "<code>" + "".join(p if p.strip() == "" else f'<span class="tok">{p}</span>' for p in parts) + "</code>"


def _code_block(match):
    kind, body = match.group(1), match.group(2)
    # Every block sets the page foot's continuation mark; the empty mark at
    # its end clears it again.
    body += '<span class="code-end"></span>'
    if kind == "screen":
        return ('<div class="screen-caption">The display shows:</div>'
                f'<div class="code"><pre class="screen">{body}</pre></div>')
    return f'<div class="code"><pre>{body}</pre></div>'


def _sized_table(match):
    rows = [_CELL.findall(row) for row in _ROW.findall(match.group(1))]
    columns = max((len(r) for r in rows), default=0)
    if columns < 4:
        return match.group(0)
    # Each column's share: the mean length of its texts, kept between a
    # narrow word's and a short sentence's, so that no column starves.
    shares = []
    for c in range(columns):
        texts = [plain_text(r[c]) for r in rows if c < len(r)]
        mean = sum(len(t) for t in texts) / max(len(texts), 1)
        shares.append(min(max(mean, 11.0), 40.0))
    total = sum(shares)
    cols = "".join(f'<col style="width: {100 * x / total:.1f}%">' for x in shares)
    return f'<table class="wide"><colgroup>{cols}</colgroup>{match.group(1)}</table>'


def plain_text(fragment):
    """The text of an HTML fragment without its tags."""
    return html.unescape(_TAG.sub("", fragment)).strip()


class IndexMarks:
    """The places the index comments mark: (terms, anchor) in text order.
    The renderer hands one to to_html for a whole book."""

    def __init__(self):
        self.marks = []

    def add(self, terms):
        anchor = f"ix-{len(self.marks) + 1}"
        self.marks.append((terms, anchor))
        return len(self.marks)


def index_terms(comment_text):
    """The terms of an index comment's text: separated by ";", blanks
    trimmed, empty ones left out."""
    return [t.strip() for t in comment_text.split(";") if t.strip()]


def to_html(text, marks=None):
    """The HTML of a Markdown text; with marks, each index comment becomes
    an anchor there and its terms are noted."""
    def mark(match):
        terms = index_terms(match.group(1))
        if marks is None or not terms:
            return ""
        return f"VellIndexMark{marks.add(terms)}x"

    def anchor(match):
        number = int(match.group(2))
        span = f'<span class="index-mark" id="ix-{number}"></span>'
        # A mark alone in its paragraph stands before the next block;
        # one at a paragraph's start goes into the paragraph.
        if match.group(1) and match.group(3):
            return span
        return (match.group(1) or "") + span + (match.group(3) or "")

    md = _converter()
    body = md.convert(_COMMENT.sub("", _INDEX_COMMENT.sub(mark, text)))
    body = _INDEX_WORD.sub(anchor, body)
    body = _TABLE.sub(_sized_table, body)
    body = _INLINE_CODE.sub(_words, body)
    return _CODE_BLOCK.sub(_code_block, body)


class Chapter:
    """A chapter: its HTML with numbered heading ids, its title and the
    titles of its sections (id, text)."""

    def __init__(self, text, anchor, marks=None):
        self.title = ""
        self.anchor = anchor
        self.sections = []
        count = [0]

        def number(match):
            level, inner = int(match.group(1)), match.group(2)
            if level == 1 and not self.title:
                self.title = plain_text(inner)
                return f'<h1 id="{anchor}">{inner}</h1>'
            if level == 2:
                count[0] += 1
                ident = f"{anchor}-{count[0]}"
                self.sections.append((ident, plain_text(inner)))
                return f'<h2 id="{ident}">{inner}</h2>'
            return match.group(0)

        self.html = _HEADING.sub(number, to_html(text, marks))
