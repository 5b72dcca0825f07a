#include <QApplication>
#include <QLocale>

#include <clocale>

#include "MainWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The front panel's pictures live in the panel library.
    Q_INIT_RESOURCE(buttons);
    // Every number the instrument prints or reads uses a decimal point.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());

    int status = 0;
    {
        MainWindow window;
        window.show();
        status = app.exec();
    }
    return status;
}
