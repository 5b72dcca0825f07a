/*
 * Joins the panel's keys, the LCD and the host keyboard into one stream of key codes. Panel
 * buttons and LCD clicks arrive as two bytes in nonAsciiKey, host keys are translated in
 * keyPressEvent, and both end in keyPressed. Host Shift and Control changes travel separately as
 * shiftCtrlStateChange, with hostModifiersLost covering the case where their release would go
 * elsewhere. The constructor relies on setupUi having made the widgets before it assigns codes,
 * captions and event filters.
 */
#include "Console.h"

#include "ui_ConsoleForm.h"
#include "HostKeys.h"
#include "PanelModifiers.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include <limits>

Console::Console(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_Console)
{
    ui->setupUi(this);

    // Alignments of the keys in their cells.
    ui->cursorGridLayout->setAlignment(ui->upArrowKey, Qt::AlignHCenter);
    ui->cursorGridLayout->setAlignment(ui->dnArrowKey, Qt::AlignHCenter);
    ui->cursorGridLayout->setAlignment(ui->leftArrowKey, Qt::AlignRight);
    ui->cursorGridLayout->setAlignment(ui->homeKey, Qt::AlignRight);
    ui->cursorGridLayout->setAlignment(ui->endKey, Qt::AlignRight);

    // Gives each key its code and connects it; a key left out of this list would send nothing
    // through nonAsciiKey.
    activate(ui->leftArrowKey, 37);
    activate(ui->upArrowKey, 38);
    activate(ui->dnArrowKey, 40);
    activate(ui->rightArrowKey, 39);
    activate(ui->pgdnKey, 34);
    activate(ui->pgupKey, 33);
    activate(ui->homeKey, 36);
    activate(ui->endKey, 35);
    // After the plain code come three pairs, high byte first: for Shift, for Control and for both
    // together.
    activate(ui->escapeKey, 27, 27, 1, 29, 0, 27, 3);
    activate(ui->enterKey, 13, 0, 10, 13, 2, 13, 3);
    activate(ui->labelsKey, 18);
    activate(ui->f1Key, 96);
    activate(ui->f2Key, 97);
    activate(ui->f3Key, 98);
    activate(ui->f4Key, 99);
    activate(ui->f5Key, 100);

    // Replaces the placeholder captions that setupUi has just set.
    applyCaptions();
    for (QToolButton* key : {static_cast<QToolButton*>(ui->homeKey), static_cast<QToolButton*>(ui->upArrowKey),
                             static_cast<QToolButton*>(ui->pgupKey), static_cast<QToolButton*>(ui->leftArrowKey),
                             static_cast<QToolButton*>(ui->rightArrowKey), static_cast<QToolButton*>(ui->endKey),
                             static_cast<QToolButton*>(ui->dnArrowKey), static_cast<QToolButton*>(ui->pgdnKey)})
        key->setIconSize(QSize(32, 32));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(pal);
    // A child widget does not paint its own background unless told to, so without this the green
    // would not show.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    connect(ui->lcd, &LCDVell::drawFocusRing, this, &Console::drawFocusRing);
    // Whichever of the panel's widgets holds the focus, the host's keys
    // reach the panel through it; each is watched for losing it.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // A plain box is drawn in the palette's WindowText colour, which is the colour drawFocusRing
    // changes.
    ui->frame->setFrameShape(QFrame::Box);
    ui->frame->setFrameShadow(QFrame::Plain);
    ui->frame->setLineWidth(2);
    drawFocusRing(false);

    // Raises the keys only under the mouse, except escape and enter, which keep their button
    // outline.
    for (QToolButton* key : findChildren<QELButton*>()) {
        if (key != ui->escapeKey && key != ui->enterKey)
            key->setAutoRaise(true);
    }

    ui->beepLabel->setPixmap(QPixmap(QStringLiteral(":/buttons/images/sound-icon.png"))
                                 .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->beepLabel->setFixedSize(40, 40);
    // Hides the icon until the first beep.
    stopBeeper();

    connect(ui->lcd, &LCDVell::MakeKey, this, &Console::nonAsciiKey);
    connect(ui->kbdBtn, &QToolButton::clicked, this, &Console::kbdBtn);
}

Console::~Console()
{
    delete ui;
}

LCDVell* Console::theDisplay() const
{
    return ui->lcd;
}

void Console::applyCaptions()
{
    ui->f1Key->setText(QStringLiteral(" f1 "));
    ui->f2Key->setText(QStringLiteral(" f2 "));
    ui->f3Key->setText(QStringLiteral(" f3 "));
    ui->f4Key->setText(QStringLiteral(" f4 "));
    ui->f5Key->setText(QStringLiteral(" f5 "));
    ui->homeKey->setText(QStringLiteral("home"));
    ui->endKey->setText(QStringLiteral("end"));
    ui->pgupKey->setText(QStringLiteral("pgup"));
    ui->pgdnKey->setText(QStringLiteral("pgdn"));
    addIcon(ui->upArrowKey, QStringLiteral(":/buttons/images/UpArrow32.png"));
    addIcon(ui->leftArrowKey, QStringLiteral(":/buttons/images/LeftArrow32.png"));
    addIcon(ui->rightArrowKey, QStringLiteral(":/buttons/images/RightArrow32.png"));
    addIcon(ui->dnArrowKey, QStringLiteral(":/buttons/images/DnArrow32.png"));
}

// Handles keys that have a single code; the overload below takes separate codes for the modifier
// combinations.
void Console::activate(QELButton* key, unsigned char code)
{
    key->setCode(code);
    connect(key, &QELButton::MakeKey, this, &Console::nonAsciiKey);
}

void Console::activate(GENButton* key, unsigned char code, unsigned char shiftHigh,
                       unsigned char shiftLow, unsigned char ctrlHigh, unsigned char ctrlLow,
                       unsigned char bothHigh, unsigned char bothLow)
{
    key->setCodes(code, shiftHigh, shiftLow, ctrlHigh, ctrlLow, bothHigh, bothLow);
    connect(key, &QELButton::MakeKey, this, &Console::nonAsciiKey);
}

void Console::addIcon(QToolButton* key, const QString& path)
{
    QIcon icon;
    icon.addPixmap(QPixmap(path), QIcon::Normal);
    key->setIcon(icon);
}

// The first byte is the high one: 13 and 2 give 13 * 256 + 2 = 3330. The largest pair, 255 and
// 255, gives 65535 and still fits.
void Console::nonAsciiKey(unsigned char a, unsigned char b)
{
    emit keyPressed(static_cast<unsigned short>(a * 256 + b));
}

// The arrow is changed only here, in answer to a click. Calling setChecked on the button emits no
// clicked signal, so it would neither show the keyboard nor turn the arrow.
void Console::kbdBtn(bool checked)
{
    emit showKbd(checked);
    ui->kbdBtn->setArrowType(checked ? Qt::UpArrow : Qt::DownArrow);
}

// Without the focus the ring takes the LCD's background colour and blends into it. The frame keeps
// its width either way, so the display does not move.
void Console::drawFocusRing(bool on)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, on ? QColor(0, 255, 255) : ui->lcd->backColor());
    ui->frame->setPalette(pal);
}

