"""The subject index: the terms the chapters carry in index comments
("<!-- index: standard deviation; mean -->", markdown_text.IndexMarks),
and the run-time errors by number, each term with the pages of its places.

Terms sort without regard to case, numbers by their value, so that
"error 9" comes before "error 43". A term's places print in text order,
each its page number, the page filled in by the layout.
"""

import html
import re

from . import reference

_NUMBER = re.compile(r"(\d+)")


def sort_key(term):
    return [int(p) if p.isdigit() else p.casefold() for p in _NUMBER.split(term)]


def _initial(term):
    first = term.lstrip("\"'`“(").strip()[:1]
    return first.upper() if first.isalpha() else "Symbols"


def subject_index_html(places, lines_per_column=58):
    """places: (terms, anchor) pairs in text order. Pages of two columns,
    laid out as the keyword index's are."""
    anchors = {}
    spelling = {}
    for terms, anchor in places:
        for term in terms:
            key = term.casefold()
            spelling.setdefault(key, term)
            anchors.setdefault(key, []).append(anchor)
    lines = []
    initial = None
    for key in sorted(anchors, key=lambda k: sort_key(spelling[k])):
        term = spelling[key]
        head = _initial(term)
        if head != initial:
            initial = head
            lines.append(f'<li class="letter">{head}</li>')
        pages = ", ".join(f'<a href="#{a}"></a>' for a in anchors[key])
        lines.append(f'<li><span class="term">{html.escape(term)}</span> {pages}</li>')
    heading = '<h1 id="subject-index" class="front-matter">Subject index</h1>'
    return reference.index_pages(heading, lines, 2, "index subject", lines_per_column)
