#include <QApplication>
#include <QLocale>

#include <clocale>

#include "MainWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("simVell"));
    // Every number the instrument prints or reads uses a decimal point.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());

    MainWindow window;
    window.show();
    return app.exec();
}
