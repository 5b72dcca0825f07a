/*
 * Builds the on-screen keys, gives each active one four codes, and turns a click into the code for
 * the current toggles. The modifier state is a number from 0 to 3, shift adding 1 and control 2,
 * and it indexes codes and captions alike. The two side blocks only pass on the clicked key;
 * Keyboard looks up the code, so the state is read in one place. Toggles change by click or by the
 * host's keys, and two flags remember which, so that host releases can be undone without touching
 * the user's own choice.
 */
#include "Keyboard.h"

#include "LetterButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Creates a key as a child of parent, which owns it. A null row leaves the placing to the caller,
// as the cursor grid needs. The "..." caption stands until retranslateUi or a relabel replaces it.
template <typename Key>
Key* makeKey(QWidget* parent, QBoxLayout* row, const char* name, const QString& caption = QStringLiteral("..."))
{
    auto* key = new Key(parent);
    key->setObjectName(QString::fromLatin1(name));
    key->setText(caption);
    if (row)
        row->addWidget(key);
    return key;
}

// The row has no parent here; it gets its owner when the caller adds it to the grid.
QHBoxLayout* keyRow(const char* name)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->setSpacing(2);
    return row;
}

// The expanding spacer takes up the spare width, so the keys stay packed to the left when another
// row is wider.
void endRow(QHBoxLayout* row)
{
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void fixedSpace(QBoxLayout* row, int width)
{
    row->addItem(new QSpacerItem(width, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

}  // namespace

// ---- NavBlock ----

NavBlock::NavBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavBlock"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* cursorGrid = new QGridLayout;
    cursorGrid->setObjectName(QStringLiteral("cursorGridLayout"));
    cursorGrid->setSpacing(2);
    grid->addLayout(cursorGrid, 0, 0, 2, 1);
    homeKey = makeKey<FlexLabel>(this, nullptr, "homeKey");
    upArrowKey = makeKey<FixedLabelNonAscii>(this, nullptr, "upArrowKey");
    pgupKey = makeKey<FlexLabel>(this, nullptr, "pgupKey");
    leftArrowKey = makeKey<FixedLabelNonAscii>(this, nullptr, "leftArrowKey");
    rightArrowKey = makeKey<FixedLabelNonAscii>(this, nullptr, "rightArrowKey");
    endKey = makeKey<FlexLabel>(this, nullptr, "endKey");
    dnArrowKey = makeKey<FixedLabelNonAscii>(this, nullptr, "dnArrowKey");
    pgdnKey = makeKey<FlexLabel>(this, nullptr, "pgdnKey");
    cursorGrid->addWidget(homeKey, 0, 0);
    cursorGrid->addWidget(upArrowKey, 0, 1);
    cursorGrid->addWidget(pgupKey, 0, 2);
    cursorGrid->addWidget(leftArrowKey, 1, 0);
    cursorGrid->addWidget(rightArrowKey, 1, 2);
    cursorGrid->addWidget(endKey, 2, 0);
    cursorGrid->addWidget(dnArrowKey, 2, 1);
    cursorGrid->addWidget(pgdnKey, 2, 2);
    const QList<LetterButton*> keys = {homeKey,      upArrowKey, pgupKey, leftArrowKey,
                                       rightArrowKey, endKey,     dnArrowKey, pgdnKey};
    for (LetterButton* key : keys)
        key->setIconSize(QSize(32, 32));
    homeKey->setToolButtonStyle(Qt::ToolButtonIconOnly);

    activate(leftArrowKey, 37);
    activate(upArrowKey, 38);
    activate(dnArrowKey, 40);
    activate(rightArrowKey, 39);
    activate(pgdnKey, 34);
    activate(pgupKey, 33);
    activate(homeKey, 36);
    activate(endKey, 35);
    retranslateUi();
    addIcon(leftArrowKey, QStringLiteral(":/buttons/images/LeftArrow32.png"));
    addIcon(rightArrowKey, QStringLiteral(":/buttons/images/RightArrow32.png"));
    addIcon(upArrowKey, QStringLiteral(":/buttons/images/UpArrow32.png"));
    addIcon(dnArrowKey, QStringLiteral(":/buttons/images/DnArrow32.png"));
    for (LetterButton* key : {leftArrowKey, rightArrowKey, upArrowKey, dnArrowKey})
        key->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // retranslateUi ran with modState at 3 and wrote "BackLt" and "Eject". Leaving state 3 is what
    // brings back "home" and "end", and an unchanged state returns at once, so modState must be 3
    // for this first relabel(0) to take effect.
    modState = 3;
    relabel(0);
    for (LetterButton* key : keys)
        key->setAutoRaise(true);
}

// The four codes differ only in the low byte, which equals the modifier state: number 37 gives
// 0x2500, 0x2501, 0x2502 and 0x2503. The click is forwarded as the block's own signal with the key
// itself, because the block does not choose among the codes.
void NavBlock::activate(LetterButton* key, unsigned char number)
{
    const auto base = static_cast<unsigned short>(number * 256);
    key->setCodes(base, base + 1, base + 2, base + 3);
    connect(key, &LetterButton::clicked, this, &NavBlock::keyPressed);
}

void NavBlock::addIcon(QToolButton* key, const QString& image)
{
    QIcon icon;
    icon.addPixmap(QPixmap(image), QIcon::Normal, QIcon::Off);
    key->setIcon(icon);
}

// Captions change only on entering or leaving state 3. A step from 0 to 1 just stores the new
// state, while 3 to 1 restores the icons and the plain names.
void NavBlock::relabel(unsigned char state)
{
    if (state == modState)
        return;
    const QList<LetterButton*> arrows = {leftArrowKey, rightArrowKey, upArrowKey, dnArrowKey};
    // The arrows carry both an icon and a text all the time; switching the button style picks
    // which one shows, so their texts need no change here.
    if (state == 3) {
        for (LetterButton* key : arrows)
            key->setToolButtonStyle(Qt::ToolButtonTextOnly);
        homeKey->setText(QStringLiteral("BackLt"));
        endKey->setText(QStringLiteral("Eject"));
    } else if (modState == 3) {
        homeKey->setText(QStringLiteral("home"));
        endKey->setText(QStringLiteral("end"));
        for (LetterButton* key : arrows)
            key->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Stored last, since the branches above compare the new state with the old one.
    modState = state;
}

void NavBlock::retranslateUi()
{
    pgupKey->setText(tr("pgup"));
    pgdnKey->setText(tr("pgdn"));
    leftArrowKey->setText(tr("text"));
    rightArrowKey->setText(tr("grph"));
    upArrowKey->setText(tr("+cntrst"));
    dnArrowKey->setText(tr("-cntrst"));
    // These two captions depend on the state, so a language change during state 3 must keep the
    // hot keys' names.
    homeKey->setText(modState == 3 ? tr("BackLt") : tr("home"));
    endKey->setText(modState == 3 ? tr("Eject") : tr("end"));
}

void NavBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// ---- FctKeyBlock ----

FctKeyBlock::FctKeyBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FctKeyBlock"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(2);
    row->setContentsMargins(2, 2, 2, 2);
    fixedSpace(row, 60);
    auto* labels = makeKey<FixedLabelNonAscii>(this, row, "k_labels");
    fixedSpace(row, 20);
    activate(labels, 18);
    // The position gives the key number, 96 for F1 up to 100 for F5, the same numbers
    // host_keys::keyCode uses for the host's function keys.
    const char* const names[] = {"k_f1", "k_f2", "k_f3", "k_f4", "k_f5"};
    for (int i = 0; i < 5; ++i)
        activate(makeKey<FixedLabelNonAscii>(this, row, names[i]), static_cast<unsigned char>(96 + i));
    retranslateUi();
}

// Finds the keys by the object names given in the constructor, since the block keeps no pointers
// to them. The result is used unchecked, so a name changed there must change here too, and the
// keys must exist before the first call.
void FctKeyBlock::retranslateUi()
{
    findChild<QToolButton*>(QStringLiteral("k_labels"))->setText(tr("labels"));
    for (int i = 1; i <= 5; ++i)
        findChild<QToolButton*>(QStringLiteral("k_f%1").arg(i))->setText(tr("F%1").arg(i));
}

void FctKeyBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void FctKeyBlock::activate(LetterButton* key, unsigned char number)
{
    const auto base = static_cast<unsigned short>(number * 256);
    key->setCodes(base, base + 1, base + 2, base + 3);
    connect(key, &LetterButton::clicked, this, &FctKeyBlock::keyPressed);
}

// ---- Keyboard ----

Keyboard::Keyboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Keyboard"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(2);
    auto* left = new QVBoxLayout;
    navblock = new NavBlock(this);
    navblock->setObjectName(QStringLiteral("navblock"));
    navblock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    navblock->setMinimumSize(90, 90);
    left->addWidget(navblock);
    // The cursor block spans all five grid rows: the function keys in row 0 and the four key rows
    // below.
    grid->addLayout(left, 0, 0, 5, 1);
    fctblock = new FctKeyBlock(this);
    fctblock->setObjectName(QStringLiteral("fctblock"));
    grid->addWidget(fctblock, 0, 1);

    QHBoxLayout* row1 = keyRow("horizontalLayout");
    auto* escape = makeKey<FlexLabel>(this, row1, "k_Escape", QStringLiteral("escape"));
    escape->setMinimumWidth(53);
    LetterButton* digits[10];
    const char* const digitNames[] = {"k_1", "k_2", "k_3", "k_4", "k_5", "k_6", "k_7", "k_8", "k_9", "k_0"};
    for (int i = 0; i < 10; ++i)
        digits[i] = makeKey<LetterButton>(this, row1, digitNames[i]);
    auto* dash = makeKey<LetterButton>(this, row1, "k_dash");
    auto* equals = makeKey<LetterButton>(this, row1, "k_equals", QStringLiteral("="));
    auto* del = makeKey<FlexLabel>(this, row1, "k_del", QStringLiteral("del"));
    endRow(row1);
    grid->addLayout(row1, 1, 1);

    QHBoxLayout* row2 = keyRow("horizontalLayout_2");
    fixedSpace(row2, 40);
    auto* pipe = makeKey<LetterButton>(this, row2, "k_pipe", QStringLiteral("|"));
    // Indexed by letter, not by place on the keyboard. The three letter rows fill 10, 9 and 7
    // entries, together the 26 that the activation loop below relies on.
    LetterButton* letters[26] = {};
    auto letterKey = [&](QHBoxLayout* row, char letter) {
        const QByteArray name = QByteArray("k_") + letter;
        letters[letter - 'a'] = makeKey<LetterButton>(this, row, name.constData());
    };
    for (char letter : {'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p'})
        letterKey(row2, letter);
    auto* leftBracket = makeKey<LetterButton>(this, row2, "k_leftBracket");
    auto* rightBracket = makeKey<LetterButton>(this, row2, "k_rightBracket", QStringLiteral("]"));
    endRow(row2);
    grid->addLayout(row2, 2, 1);

    QHBoxLayout* row3 = keyRow("horizontalLayout_3");
    // Control and shift are plain tool buttons outside the buttons list: they have no codes, and
    // their captions come from retranslateUi.
    k_control = makeKey<QToolButton>(this, row3, "k_control");
    k_control->setCheckable(true);
    for (char letter : {'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l'})
        letterKey(row3, letter);
    auto* semi = makeKey<LetterButton>(this, row3, "k_semi");
    auto* apost = makeKey<LetterButton>(this, row3, "k_apost");
    fixedSpace(row3, 30);
    auto* enter = makeKey<FlexLabel>(this, row3, "k_enter", QStringLiteral("enter"));
    endRow(row3);
    grid->addLayout(row3, 3, 1);

    QHBoxLayout* row4 = keyRow("horizontalLayout_4");
    k_shift = makeKey<QToolButton>(this, row4, "k_shift");
    k_shift->setCheckable(true);
    k_shift->setMinimumSize(70, 23);
    for (char letter : {'z', 'x', 'c', 'v', 'b', 'n', 'm'})
        letterKey(row4, letter);
    auto* less = makeKey<LetterButton>(this, row4, "k_less");
    auto* great = makeKey<LetterButton>(this, row4, "k_great");
    // The slash key has no codes: a click on it sends nothing.
    k_slash = makeKey<LetterButton>(this, row4, "k_slash");
    auto* space = makeKey<LetterButton>(this, row4, "k_space", QStringLiteral("space"));
    space->setMinimumWidth(47);
    endRow(row4);
    grid->addLayout(row4, 4, 1);

    // Needs the toggles and the slash key to exist, as it sets their texts through the member
    // pointers.
    retranslateUi();
    // Qt::Tool makes this a window of its own even when it has a parent.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    // Codes and labels both run in state order: plain, shift, control, both. With control alone,
    // state 2, the key therefore has the code 0x1D00 and the label "HALT".
    activate(escape, 0x1B, 0x1B01, 0x1D00, 0x0000, {"escape", "escape", "HALT", "XXXX"});
    activate(enter, 0x0D, 0x0A, 0x0D02, 0x0D03, {"enter", "newline", "enter", "enter"});
    for (char letter = 'a'; letter <= 'z'; ++letter)
        activate(letters[letter - 'a'], static_cast<unsigned char>(letter));
    // Rows follow digitNames, so row 0 is the 1 key and row 9 the 0 key. The last code is the low
    // five bits of the shift code: for the 3 key, 0x23 gives 0x03.
    const unsigned short digitCodes[10][4] = {
        {0x31, 0x21, 0x11, 0x01}, {0x32, 0x40, 0x40, 0x00}, {0x33, 0x23, 0x13, 0x03}, {0x34, 0x24, 0x14, 0x04},
        {0x35, 0x25, 0x15, 0x05}, {0x36, 0x5E, 0x16, 0x1E}, {0x37, 0x26, 0x17, 0x06}, {0x38, 0x2A, 0x18, 0x0A},
        {0x39, 0x28, 0x19, 0x08}, {0x30, 0x29, 0x10, 0x09},
    };
    for (int i = 0; i < 10; ++i)
        activate(digits[i], digitCodes[i][0], digitCodes[i][1], digitCodes[i][2], digitCodes[i][3]);
    activate(dash, 0x2D, 0x5F, 0x0D, 0x1F);
    activate(equals, 0x3D, 0x2B, 0x1D, 0x0B);
    activate(leftBracket, 0x5B, 0x7B, 0x1B, 0x1B);
    activate(rightBracket, 0x5D, 0x7D, 0x1D, 0x1D);
    activate(semi, 0x3B, 0x3A, 0x1B, 0x1A);
    activate(apost, 0x27, 0x22, 0x07, 0x02);
    activate(less, 0x2C, 0x3C, 0x0C, 0x1C);
    activate(great, 0x2E, 0x3E, 0x0E, 0x1E);
    activate(del, 0x08, 0x0801, 0x0802, 0x0803, {"del", "delln", "delln", "delln"});
    activate(pipe, 0x7C, 0x7E, 0x1C, 0x1E);
    activate(space, 0x20, 0x5C, 0x00, 0x1C);

    // keyPressed names both a signal taking a code and a slot taking a key, so qOverload has to
    // pick the slot.
    connect(navblock, &NavBlock::keyPressed, this, qOverload<LetterButton*>(&Keyboard::keyPressed));
    connect(fctblock, &FctKeyBlock::keyPressed, this, qOverload<LetterButton*>(&Keyboard::keyPressed));
    // Keeps the window at its layout's preferred size, so it shrinks or grows when a block is
    // hidden or shown.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // A toggle the user clicks is the user's, whatever latched it before.
    connect(k_control, &QToolButton::clicked, this, [this] {
        // clicked comes from user clicks and not from setChecked, so showModState and
        // releaseHostModifiers do not run this and must relabel on their own.
        controlByHost = false;
        relabelKeys();
    });
    connect(k_shift, &QToolButton::clicked, this, [this] {
        shiftByHost = false;
        relabelKeys();
    });
    // Replaces the placeholder captions; it must follow the activations, which fill the buttons
    // list.
    relabelKeys();
}

// Puts the key in the list that relabelKeys walks. The side blocks' keys are not in it.
void Keyboard::activate(LetterButton* key, unsigned short plain, unsigned short shift, unsigned short control,
                        unsigned short both)
{
    key->setCodes(plain, shift, control, both);
    connect(key, &LetterButton::clicked, this, qOverload<LetterButton*>(&Keyboard::keyPressed));
    buttons.append(key);
}

void Keyboard::activate(FlexLabel* key, unsigned short plain, unsigned short shift, unsigned short control,
                        unsigned short both, const QStringList& labels)
{
    key->setLabels(labels);
    activate(static_cast<LetterButton*>(key), plain, shift, control, both);
}

// Expects a lower-case ASCII letter: 'a' (0x61) gives 0x41 with shift and 0x01 with control, with
// or without shift.
void Keyboard::activate(LetterButton* key, unsigned char letter)
{
    activate(key, letter, static_cast<unsigned short>(letter - 0x20), static_cast<unsigned short>(letter - 0x60),
             static_cast<unsigned short>(letter - 0x60));
}

// The texts that no modifier state changes; every activated key's caption
// is its state's (relabelKeys).
void Keyboard::retranslateUi()
{
    setWindowTitle(tr("Keyboard"));
    k_control->setText(tr("control"));
    k_shift->setText(tr("shift"));
    k_slash->setText(tr("/"));
}

void Keyboard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        relabelKeys();
    }
}

