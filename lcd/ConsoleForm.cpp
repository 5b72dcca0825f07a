/*
 * Builds the front panel as a grid of one row and three columns: cursor block and special keys on
 * the left, the framed LCD above the soft keys in the middle, beeper icon and enter key on the
 * right. setupUi creates the widgets and nests their layouts, then has retranslateUi set the
 * texts. Key codes, icons and signal connections are not set here, so the buttons only become
 * working keys once Console has configured them.
 */
#include "ConsoleForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Creates a button of the requested class, owned by the parent. The class is chosen per key, since
// the single-code and multi-code keys are configured through different types.
template <class Button>
Button* makeKey(QWidget* parent, const char* name)
{
    auto* key = new Button(parent);
    key->setObjectName(name);
    return key;
}

// Takes up free height between keys. Each call makes a new item, because a layout owns the items
// it is given and one cannot be shared.
QSpacerItem* verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

}  // namespace

void Ui_Console::setupUi(QWidget* console)
{
    // Keeps a name the owner has already set.
    if (console->objectName().isEmpty())
        console->setObjectName("Console");
    console->resize(634, 280);

    gridLayout_2 = new QGridLayout(console);
    gridLayout_2->setObjectName("gridLayout_2");
    gridLayout_2->setSpacing(6);
    // The top and right margins follow the platform style, while the left and bottom ones are
    // fixed.
    QStyle* style = console->style();
    gridLayout_2->setContentsMargins(6, style->pixelMetric(QStyle::PM_LayoutTopMargin),
                                     style->pixelMetric(QStyle::PM_LayoutRightMargin), 10);

    // Column 0: cursor block, escape, keyboard toggle and labels.
    leftSideLayout = new QVBoxLayout();
    leftSideLayout->setObjectName("leftSideLayout");
    cursorGridLayout = new QGridLayout();
    cursorGridLayout->setObjectName("cursorGridLayout");
    cursorGridLayout->setSpacing(2);
    // The eight keys surround an empty centre cell, so each arrow sits on the side it points to
    // and the other keys take the corners.
    homeKey = makeKey<PGButton>(console, "homeKey");
    upArrowKey = makeKey<QELButton>(console, "upArrowKey");
    pgupKey = makeKey<PGButton>(console, "pgupKey");
    leftArrowKey = makeKey<QELButton>(console, "leftArrowKey");
    rightArrowKey = makeKey<QELButton>(console, "rightArrowKey");
    endKey = makeKey<PGButton>(console, "endKey");
    dnArrowKey = makeKey<QELButton>(console, "dnArrowKey");
    pgdnKey = makeKey<PGButton>(console, "pgdnKey");
    cursorGridLayout->addWidget(homeKey, 0, 0);
    cursorGridLayout->addWidget(upArrowKey, 0, 1);
    cursorGridLayout->addWidget(pgupKey, 0, 2);
    cursorGridLayout->addWidget(leftArrowKey, 1, 0);
    cursorGridLayout->addWidget(rightArrowKey, 1, 2);
    cursorGridLayout->addWidget(endKey, 2, 0);
    cursorGridLayout->addWidget(dnArrowKey, 2, 1);
    cursorGridLayout->addWidget(pgdnKey, 2, 2);
    // Adding the block to the column hands its ownership over; its keys still have the console as
    // their parent.
    leftSideLayout->addLayout(cursorGridLayout);
    // This spacer and the one after the escape key share the spare height, keeping escape between
    // the cursor block and the bottom row.
    leftSideLayout->addItem(verticalSpacer());
    escapeKey = makeKey<GENButton>(console, "escapeKey");
    leftSideLayout->addWidget(escapeKey, 0, Qt::AlignHCenter);
    leftSideLayout->addItem(verticalSpacer());
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    kbdBtn = makeKey<PGButton>(console, "kbdBtn");
    // A checkable button remembers whether the on-screen keyboard is wanted. It starts unchecked,
    // which is what the down arrow stands for; Console turns the arrow as the state changes.
    kbdBtn->setCheckable(true);
    kbdBtn->setArrowType(Qt::DownArrow);
    labelsKey = makeKey<PGButton>(console, "labelsKey");
    horizontalLayout->addWidget(kbdBtn);
    horizontalLayout->addWidget(labelsKey, 0, Qt::AlignRight);
    leftSideLayout->addLayout(horizontalLayout);
    gridLayout_2->addLayout(leftSideLayout, 0, 0);

    // Column 1: the framed display and the soft keys.
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName("verticalLayout_2");
    frame = new QFrame(console);
    frame->setObjectName("frame");
    // The frame and the LCD both expand, so extra room in the panel goes to the display.
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName("gridLayout");
    // Without margins the LCD reaches right up to the frame's border, which serves as the focus
    // ring.
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The LCD is a child of the frame, not directly of the console. Searches through the console's
    // children still find it, as they descend through all levels.
    lcd = new LCDVell(frame);
    lcd->setObjectName("lcd");
    lcd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout->addWidget(lcd, 0, 0);
    verticalLayout_2->addWidget(frame);
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    f1Key = makeKey<FCTButton>(console, "f1Key");
    f2Key = makeKey<FCTButton>(console, "f2Key");
    f3Key = makeKey<FCTButton>(console, "f3Key");
    f4Key = makeKey<FCTButton>(console, "f4Key");
    f5Key = makeKey<FCTButton>(console, "f5Key");
    // The soft keys are added from f1 to f5, left to right under the display.
    for (FCTButton* key : {f1Key, f2Key, f3Key, f4Key, f5Key})
        horizontalLayout_2->addWidget(key);
    verticalLayout_2->addLayout(horizontalLayout_2);
    gridLayout_2->addLayout(verticalLayout_2, 0, 1);

    // Column 2: the beeper and the enter key.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    beepLabel = new QLabel(console);
    beepLabel->setObjectName("beepLabel");
    beepLabel->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(beepLabel);
    // Pushes the beeper icon to the top of the column and the enter key to the bottom.
    verticalLayout->addItem(verticalSpacer());
    enterKey = makeKey<GENButton>(console, "enterKey");
    verticalLayout->addWidget(enterKey, 0, Qt::AlignHCenter);
    gridLayout_2->addLayout(verticalLayout, 0, 2);

    // Comes last because it writes to the keys and the label created above.
    retranslateUi(console);
}

// Sets the form's translatable texts and creates nothing, so it can be called again after a
// language change. Console then puts its own captions over some of them.
void Ui_Console::retranslateUi(QWidget* console)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Console", text); };
    console->setWindowTitle(tr("Form"));
    // The keys are of different button classes, and a braced list needs one element type, hence
    // the casts to the common base.
    for (QToolButton* key : {static_cast<QToolButton*>(homeKey), static_cast<QToolButton*>(upArrowKey),
                             static_cast<QToolButton*>(pgupKey), static_cast<QToolButton*>(leftArrowKey),
                             static_cast<QToolButton*>(rightArrowKey), static_cast<QToolButton*>(endKey),
                             static_cast<QToolButton*>(dnArrowKey), static_cast<QToolButton*>(pgdnKey),
                             static_cast<QToolButton*>(kbdBtn)})
        key->setText(tr("..."));
    escapeKey->setText(tr("escape"));
    labelsKey->setText(tr("Labels"));
    f1Key->setText(tr("f1"));
    f2Key->setText(tr("f2"));
    f3Key->setText(tr("f3"));
    f4Key->setText(tr("f4"));
    f5Key->setText(tr("f5"));
    beepLabel->setText(tr("BEEP"));
    enterKey->setText(tr("Enter"));
}