void Console::startBeeper(ulong ms)
{
    ui->beepLabel->show();
    // Timer intervals are signed 32-bit: longer beeps are clamped rather
    // than wrapped into a short or negative interval.
    const ulong longest = static_cast<ulong>(std::numeric_limits<int>::max());
    // Where ulong has 64 bits, a request for 3000000000 ms is cut to 2147483647.
    const int interval = static_cast<int>(ms < longest ? ms : longest);
    // With this object as receiver, the pending call is dropped if the panel is destroyed first.
    QTimer::singleShot(interval, this, &Console::stopBeeper);
}

void Console::stopBeeper()
{
    ui->beepLabel->hide();
}

// A modifier key only reports the new modifier state. Another key is sent if it has a code, and
// otherwise emits nothing.
void Console::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (host_keys::isShiftOrControl(key)) {
        const unsigned char m = panelModifierState(event->modifiers());
        // Bit 0 stands for Shift and bit 1 for Control, so a state of 3 reports both as held.
        emit shiftCtrlStateChange(m & 1, m & 2);
    } else if (const auto code = host_keys::keyCode(key, event->modifiers(), event->text())) {
        emit keyPressed(*code);
    }
    // Left unaccepted, so that the enclosing widgets see the key too.
    QWidget::keyPressEvent(event);
}

// Only the modifiers matter on release, since key codes are sent on the press.
void Console::keyReleaseEvent(QKeyEvent* event)
{
    if (host_keys::isShiftOrControl(event->key())) {
        const unsigned char m = panelModifierState(event->modifiers());
        emit shiftCtrlStateChange(m & 1, m & 2);
    }
}

// Sees the focus events of the child widgets. Moving from the display to a panel key emits
// nothing; moving to a widget outside the panel does. The event itself is passed on unchanged.
bool Console::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A menu or the menu bar takes the keys without taking the focus;
        // otherwise the focus has already moved on when its loss is told.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* now = QApplication::focusWidget();
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || !now || !isAncestorOf(now))
            emit hostModifiersLost();
    }
    return QWidget::eventFilter(watched, event);
}

void Console::changeEvent(QEvent* event)
{
    // Activation changes arrive both when the window gains and when it loses activation; only the
    // loss matters here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        emit hostModifiersLost();
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Has to follow retranslateUi, which puts the placeholder captions back on the cursor and
        // soft keys.
        applyCaptions();
    }
    QWidget::changeEvent(event);
}
