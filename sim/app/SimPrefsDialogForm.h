#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

// The preferences dialog's form: the file-system group (a standard folder
// from a list, or any other folder), the network and exchange group, the
// edition check box and OK/Cancel.
class Ui_SimPrefsDialog {
public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* fsBox = nullptr;
    QVBoxLayout* fsLayout = nullptr;
    QHBoxLayout* stdRow = nullptr;
    QRadioButton* stdFSBtn = nullptr;
    QComboBox* fsCombo = nullptr;
    QHBoxLayout* locRow = nullptr;
    QLabel* stdLocLabel = nullptr;
    QHBoxLayout* altRow = nullptr;
    QRadioButton* altFSBtn = nullptr;
    QLineEdit* folderEdit = nullptr;
    QToolButton* browseForFSBtn = nullptr;
    QLabel* disclaimerLabel = nullptr;
    QGroupBox* exchangeBox = nullptr;
    QVBoxLayout* exchangeLayout = nullptr;
    QCheckBox* otherHostsCheckBox = nullptr;
    QCheckBox* refuseAutostartCheckBox = nullptr;
    QCheckBox* runReceivedCheckBox = nullptr;
    QCheckBox* outgoingCheckBox = nullptr;
    QCheckBox* qxCheckBox = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
