#pragma once

#include "LCDVell.h"
#include "QELButton.h"

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The front panel's form: the cursor block, escape, keyboard and labels keys
// on the left; the framed LCD with the soft keys under it in the middle; the
// beeper icon and the enter key on the right.
class Ui_Console {
public:
    QGridLayout* gridLayout_2 = nullptr;
    QVBoxLayout* leftSideLayout = nullptr;
    QGridLayout* cursorGridLayout = nullptr;
    PGButton* homeKey = nullptr;
    QELButton* upArrowKey = nullptr;
    PGButton* pgupKey = nullptr;
    QELButton* leftArrowKey = nullptr;
    QELButton* rightArrowKey = nullptr;
    PGButton* endKey = nullptr;
    QELButton* dnArrowKey = nullptr;
    PGButton* pgdnKey = nullptr;
    GENButton* escapeKey = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    PGButton* kbdBtn = nullptr;
    PGButton* labelsKey = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    LCDVell* lcd = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    FCTButton* f1Key = nullptr;
    FCTButton* f2Key = nullptr;
    FCTButton* f3Key = nullptr;
    FCTButton* f4Key = nullptr;
    FCTButton* f5Key = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* beepLabel = nullptr;
    GENButton* enterKey = nullptr;

    void setupUi(QWidget* console);
    void retranslateUi(QWidget* console);
};
