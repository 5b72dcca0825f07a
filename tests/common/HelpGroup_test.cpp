/*
 * Drives the help menu, the update check and the news window against a local HTTPS server, while
 * URLs meant for the desktop are recorded instead of opened. The fixture resets the settings, the
 * cache folder and the recorder before each test. A test then puts its server answers, cached page
 * or changed settings in place, builds a HelpGroup and triggers menu entries or starts the news
 * fetch with queryNews. Results arrive through the event loop, so checks on fetched news wait for
 * the updater or its window first.
 */
#include "common/HelpGroup.h"
#include "common/HelpSettings.h"
#include "common/NewsUpdater.h"
#include "common/UpdateWindow.h"

#include "HelpTestSupport.h"
#include "TestHttpsServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using vell::test::OpenedUrls;
using vell::test::TestHttpsServer;
using vell::test::testPki;
using vell::test::waitFor;
using vell::test::WhenModal;

const QString pagePath = "/projects/Vell/docs/summary.html";
const QString listPath = "/projects/Vell/files.txt";

class HelpGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings settings("Nuvaro", "simVell");
        // Drops what an earlier test stored, such as a news source that nobody answers.
        settings.clear();
        settings.setValue(settings_help_downloadSource, server.origin() + "/projects/Vell/");
        settings.setValue(settings_help_newsSource, server.origin() + pagePath);
        settings.setValue(settings_help_caCertificates, testPki().caFile);
        settings.sync();
        // A page left by another test would make the same page from the server count as unchanged,
        // and no news window would open.
        QDir(cacheFolder()).removeRecursively();
        // The recorder is shared by the whole process and the tests compare its full list.
        OpenedUrls::instance().urls.clear();
        QCoreApplication::setApplicationName("VellSim");
    }

    // On Linux the generic cache location follows XDG_CACHE_HOME, which the test environment
    // points into a temporary home, so the recursive removal in SetUp stays inside that.
    static QString cacheFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/com.nuvaro.Vell";
    }

    // Matches the whole text. A missing entry is recorded with ADD_FAILURE because the ASSERT
    // macros return void and cannot be used in a function that gives a value.
    static QAction* entry(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }

    // Runs one news fetch of the group to its end, its report delivered.
    static void finishNews(HelpGroup& group)
    {
        ASSERT_NE(group.newsUpdater(), nullptr);
        ASSERT_TRUE(waitFor([&] { return group.newsUpdater()->isFinished(); }, 15000));
        // One more pass hands over events still queued when the updater ended; without it, a check
        // that no window opened could pass too early.
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the server outlives the window, and a HelpGroup
    // local to a test body is gone before both.
    TestHttpsServer server;
    QMainWindow window;
};

TEST_F(HelpGroupTest, FillsTheHelpMenuAfterTheWindowsAbout)
{
    HelpGroup group(&window, &window);
    QMenu menu;
    menu.addAction("About");
    group.buildHelpMenu(&menu);
    QStringList entries;
    // Each entry becomes text, a bar, its shortcut and then "icon" if it has one, so "About|"
    // means neither shortcut nor icon.
    for (QAction* action : menu.actions())
        entries << action->text() + "|" + action->shortcut().toString() + (action->icon().isNull() ? "" : "icon");
    EXPECT_EQ(entries, (QStringList{"About|", "About Qt|", "User Guide for VellSim|", "Vell Manual, ver 6.2|",
                                    "Visit nuvaro.com|", "Check for Software updates|", "Latest Vell news|"}));
}

TEST_F(HelpGroupTest, OpensTheManualsBesideTheApplicationAndTheMakersSite)
{
    HelpGroup group(&window, &window);
    QMenu menu;
    group.buildHelpMenu(&menu);
    entry(menu, "User Guide for VellSim")->trigger();
    entry(menu, "Vell Manual, ver 6.2")->trigger();
    entry(menu, "Visit nuvaro.com")->trigger();

    const QString beside = QCoreApplication::applicationDirPath();
    // An empty name gives the application's folder itself, without a trailing slash.
    EXPECT_EQ(HelpGroup::getLocalResource(""), QDir::cleanPath(beside));
    EXPECT_FALSE(HelpGroup::getLocalResource("").endsWith('/'));
    // Missing PDF files are the desktop's to report: nothing fails here.
    EXPECT_EQ(OpenedUrls::instance().urls,
              (QList<QUrl>{QUrl::fromLocalFile(beside + "/VellSim_UserGuide.pdf"),
                           QUrl::fromLocalFile(beside + "/Using_the_VellQx-v6.2.pdf"), QUrl("https://www.nuvaro.com/")}));
}

