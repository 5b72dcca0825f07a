/*
 * Creates and lays out the preferences dialog's widgets and sets their texts. setupUi builds three
 * grid rows, the file system box, the exchange box, and the edition check box beside the buttons,
 * then calls retranslateUi. That second method touches only texts, so it can be run again after a
 * language change without disturbing the choices made. The folder list, its location label and the
 * path field get no text here; the dialog fills them.
 */
#include "SimPrefsDialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent passed in owns the widget and deletes it, so the returned pointer must not be deleted
// separately.
template <class Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// The row is made without a parent because addLayout places it under the column, which then owns
// it.
QHBoxLayout* row(QVBoxLayout* column, const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(name);
    column->addLayout(layout);
    return layout;
}

}  // namespace

void Ui_SimPrefsDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("SimPrefsDialog");
    dialog->resize(434, 340);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName("gridLayout");

    fsBox = make<QGroupBox>(dialog, "fsBox");
    fsLayout = new QVBoxLayout(fsBox);
    fsLayout->setObjectName("fsLayout");

    stdRow = row(fsLayout, "stdRow");
    stdFSBtn = make<QRadioButton>(fsBox, "stdFSBtn");
    // Set before the dialog calls setFS, so "Standard" is the selection until a folder is given.
    stdFSBtn->setChecked(true);
    fsCombo = make<QComboBox>(fsBox, "fsCombo");
    fsCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stdRow->addWidget(stdFSBtn);
    stdRow->addWidget(fsCombo);

    locRow = row(fsLayout, "locRow");
    stdLocLabel = make<QLabel>(fsBox, "stdLocLabel");
    // The label shows a folder path; by default a QLabel guesses the format and could take some
    // texts for markup.
    stdLocLabel->setTextFormat(Qt::PlainText);
    // The expanding spacer takes up the free width and pushes the label to the right edge.
    locRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    locRow->addWidget(stdLocLabel);

    altRow = row(fsLayout, "altRow");
    altFSBtn = make<QRadioButton>(fsBox, "altFSBtn");
    folderEdit = make<QLineEdit>(fsBox, "folderEdit");
    browseForFSBtn = make<QToolButton>(fsBox, "browseForFSBtn");
    altRow->addWidget(altFSBtn);
    altRow->addWidget(folderEdit);
    altRow->addWidget(browseForFSBtn);

    disclaimerLabel = make<QLabel>(fsBox, "disclaimerLabel");
    disclaimerLabel->setWordWrap(true);
    fsLayout->addWidget(disclaimerLabel);
    gridLayout->addWidget(fsBox, 0, 0, 1, 2);

    exchangeBox = make<QGroupBox>(dialog, "exchangeBox");
    exchangeLayout = new QVBoxLayout(exchangeBox);
    exchangeLayout->setObjectName("exchangeLayout");
    otherHostsCheckBox = make<QCheckBox>(exchangeBox, "otherHostsCheckBox");
    refuseAutostartCheckBox = make<QCheckBox>(exchangeBox, "refuseAutostartCheckBox");
    runReceivedCheckBox = make<QCheckBox>(exchangeBox, "runReceivedCheckBox");
    // Starts checked, as runReceivedPrograms does in the dialog's Exchange defaults; the other
    // three boxes start clear, also matching them.
    runReceivedCheckBox->setChecked(true);
    outgoingCheckBox = make<QCheckBox>(exchangeBox, "outgoingCheckBox");
    for (QCheckBox* box : {otherHostsCheckBox, refuseAutostartCheckBox, runReceivedCheckBox, outgoingCheckBox})
        exchangeLayout->addWidget(box);
    gridLayout->addWidget(exchangeBox, 1, 0, 1, 2);

    qxCheckBox = make<QCheckBox>(dialog, "qxCheckBox");
    qxCheckBox->setChecked(true);
    // The check box and the buttons share row 2, one column each, which is why the two group boxes
    // above span both columns.
    gridLayout->addWidget(qxCheckBox, 2, 0);

    buttonBox = make<QDialogButtonBox>(dialog, "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    gridLayout->addWidget(buttonBox, 2, 1);

    // Has to come after all widgets are made, because it uses their pointers without checking
    // them.
    retranslateUi(dialog);
    // OK and Cancel only close the dialog with the matching result; reading and storing the
    // choices is left to the caller.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

void Ui_SimPrefsDialog::retranslateUi(QDialog* dialog)
{
    // The context name must stay the same as in the translation files, or the lookup returns the
    // source text.
    const auto tr = [](const char* text) { return QCoreApplication::translate("SimPrefsDialog", text); };
    dialog->setWindowTitle(tr("VellSim Preferences"));
    fsBox->setTitle(tr("QEL File System"));
    stdFSBtn->setText(tr("Standard"));
    altFSBtn->setText(tr("Other"));
    browseForFSBtn->setText(tr("..."));
    disclaimerLabel->setText(tr("Changes take effect at next simulated power cycle"));
    exchangeBox->setTitle(tr("Network and PC Exchange"));
    otherHostsCheckBox->setText(tr("Other computers may connect to the exchange"));
    // A check here means refusal, the same sense as refuseAutostartUploads, so the dialog copies
    // the state without inverting it.
    refuseAutostartCheckBox->setText(tr("Refuse start-up programs sent by a PC"));
    runReceivedCheckBox->setText(tr("Run programs received over the serial exchange"));
    outgoingCheckBox->setText(tr("Programs may connect to other computers"));
    qxCheckBox->setText(tr("Simulate an VellQx"));
}
