#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "MainWindow.h"

namespace {

// vellsim --help (or -h) prints this and ends before any window is made, so
// that it answers without a display.
bool AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

int PrintUsage()
{
    std::printf("usage: vellsim [Qt options]\n"
                "Starts the instrument simulator's window. It has no options of its own: the\n"
                "file-system folder, the edition and the exchange's choices are set in its\n"
                "Preferences. Qt's own options apply, such as -platform NAME.\n"
                "vellsim-headless runs the instrument without a window from a script of\n"
                "commands; vellsim-headless --help lists them.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForHelp(argc, argv))
        return PrintUsage();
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
