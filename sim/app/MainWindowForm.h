#pragma once

class Console;
class QGridLayout;
class QMainWindow;
class QMenuBar;
class QStatusBar;
class QWidget;

// The main window's form: the front panel as the central widget's only
// content, a menu bar and a status bar.
class Ui_MainWindow {
public:
    QWidget* centralWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    Console* console = nullptr;
    QMenuBar* menuBar = nullptr;
    QStatusBar* statusBar = nullptr;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};
