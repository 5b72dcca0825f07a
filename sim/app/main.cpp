#include <QApplication>
#include <QLocale>

#include <clocale>

#include "MainWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The pictures of the panel and of the window live in their libraries.
    Q_INIT_RESOURCE(buttons);
    Q_INIT_RESOURCE(actionimages);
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
