#pragma once

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QVBoxLayout;
class QWidget;

// The RS-232 window's form: the port choice and its status on top; below,
// split, the text to deliver to the instrument and the log of what it sends.
class Ui_CommWidget {
public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* configBox = nullptr;
    QVBoxLayout* configLayout = nullptr;
    QHBoxLayout* realPortRow = nullptr;
    QRadioButton* realPortBtn = nullptr;
    QComboBox* serialPortBox = nullptr;
    QLabel* portStatusLabel = nullptr;
    QRadioButton* simPortBtn = nullptr;
    QSplitter* splitter = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QVBoxLayout* inputLayout = nullptr;
    QHBoxLayout* sendRow = nullptr;
    QComboBox* sendModeBox = nullptr;
    QPushButton* sendButton = nullptr;
    QLabel* label = nullptr;
    QComboBox* eolBox = nullptr;
    QPlainTextEdit* inputEdit = nullptr;
    QGroupBox* outGroupBox = nullptr;
    QVBoxLayout* outLayout = nullptr;
    QPlainTextEdit* outputEdit = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
