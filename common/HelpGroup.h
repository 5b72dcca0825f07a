#pragma once

#include "HelpSettings.h"
#include "SecureTransport.h"

#include <QObject>
#include <QString>

class NewsUpdater;
class QMainWindow;
class QMenu;
class QTextBrowser;
class QUrl;

// The Help menu group of the main window: the Help menu's entries (About Qt,
// the two manuals, the maker's web site, the update check and the news
// page), the background news fetch, and the location of files shipped
// beside the application. GUI thread only.
class HelpGroup : public QObject {
    Q_OBJECT
public:
    // The main window's Help menu is filled and its news window parented to
    // it; the group reads its addresses from the settings here.
    HelpGroup(QMainWindow* mainWindow, QObject* parent);
    ~HelpGroup() override;

    // Appends the group's six entries to the menu, after the window's "About".
    void buildHelpMenu(QMenu* menu);
    // Fixes the update tag and version, makes sure the news cache folder
    // exists and starts the background news fetch; returns at once.
    void queryNews();
    // A file shipped beside the application (with an empty name, that
    // folder): inside an application bundle the folder that holds the
    // bundle, elsewhere the executable's own folder.
    static QString getLocalResource(const QString& name);

    void setTagAndVer(const QString& tag, const QString& version);
    QString updateTag() const { return tag; }
    QString ownVersion() const { return version; }
    QString newsCacheFolder() const { return cacheFolder; }
    QString newsFile() const { return newsPath; }
    // Created at the first showing of the news.
    QTextBrowser* newsWindow() const { return newsBrowser; }
    NewsUpdater* newsUpdater() const { return updater; }

    static constexpr char makerSite[] = "https://www.nuvaro.com/";

private slots:
    void doAboutQt();
    void gotonuvaro();
    void checkForUpdates();
    void checkForNews();
    void checkNewsAnchors(const QUrl& link);
    void testnews(int changed);
    void showVellManual();
    void showUserGuide();

private:
    QMainWindow* mainWindow;
    QTextBrowser* newsBrowser = nullptr;
    QString newsPath;
    QString tag;
    QString version;
    QString cacheFolder;
    HelpSettings addresses;
    SecureTransport transport;
    NewsUpdater* updater = nullptr;
};
