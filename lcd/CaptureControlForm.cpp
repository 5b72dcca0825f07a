/*
 * Builds the capture dialog's widgets and lays them out as one grid column of horizontal rows,
 * with a spacer at the bottom. setupUi runs once and creates everything, then calls retranslateUi
 * for the captions; after that retranslateUi can run again whenever the language changes. Captions
 * are kept apart from entries for this reason: what the user typed or chose has to survive a new
 * translation. Widgets belong to the dialog, and the class only keeps pointers to them.
 */
#include "CaptureControlForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Makes a widget owned by its parent. The object name is what findChild lookups and style sheets
// can refer to it by.
template <class Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// Puts an empty horizontal layout into column 0 of the given grid row. The grid takes ownership,
// and the caller fills the row from left to right.
QHBoxLayout* row(QGridLayout* grid, int index, const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(name);
    grid->addLayout(layout, index, 0);
    return layout;
}

// Takes up the spare width of a row, so that widgets added before it stay left and those added
// after it move to the right edge.
void stretch(QHBoxLayout* layout)
{
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

}  // namespace

void Ui_CaptureControl::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("CaptureControl");
    dialog->resize(428, 289);
    // Constructed on the dialog, the grid becomes the dialog's own layout and needs no separate
    // setLayout call.
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName("gridLayout");

    dirRow = row(gridLayout, 0, "dirRow");
    label_5 = make<QLabel>(dialog, "label_5");
    dirLabel = make<QLabel>(dialog, "dirLabel");
    // Plain text shows a folder name literally, even if it contains characters that look like
    // markup.
    dirLabel->setTextFormat(Qt::PlainText);
    browseButton = make<QToolButton>(dialog, "browseButton");
    dirRow->addWidget(label_5);
    dirRow->addWidget(dirLabel);
    stretch(dirRow);
    dirRow->addWidget(browseButton);

    nameRow = row(gridLayout, 1, "nameRow");
    label = make<QLabel>(dialog, "label");
    nameEditg = make<QLineEdit>(dialog, "nameEditg");
    nameRow->addWidget(label);
    nameRow->addWidget(nameEditg);

    incrementRow = row(gridLayout, 2, "incrementRow");
    incrementBox = make<QCheckBox>(dialog, "incrementBox");
    incrementBox->setChecked(true);
    incVal = make<QSpinBox>(dialog, "incVal");
    // The upper end is where the running number stops: at 999, a further capture asks for 1000 and
    // the box stays at 999.
    incVal->setRange(0, 999);
    incVal->setValue(0);
    incVal->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    incVal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    incrementRow->addWidget(incrementBox);
    incrementRow->addWidget(incVal);
    stretch(incrementRow);

    prevRow = row(gridLayout, 3, "prevRow");
    label_2 = make<QLabel>(dialog, "label_2");
    prevFile = make<QLabel>(dialog, "prevFile");
    prevFile->setTextFormat(Qt::PlainText);
    prevFile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    prevRow->addWidget(label_2);
    prevRow->addWidget(prevFile);

    line = make<QFrame>(dialog, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 4, 0);

    sizeRow = row(gridLayout, 5, "sizeRow");
    sizeBox = make<QCheckBox>(dialog, "sizeBox");
    sizeBox->setChecked(true);
    widthEdit = make<QLineEdit>(dialog, "widthEdit");
    widthEdit->setMaximumWidth(50);
    label_4 = make<QLabel>(dialog, "label_4");
    heightEdit = make<QLineEdit>(dialog, "heightEdit");
    heightEdit->setMaximumWidth(50);
    unitsBox = make<QComboBox>(dialog, "unitsBox");
    // Two blank entries reserve the indexes that retranslateUi fills: 0 for inches and 1 for cm.
    // The index is also what is stored, so the order must stay.
    unitsBox->addItem(QString());
    unitsBox->addItem(QString());
    sizeRow->addWidget(sizeBox);
    sizeRow->addWidget(widthEdit);
    sizeRow->addWidget(label_4);
    sizeRow->addWidget(heightEdit);
    sizeRow->addWidget(unitsBox);
    stretch(sizeRow);

    borderRow = row(gridLayout, 6, "borderRow");
    borderCheck = make<QCheckBox>(dialog, "borderCheck");
    borderCheck->setChecked(true);
    borderBox = make<QSpinBox>(dialog, "borderBox");
    // The border is a count of pixels, and the range keeps it from being negative.
    borderBox->setRange(0, 99);
    borderBox->setValue(0);
    label_3 = make<QLabel>(dialog, "label_3");
    borderRow->addWidget(borderCheck);
    borderRow->addWidget(borderBox);
    borderRow->addWidget(label_3);
    stretch(borderRow);

    captureRow = row(gridLayout, 7, "captureRow");
    cursorBox = make<QCheckBox>(dialog, "cursorBox");
    cursorBox->setChecked(true);
    captureButton = make<QPushButton>(dialog, "captureButton");
    captureRow->addWidget(cursorBox);
    stretch(captureRow);
    captureRow->addWidget(captureButton);

    // Row 8 absorbs extra height, so the rows above stay together at the top when the dialog
    // grows.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0);

    // The entries' first contents; a language change leaves them alone.
    const auto tr = [](const char* text) { return QCoreApplication::translate("CaptureControl", text); };
    dirLabel->setText(tr("the current directory"));
    prevFile->setText(tr("<none>"));
    widthEdit->setText(tr("3"));
    heightEdit->setText(tr("1"));
    // Needs all the captioned widgets and both combo box entries to exist, hence its place near
    // the end.
    retranslateUi(dialog);
    unitsBox->setCurrentIndex(0);
}

// Sets captions only and leaves entries, check marks and the selected unit alone, so it may be
// repeated at any time after setupUi.
void Ui_CaptureControl::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("CaptureControl", text); };
    dialog->setWindowTitle(tr("Capture LCD display to .PDF file"));
    label_5->setText(tr("Directory:"));
    browseButton->setText(tr("..."));
    label->setText(tr("File name"));
    incrementBox->setText(tr("Replace # with increment value"));
    label_2->setText(tr("Previous file:"));
    sizeBox->setText(tr("Image width:"));
    label_4->setText(tr("height:"));
    // Renaming an item in place keeps the current selection, which clearing and refilling the list
    // would lose.
    unitsBox->setItemText(0, tr("inches"));
    unitsBox->setItemText(1, tr("cm"));
    borderCheck->setText(tr("Border:"));
    label_3->setText(tr("pixels"));
    cursorBox->setText(tr("Show Cursor"));
    captureButton->setText(tr("Capture"));
}
