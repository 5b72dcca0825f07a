/*
 * Handles keys that report themselves on the press and caption themselves for a given modifier
 * state. Setting codes or captions only stores them, so relabel must follow before the change
 * shows.
 */
#include "LetterButton.h"

#include <QMouseEvent>

LetterButton::LetterButton(QWidget* parent) : QToolButton(parent) {}

void LetterButton::setCodes(unsigned short plain, unsigned short shift, unsigned short control, unsigned short both)
{
    codes = {plain, shift, control, both};
}

unsigned short LetterButton::theCode(unsigned char state) const
{
    return codes[state < 3 ? state : 3];
}

void LetterButton::relabel(unsigned char state)
{
    // Only the low byte is captioned. Values up to 0x1F show as hex, 0x1B as 1b; an ampersand is
    // doubled because a button takes a single one as a shortcut mark.
    const unsigned c = theCode(state) & 0xFFu;
    if (c <= 0x1F)
        setText(QStringLiteral("%1").arg(c, 2, 16, QLatin1Char(' ')));
    else if (c == 0x26)
        setText(QStringLiteral("&&"));
    else if (c == 0x20)
        setText(QStringLiteral("space"));
    else
        setText(QString(QChar::fromLatin1(char(c))));
}

void LetterButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit clicked(this);
    QToolButton::mousePressEvent(event);
}

void FlexLabel::setLabels(const QStringList& labels)
{
    captions = labels;
}

void FlexLabel::relabel(unsigned char state)
{
    // A state without a caption leaves the old text standing.
    if (state < captions.size())
        setText(captions[state]);
}
