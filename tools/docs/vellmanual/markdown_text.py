"""Markdown of the manuals' chapters as HTML for the printed page.

The chapters are Markdown with tables and fenced code. What a renderer of
the web would do differently here:
- raw HTML is text, so that "<Kivor is active>" prints as written;
- HTML comments are dropped: they carry the checks of the examples
  (tests/e2e/ManualExamples_test.cpp), which the reader does not see;
- a fenced block with the info string "screen" is a picture of the display;
- code blocks are wrapped so that a page break inside one is marked;
- inline code is split into words that never break across lines.
"""

import html
import re

import markdown

_COMMENT = re.compile(r"<!--.*?-->\n?", re.S)
_INLINE_CODE = re.compile(r"(?<!<pre>)<code>(.*?)</code>", re.S)
_CODE_BLOCK = re.compile(r'<pre><code(?: class="language-([\w-]+)")?>(.*?)</code></pre>', re.S)
_HEADING = re.compile(r"<h([1-6])>(.*?)</h\1>", re.S)
_TAG = re.compile(r"<[^>]+>")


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


def plain_text(fragment):
    """The text of an HTML fragment without its tags."""
    return html.unescape(_TAG.sub("", fragment)).strip()


def to_html(text):
    """The HTML of a Markdown text."""
    md = _converter()
    body = md.convert(_COMMENT.sub("", text))
    body = _INLINE_CODE.sub(_words, body)
    return _CODE_BLOCK.sub(_code_block, body)


class Chapter:
    """A chapter: its HTML with numbered heading ids, its title and the
    titles of its sections (id, text)."""

    def __init__(self, text, anchor):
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

        self.html = _HEADING.sub(number, to_html(text))
