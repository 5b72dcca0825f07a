#include "LCDColorPicker.h"

#include "LCDVell.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

ColorEditWidget::ColorEditWidget(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void ColorEditWidget::setColor(QColor newColor)
{
    color = newColor;
    setPalette(QPalette(color));
    update();
}

void ColorEditWidget::mouseReleaseEvent(QMouseEvent*)
{
    const QColor chosen = QColorDialog::getColor(color, nullptr);
    if (chosen.isValid())
        setColor(chosen);
}

void Ui_LCDColorPicker::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("LCDColorPicker");
    dialog->resize(467, 149);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName("gridLayout");

    auto swatchBox = [dialog](QGroupBox*& box, QGridLayout*& layout, ColorEditWidget*& sample,
                              const char* boxName, const char* layoutName, const char* sampleName) {
        box = new QGroupBox(dialog);
        box->setObjectName(boxName);
        layout = new QGridLayout(box);
        layout->setObjectName(layoutName);
        sample = new ColorEditWidget(box);
        sample->setObjectName(sampleName);
        layout->addWidget(sample, 0, 0);
    };
    swatchBox(groupBox0, gridLayout_2, sample1, "groupBox0", "gridLayout_2", "sample1");
    swatchBox(groupBox1, gridLayout_3, sample2, "groupBox1", "gridLayout_3", "sample2");
    swatchBox(groupBox2, gridLayout_4, sample3, "groupBox2", "gridLayout_4", "sample3");
    gridLayout->addWidget(groupBox0, 0, 0);
    gridLayout->addWidget(groupBox1, 0, 1);
    gridLayout->addWidget(groupBox2, 0, 2);

    label = new QLabel(dialog);
    label->setObjectName("label");
    gridLayout->addWidget(label, 1, 0);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Apply | QDialogButtonBox::Close
                                  | QDialogButtonBox::RestoreDefaults);
    buttonBox->setCenterButtons(false);
    gridLayout->addWidget(buttonBox, 1, 1, 1, 2);

    retranslateUi(dialog);
}

void Ui_LCDColorPicker::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("LCDColorPicker", "Dialog"));
    groupBox0->setTitle(QCoreApplication::translate("LCDColorPicker", "Text Color"));
    groupBox1->setTitle(QCoreApplication::translate("LCDColorPicker", "Background Color"));
    groupBox2->setTitle(QCoreApplication::translate("LCDColorPicker", "Highlight Color"));
    label->setText(QCoreApplication::translate("LCDColorPicker", "Click color to edit"));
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

QColor LCDColorPicker::sampleColor(int index) const
{
    switch (index) {
    case 0: return ui->sample1->getColor();
    case 1: return ui->sample2->getColor();
    case 2: return ui->sample3->getColor();
    default: return {};
    }
}

void LCDColorPicker::setColors(QColor text, QColor background, QColor highlight)
{
    ui->sample1->setColor(text);
    ui->sample2->setColor(background);
    ui->sample3->setColor(highlight);
}

void LCDColorPicker::clicked(QAbstractButton* button)
{
    switch (ui->buttonBox->buttonRole(button)) {
    case QDialogButtonBox::ApplyRole:
        lcd->setColorsFromDialog(ui->sample1->getColor(), ui->sample2->getColor(),
                                 ui->sample3->getColor());
        break;
    case QDialogButtonBox::ResetRole:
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
