/*
 * Builds the RS-232 window's widget tree in code and keeps a pointer to each part in the form
 * object. setupUi creates parents before children and ends with retranslateUi, which writes the
 * visible texts. The pointers are null until setupUi has run, so retranslateUi can be called again
 * after it but not before. Neither method connects a signal or fills a combo box.
 */
#include "CommWidgetForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Gives a new widget its parent, which then owns and deletes it, and the object name that
// findChild and style sheets look it up by.
template <class Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

}  // namespace

void Ui_CommWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("CommWidget");
    widget->resize(635, 371);
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName("gridLayout");
    // Only the top margin stays what the style chose; the other three sides are set to 4 pixels.
    gridLayout->setContentsMargins(4, gridLayout->contentsMargins().top(), 4, 4);

    configBox = make<QGroupBox>(widget, "configBox");
    configLayout = new QVBoxLayout(configBox);
    configLayout->setObjectName("configLayout");
    realPortRow = new QHBoxLayout;
    realPortRow->setObjectName("realPortRow");
    realPortBtn = make<QRadioButton>(configBox, "realPortBtn");
    serialPortBox = make<QComboBox>(configBox, "serialPortBox");
    portStatusLabel = make<QLabel>(configBox, "portStatusLabel");
    // Left to itself a label guesses whether its text is rich text; this shows a reported status
    // literally, so a '<' in it stays a '<'.
    portStatusLabel->setTextFormat(Qt::PlainText);
    realPortRow->addWidget(realPortBtn);
    realPortRow->addWidget(serialPortBox);
    realPortRow->addWidget(portStatusLabel);
    realPortRow->addStretch();
    configLayout->addLayout(realPortRow);
    // Both radio buttons have configBox as parent, although they sit in different layouts, so Qt
    // makes them exclusive: checking one clears the other.
    simPortBtn = make<QRadioButton>(configBox, "simPortBtn");
    simPortBtn->setChecked(true);
    configLayout->addWidget(simPortBtn);
    gridLayout->addWidget(configBox, 0, 0);

    splitter = make<QSplitter>(widget, "splitter");
    splitter->setOrientation(Qt::Vertical);

    groupBox_2 = make<QGroupBox>(splitter, "groupBox_2");
    inputLayout = new QVBoxLayout(groupBox_2);
    inputLayout->setObjectName("inputLayout");
    sendRow = new QHBoxLayout;
    sendRow->setObjectName("sendRow");
    sendModeBox = make<QComboBox>(groupBox_2, "sendModeBox");
    sendButton = make<QPushButton>(groupBox_2, "sendButton");
    label = make<QLabel>(groupBox_2, "label");
    eolBox = make<QComboBox>(groupBox_2, "eolBox");
    eolBox->setEditable(true);
    sendRow->addWidget(sendModeBox);
    sendRow->addWidget(sendButton);
    sendRow->addWidget(label);
    sendRow->addWidget(eolBox);
    sendRow->addStretch();
    inputLayout->addLayout(sendRow);
    inputEdit = make<QPlainTextEdit>(groupBox_2, "inputEdit");
    inputLayout->addWidget(inputEdit);
    splitter->addWidget(groupBox_2);

    outGroupBox = make<QGroupBox>(splitter, "outGroupBox");
    // Unchecking a checkable group box also disables its children, here the log view.
    outGroupBox->setCheckable(true);
    outGroupBox->setChecked(true);
    outLayout = new QVBoxLayout(outGroupBox);
    outLayout->setObjectName("outLayout");
    outputEdit = make<QPlainTextEdit>(outGroupBox, "outputEdit");
    outLayout->addWidget(outputEdit);
    splitter->addWidget(outGroupBox);
    gridLayout->addWidget(splitter, 1, 0);

    retranslateUi(widget);
}

void Ui_CommWidget::retranslateUi(QWidget* widget)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("CommWidget", text); };
    widget->setWindowTitle(tr("Comm Status"));
    configBox->setTitle(tr("Current Configuration"));
    realPortBtn->setText(tr("Use:"));
    portStatusLabel->setText(tr("inactive"));
    simPortBtn->setText(tr("Use simulated port"));
    groupBox_2->setTitle(tr("Input"));
    sendButton->setText(tr("Send Line"));
    label->setText(tr("Eol:"));
    outGroupBox->setTitle(tr("Log RS-232 output from simulator"));
}
