/*
 * Edits three colours in swatches that hold their own copies, apart from the LCD's. setColors
 * fills them, a click on a swatch changes one, and the Apply button hands all three to the LCD in
 * one call.
 */
#include "LCDColorPicker.h"

#include "LCDVell.h"
#include "ui_LCDColorPickerForm.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPalette>

ColorEditWidget::ColorEditWidget(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void ColorEditWidget::setColor(QColor newColor)
{
    color = newColor;
    // The palette supplies the background that auto-fill paints, so the swatch needs no paint
    // code.
    setPalette(QPalette(color));
    update();
}

void ColorEditWidget::mouseReleaseEvent(QMouseEvent*)
{
    const QColor chosen = QColorDialog::getColor(color, nullptr);
    // A cancelled chooser returns an invalid colour, and the swatch then keeps its old one.
    if (chosen.isValid())
        setColor(chosen);
}

LCDColorPicker::LCDColorPicker(LCDVell* lcdWidget)
    : QDialog(lcdWidget)
    , ui(new Ui_LCDColorPicker)
    , lcd(lcdWidget)
{
    ui->setupUi(this);
    ui->sample1->setAutoFillBackground(true);
    ui->sample2->setAutoFillBackground(true);
    ui->sample3->setAutoFillBackground(true);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &LCDColorPicker::clicked);
}

LCDColorPicker::~LCDColorPicker()
{
    delete ui;
}

QDialogButtonBox* LCDColorPicker::buttons() const
{
    return ui->buttonBox;
}

QColor LCDColorPicker::sampleColor(int index) const
{
    switch (index) {
    case 0: return ui->sample1->getColor();
    case 1: return ui->sample2->getColor();
    case 2: return ui->sample3->getColor();
    // An index outside 0 to 2 gives an invalid QColor.
    default: return {};
    }
}

void LCDColorPicker::setColors(QColor text, QColor background, QColor highlight)
{
    ui->sample1->setColor(text);
    ui->sample2->setColor(background);
    ui->sample3->setColor(highlight);
}

// Works by button role, so the form's captions do not matter. Apply leaves the dialog open.
void LCDColorPicker::clicked(QAbstractButton* button)
{
    switch (ui->buttonBox->buttonRole(button)) {
    case QDialogButtonBox::ApplyRole:
        lcd->setColorsFromDialog(ui->sample1->getColor(), ui->sample2->getColor(),
                                 ui->sample3->getColor());
        break;
    case QDialogButtonBox::ResetRole:
        // Resets the swatches only; the LCD keeps its colours until Apply. The values equal those
        // in DefaultColors.
        setColors(QColor(0, 0, 255), QColor(224, 224, 224), QColor(255, 0, 0));
        break;
    default:
        close();
        break;
    }
}

void LCDColorPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