// Goes further than the URL comparison: both manuals must exist as non-empty files in the build's
// binary folder.
TEST_F(HelpGroupTest, TheManualsItOpensAreTheOnesTheBuildMadeBesideTheApplication)
{
    HelpGroup group(&window, &window);
    QMenu menu;
    group.buildHelpMenu(&menu);
    entry(menu, "User Guide for VellSim")->trigger();
    entry(menu, "Vell Manual, ver 6.2")->trigger();

    const QList<QUrl> opened = OpenedUrls::instance().urls;
    ASSERT_EQ(opened.size(), 2);
    for (const QUrl& url : opened) {
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        const QFileInfo file(url.toLocalFile());
        EXPECT_TRUE(file.isFile() && file.size() > 0) << file.filePath().toStdString();
        // absolutePath is the folder of the file, without the file name.
        EXPECT_EQ(file.absolutePath(), QDir(VELL_BIN_DIR).absolutePath());
    }
}

TEST_F(HelpGroupTest, EachUpdateCheckFetchesTheListAnew)
{
    // The list carries the same version that ownVersion reports, 2012.4, so the dialog has to say
    // up to date.
    server.route(listPath, "apps_linux64\t2012.4\tx\tVell.tar.gz\n");
    HelpGroup group(&window, &window);
    group.queryNews();
    EXPECT_EQ(group.updateTag(), "apps_linux64");
    EXPECT_EQ(group.ownVersion(), "2012.4");
    QMenu menu;
    group.buildHelpMenu(&menu);
    // Shown so that the visibility check after each round can tell a window that stayed from one
    // that was closed.
    window.show();

    for (int check = 1; check <= 2; ++check) {
        QString shown;
        // Set up before the trigger, because the dialog is modal and has to be read and dismissed
        // from inside its own event loop.
        WhenModal done(
            [](QWidget* modal) {
                auto* dialog = qobject_cast<UpdateWindow*>(modal);
                // The dialog first shows a "checking..." text; matching waits until the result has
                // replaced it.
                return dialog && !dialog->versionText().contains("checking...");
            },
            [&](QWidget* modal) {
                auto* dialog = static_cast<UpdateWindow*>(modal);
                // Copied before Done is clicked, since the dialog may not outlive the click.
                shown = dialog->versionText();
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == "Done")
                        button->click();
                }
            });
        entry(menu, "Check for Software updates")->trigger();
        EXPECT_TRUE(done.seen());
        EXPECT_TRUE(shown.contains("Your Vell Apps are up to date"));
        // The count grows with each round, 1 and then 2; a list kept from the first check would
        // leave it at 1.
        EXPECT_EQ(server.requests(listPath), check);
        EXPECT_TRUE(window.isVisible()) << "no update was started, so the window stays";
    }
    // The fetch begun by queryNews is run to its end before the group is destroyed.
    finishNews(group);
}

