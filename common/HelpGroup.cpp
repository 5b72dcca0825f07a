#include "HelpGroup.h"

#include "NewsUpdater.h"
#include "UpdateWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>

namespace {

// How long closing the main window waits for the news fetch to end.
constexpr int newsStopWaitMs = 5000;

}  // namespace

HelpGroup::HelpGroup(QMainWindow* window, QObject* parent)
    : QObject(parent)
    , mainWindow(window)
    , addresses(HelpSettings::load())
    , transport(addresses.caCertificates)
{
    cacheFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/com.nuvaro.Vell";
}

HelpGroup::~HelpGroup()
{
    if (!updater)
        return;
    updater->stop();
    if (updater->wait(QDeadlineTimer(newsStopWaitMs)))
        delete updater;
    // A fetch that does not end in time is left to the end of the process:
    // a running thread object cannot be destroyed.
}

void HelpGroup::buildHelpMenu(QMenu* menu)
{
    menu->addAction(tr("About Qt"), this, &HelpGroup::doAboutQt);
    menu->addAction(tr("User Guide for %1").arg(QCoreApplication::applicationName()), this,
                    &HelpGroup::showUserGuide);
    menu->addAction(tr("Vell Manual, ver 6.2"), this, &HelpGroup::showVellManual);
    menu->addAction(tr("Visit nuvaro.com"), this, &HelpGroup::gotonuvaro);
    menu->addAction(tr("Check for Software updates"), this, &HelpGroup::checkForUpdates);
    menu->addAction(tr("Latest Vell news"), this, &HelpGroup::checkForNews);
}

void HelpGroup::setTagAndVer(const QString& newTag, const QString& newVersion)
{
    tag = newTag;
    version = newVersion;
}

void HelpGroup::queryNews()
{
#ifdef Q_OS_MACOS
    setTagAndVer(QStringLiteral("apps_mac64"), QStringLiteral("2012.4"));
#else
    setTagAndVer(QStringLiteral("apps_linux64"), QStringLiteral("2012.4"));
#endif

    // Gives up silently when the cache folder cannot be made.
    QDir folder(cacheFolder);
    if (!folder.exists() && !QDir().mkpath(cacheFolder))
        return;
    newsPath = folder.absolutePath() + "/summary.html";
    if (updater || addresses.newsSource.isEmpty())
        return;

    updater = new NewsUpdater(addresses.newsSource, newsPath, nullptr, transport);
    connect(updater, &NewsUpdater::finished, this, &HelpGroup::testnews, Qt::QueuedConnection);
    updater->start();
}

QString HelpGroup::getLocalResource(const QString& name)
{
#ifdef Q_OS_MACOS
    // The executable lies three folders deep inside the application bundle.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../../" + name);
#else
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" + name);
#endif
}

void HelpGroup::doAboutQt()
{
    QApplication::aboutQt();
}

void HelpGroup::gotonuvaro()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(makerSite)));
}

void HelpGroup::showUserGuide()
{
    const QString name = QStringLiteral("%1_UserGuide.pdf").arg(QCoreApplication::applicationName());
    // A missing manual or viewer is the desktop's to report.
    QDesktopServices::openUrl(QUrl::fromLocalFile(getLocalResource(name)));
}

void HelpGroup::showVellManual()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(getLocalResource(QStringLiteral("Using_the_VellQx-v6.2.pdf"))));
}

void HelpGroup::checkForUpdates()
{
    UpdateWindow dialog(addresses.downloadSource, tag, version, mainWindow, transport);
    dialog.quit = false;
    dialog.exec();
    if (dialog.quit && mainWindow)
        mainWindow->close();
}

void HelpGroup::testnews(int changed)
{
    if (changed)
        checkForNews();
}

void HelpGroup::checkForNews()
{
    if (!newsBrowser) {
        newsBrowser = new QTextBrowser(mainWindow);
        newsBrowser->setWindowFlags(Qt::Window);
        newsBrowser->setWindowTitle(tr("Latest Vell News from Nuvaro"));
        // Links leave for the desktop's browser; the window never follows one.
        newsBrowser->setOpenLinks(false);
        connect(newsBrowser, &QTextBrowser::anchorClicked, this, &HelpGroup::checkNewsAnchors);
    }
    QByteArray page;
    QFile cached(newsPath);
    if (!newsPath.isEmpty() && cached.open(QIODevice::ReadOnly))
        page = cached.read(NewsUpdater::maxPageBytes);
    newsBrowser->setHtml(QString::fromLatin1(page));
    newsBrowser->resize(500, 300);
    newsBrowser->show();
}

void HelpGroup::checkNewsAnchors(const QUrl& link)
{
    // Relative links are taken from the page's own address; only web links
    // are handed on.
    const QUrl target = QUrl(addresses.newsSource).resolved(link);
    const QString scheme = target.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    newsBrowser->hide();
    QDesktopServices::openUrl(target);
}
