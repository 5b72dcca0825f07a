#include "HelpGroup.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>

HelpGroup::HelpGroup(QMainWindow* window, QObject* parent)
    : QObject(parent)
    , mainWindow(window)
{
}

void HelpGroup::buildHelpMenu(QMenu* menu)
{
    menu->addAction(tr("About Qt"), qApp, &QApplication::aboutQt);
}

void HelpGroup::queryNews()
{
    // Gives up silently when the cache folder cannot be made.
    QDir().mkpath(newsCacheFolder());
}

QString HelpGroup::getLocalResource(const QString& name)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../../" + name);
}

QString HelpGroup::newsCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/com.nuvaro.Vell";
}
