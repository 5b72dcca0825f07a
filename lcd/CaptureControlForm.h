#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The capture dialog's form: one column of rows for the folder, the file
// name and its running number, the previous file, the picture size and
// units, the border, the cursor and the Capture button.
class Ui_CaptureControl {
public:
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* dirRow = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* dirLabel = nullptr;
    QToolButton* browseButton = nullptr;
    QHBoxLayout* nameRow = nullptr;
    QLabel* label = nullptr;
    QLineEdit* nameEditg = nullptr;
    QHBoxLayout* incrementRow = nullptr;
    QCheckBox* incrementBox = nullptr;
    QSpinBox* incVal = nullptr;
    QHBoxLayout* prevRow = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* prevFile = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* sizeRow = nullptr;
    QCheckBox* sizeBox = nullptr;
    QLineEdit* widthEdit = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* heightEdit = nullptr;
    QComboBox* unitsBox = nullptr;
    QHBoxLayout* borderRow = nullptr;
    QCheckBox* borderCheck = nullptr;
    QSpinBox* borderBox = nullptr;
    QLabel* label_3 = nullptr;
    QHBoxLayout* captureRow = nullptr;
    QCheckBox* cursorBox = nullptr;
    QPushButton* captureButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
