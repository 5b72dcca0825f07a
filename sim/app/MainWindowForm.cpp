/*
 * Builds the main window's widgets in code: setupUi creates the front panel, menu bar and status
 * bar as children of the window, which deletes them, and ends with retranslateUi for the
 * translated title.
 */
#include "MainWindowForm.h"

#include "lcd/Console.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>

void Ui_MainWindow::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName("MainWindow");
    window->resize(587, 326);
    QFont font = window->font();
    font.setFamily(QStringLiteral("Courier"));
    window->setFont(font);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName("centralWidget");
    gridLayout = new QGridLayout(centralWidget);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    console = new Console(centralWidget);
    console->setObjectName("console");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // A newly made policy has no height-for-width flag, so the flag is taken over from the
    // console's present policy before that one is replaced.
    policy.setHeightForWidth(console->sizePolicy().hasHeightForWidth());
    console->setSizePolicy(policy);
    gridLayout->addWidget(console, 0, 0, 1, 1);
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName("menuBar");
    menuBar->setGeometry(QRect(0, 0, 587, 22));
    window->setMenuBar(menuBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName("statusBar");
    window->setStatusBar(statusBar);

    retranslateUi(window);
    // Connects slots of the window named on_name_signal to children with that object name, so
    // every name has to be set before this call.
    QMetaObject::connectSlotsByName(window);
}

void Ui_MainWindow::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(QCoreApplication::translate("MainWindow", "VellSim"));
}
