#pragma once

#include <QObject>
#include <QString>

class QMainWindow;
class QMenu;

// The Help menu group of the main window: the help menu's entries, the
// background news fetch and the location of files beside the application.
//
// The main window relies on this interface only. The update check, the
// manuals, the maker's web site entry and the news download are added by the
// update, news and help service; until then the menu offers "About Qt" and
// queryNews only prepares the news cache folder.
class HelpGroup : public QObject {
    Q_OBJECT
public:
    HelpGroup(QMainWindow* mainWindow, QObject* parent);

    // Appends the group's entries to the menu, after the window's "About".
    void buildHelpMenu(QMenu* menu);
    // Starts the background news fetch; returns at once.
    void queryNews();
    // The cleaned path of the executable's folder with "/../../../" and the
    // name appended (the folder that holds an application bundle).
    static QString getLocalResource(const QString& name);
    // The folder the news page is cached in.
    static QString newsCacheFolder();

private:
    QMainWindow* mainWindow;
};