// The same numbering as the order of setCodes' arguments and the low byte of the key-number codes,
// so the three must change together.
unsigned char Keyboard::modState() const
{
    return static_cast<unsigned char>((k_shift->isChecked() ? 1 : 0) + (k_control->isChecked() ? 2 : 0));
}

// The state is read at the moment of the click, and the toggles stay as they are afterwards, so a
// latched shift applies to later keys as well.
void Keyboard::keyPressed(LetterButton* key)
{
    emit keyPressed(key->theCode(modState()));
}

void Keyboard::relabelKeys()
{
    const unsigned char state = modState();
    for (LetterButton* key : buttons)
        key->relabel(state);
    navblock->relabel(state);
}

// Both toggles take the host's state, even over a user's click: with control latched by hand, a
// call with shift alone switches control off. A toggle that is on afterwards counts as the host's,
// so releaseHostModifiers will clear it.
void Keyboard::showModState(bool shift, bool ctrl)
{
    // Compared before the toggles are set; afterwards the difference would be gone and the
    // captions would stay stale.
    const bool changed = k_shift->isChecked() != shift || k_control->isChecked() != ctrl;
    k_shift->setChecked(shift);
    k_control->setChecked(ctrl);
    shiftByHost = shift;
    controlByHost = ctrl;
    if (changed)
        relabelKeys();
}

void Keyboard::releaseHostModifiers()
{
    const bool changed = (shiftByHost && k_shift->isChecked()) || (controlByHost && k_control->isChecked());
    if (shiftByHost)
        k_shift->setChecked(false);
    if (controlByHost)
        k_control->setChecked(false);
    // With the flags cleared, a second call changes nothing.
    shiftByHost = controlByHost = false;
    if (changed)
        relabelKeys();
}

// relabelKeys updates the cursor block even while it is hidden, so its captions are right when it
// shows again.
void Keyboard::showNavKeys(bool show)
{
    navblock->setVisible(show);
}

void Keyboard::showFctKeys(bool show)
{
    fctblock->setVisible(show);
}
