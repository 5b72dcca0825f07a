#pragma once

#include <QMainWindow>

// The simulator's main window. It will hold the front panel, the menus and
// the power switch; for now it is the empty frame the application opens.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