TEST_F(HelpGroupTest, ANewPageOpensTheNewsWindowAboutFourSecondsAfterItsDownload)
{
    const QByteArray page = "<html><body><h1>Vell news</h1><p><a href=\"https://example.org/x\">More</a></p></body></html>";
    server.route(pagePath, page);
    {
        HelpGroup group(&window, &window);
        group.queryNews();
        EXPECT_TRUE(QDir(cacheFolder()).exists());
        EXPECT_EQ(group.newsFile(), cacheFolder() + "/summary.html");
        ASSERT_TRUE(waitFor([&] { return server.requests(pagePath) == 1; }));
        ASSERT_TRUE(waitFor([&] { return group.newsWindow() && group.newsWindow()->isVisible(); }, 15000));
        // The pause runs from when the page was stored, after the server sent it.
        EXPECT_GE(server.sinceAnswered(pagePath), 3900);

        QTextBrowser* news = group.newsWindow();
        EXPECT_EQ(news->windowTitle(), "Latest Vell News from Nuvaro");
        EXPECT_EQ(news->size(), QSize(500, 300));
        // It has the main window as parent and is still a separate top-level window.
        EXPECT_TRUE(news->isWindow());
        EXPECT_EQ(news->parent(), &window);
        EXPECT_TRUE(news->toPlainText().contains("Vell news"));
        QFile cached(group.newsFile());
        ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
        EXPECT_EQ(cached.readAll(), page);
        // The main window owns it and lives until the test ends, so it is deleted here and not
        // left open beside the second group.
        delete news;
    }

    // The next start finds the same page: nothing is stored or shown.
    HelpGroup group(&window, &window);
    group.queryNews();
    finishNews(group);
    // The second request shows that the page was fetched again and found unchanged, not that the
    // fetch was skipped.
    EXPECT_EQ(server.requests(pagePath), 2);
    EXPECT_EQ(group.newsWindow(), nullptr);
}

TEST_F(HelpGroupTest, TheMenuShowsTheCachedPageWhenTheServerIsAway)
{
    // SetUp removed the folder, and opening a file for writing does not create missing folders.
    QDir().mkpath(cacheFolder());
    QFile cached(cacheFolder() + "/summary.html");
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.write("<html><body>Vell news from an earlier run</body></html>");
    // Closing flushes the page to disk before the group reads it.
    cached.close();
    // Replaces the address from SetUp with a local port where no server is expected, before the
    // group is built.
    QSettings("Nuvaro", "simVell").setValue(settings_help_newsSource, "https://127.0.0.1:1/summary.html");

    HelpGroup group(&window, &window);
    group.queryNews();
    finishNews(group);
    EXPECT_EQ(group.newsWindow(), nullptr);

    QMenu menu;
    group.buildHelpMenu(&menu);
    entry(menu, "Latest Vell news")->trigger();
    QTextBrowser* news = group.newsWindow();
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isVisible());
    EXPECT_TRUE(news->toPlainText().contains("Vell news from an earlier run"));

    // Shown again at its own size after the user resized it.
    news->resize(800, 600);
    entry(menu, "Latest Vell news")->trigger();
    // The same window is reused, not a second one opened.
    EXPECT_EQ(group.newsWindow(), news);
    EXPECT_EQ(news->size(), QSize(500, 300));
}

TEST_F(HelpGroupTest, NewsLinksOpenInTheBrowserOnlyForTheWeb)
{
    HelpGroup group(&window, &window);
    group.queryNews();
    // No page is routed and the cache is empty, yet the menu entry must still give a window.
    finishNews(group);
    QMenu menu;
    group.buildHelpMenu(&menu);
    entry(menu, "Latest Vell news")->trigger();
    QTextBrowser* news = group.newsWindow();
    ASSERT_NE(news, nullptr);

    struct Case {
        QString link;
        QString opened;  // empty: refused, and the window stays
    };
    const Case cases[] = {
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:news@nuvaro.com", ""},
        {"http://example.org/a", "http://example.org/a"},
        {"https://example.org/b", "https://example.org/b"},
        // A relative link is taken from the page's own address.
        {"archive.html", server.origin() + "/projects/Vell/docs/archive.html"},
    };
    for (const Case& c : cases) {
        OpenedUrls::instance().urls.clear();
        // An accepted link hides the window, so it is shown again for the next case.
        news->show();
        // Emitting the signal stands for a click, so the page need not contain these links.
        emit news->anchorClicked(QUrl(c.link));
        const QList<QUrl> expected = c.opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(c.opened)};
        EXPECT_EQ(OpenedUrls::instance().urls, expected) << c.link.toStdString();
        // Visible exactly when the link was refused. For mailto this is the telling check, as the
        // recorder only handles file, http and https.
        EXPECT_EQ(news->isVisible(), c.opened.isEmpty()) << c.link.toStdString();
    }
}

}  // namespace
