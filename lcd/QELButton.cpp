/*
 * Turns mouse presses on panel keys into MakeKey byte pairs. The base class sends its number and
 * the modifier state, while GENButton uses that state to pick one of four pairs. Both emit before
 * the tool button's own press handling, so the key goes out on the press, not on the release.
 */
#include "QELButton.h"

#include "PanelModifiers.h"

#include <QMouseEvent>

namespace {

// Later matching rules win: the subclasses override the base rule.
const char* const panelStyle =
    "QELButton { color: rgba(228, 0, 0, 100%); background-color: rgba(0, 0, 0, 0%); }\n"
    "FCTButton { color: rgba(192, 192, 192, 100%); background-color: rgba(228, 0, 0, 100%); }\n"
    "GENButton { color: rgba(192, 192, 192, 100%); background-color: rgba(0, 0, 0, 0%); }\n"
    "PGButton { color: rgba(192, 192, 192, 100%); background-color: rgba(0, 0, 0, 0%); }\n";

bool sendsKey(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton;
}

}  // namespace

QELButton::QELButton(QWidget* parent)
    : QToolButton(parent)
{
    // Set in the base constructor, so each subclass carries all four rules and its class name
    // decides which of them match.
    setStyleSheet(QString::fromLatin1(panelStyle));
}

void QELButton::mousePressEvent(QMouseEvent* event)
{
    if (sendsKey(event->button()))
        emit MakeKey(code, panelModifierState(event->modifiers()));
    QToolButton::mousePressEvent(event);
}

GENButton::GENButton(QWidget* parent)
    : QELButton(parent)
{
}

void GENButton::setCodes(unsigned char character, unsigned char sH, unsigned char sL,
                         unsigned char cH, unsigned char cL, unsigned char bH, unsigned char bL)
{
    // The plain character takes the inherited field, so keyNumber returns it and a later setCode
    // would replace it.
    code = character;
    shiftHigh = sH;
    shiftLow = sL;
    ctrlHigh = cH;
    ctrlLow = cL;
    bothHigh = bH;
    bothLow = bL;
}

void GENButton::mousePressEvent(QMouseEvent* event)
{
    if (sendsKey(event->button())) {
        switch (panelModifierState(event->modifiers())) {
        case 0: emit MakeKey(0, code); break;
        case 1: emit MakeKey(shiftHigh, shiftLow); break;
        case 2: emit MakeKey(ctrlHigh, ctrlLow); break;
        // Only state 3 is left here, since panelModifierState returns 0 to 3.
        default: emit MakeKey(bothHigh, bothLow); break;
        }
    }
    // Skip the base class's emission but keep the tool button's own handling.
    QToolButton::mousePressEvent(event);
}
