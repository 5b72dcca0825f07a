/*
 * Checks when a fetched news page replaces the cached file and when the cache must stay as it was.
 * Each test routes a response on a local HTTPS server, runs an updater against a cache file in a
 * temporary folder, and compares the reported value and the file's bytes. A report of 1 means the
 * page was stored, 0 that nothing changed.
 */
#include "common/NewsUpdater.h"
#include "common/SecureTransport.h"

#include "HelpTestSupport.h"
#include "TestEnvironment.h"
#include "TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using vell::test::TempFolder;
using vell::test::TestHttpsServer;
using vell::test::testPki;
using vell::test::waitFor;

const QString newsPagePath = "/projects/Vell/docs/summary.html";

class NewsUpdaterTest : public ::testing::Test {
protected:
    NewsUpdaterTest()
        : cacheFile(QString::fromStdString(folder.path()) + "/summary.html")
    {
    }

    // One fetch, as at a start of the simulator: what it reported.
    int fetch(const QString& address = QString())
    {
        NewsUpdater updater(address.isEmpty() ? server.origin() + newsPagePath : address, cacheFile, nullptr,
                            SecureTransport(testPki().caFile));
        // Removes the pause before the report, which would otherwise slow every fetch.
        updater.setShowDelay(0);
        // Stays at -1 if finished is never emitted, which neither expected value, 0 or 1, would
        // match.
        int reported = -1;
        QObject::connect(&updater, &NewsUpdater::finished, [&](int changed) { reported = changed; });
        updater.start();
        EXPECT_TRUE(waitFor([&] { return updater.isFinished(); }));
        return reported;
    }

    void cache(const QByteArray& page)
    {
        QFile file(cacheFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page);
    }

    QByteArray cached() const
    {
        // The marker tells an absent file from an empty one.
        QFile file(cacheFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Declared before cacheFile, whose initialiser uses its path.
    TempFolder folder;
    QString cacheFile;
    TestHttpsServer server;
};

TEST_F(NewsUpdaterTest, ANewPageIsStoredAndTheSameOneIsNot)
{
    const QByteArray page = "<html><body><h1>Vell news</h1><p>Version 2012.5.</p></body></html>";
    server.route(newsPagePath, page);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(cached(), page);
    EXPECT_EQ(fetch(), 0);
    EXPECT_EQ(cached(), page);
    EXPECT_EQ(server.requests(newsPagePath), 2);
}

// Both pages are 29 bytes long and differ only in the month, so comparing sizes alone would miss
// the change.
TEST_F(NewsUpdaterTest, APageOfTheCachedSizeButOtherContentReplacesIt)
{
    cache("<html>Vell news of May</html>");
    const QByteArray page = "<html>Vell news of Jun</html>";
    server.route(newsPagePath, page);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(cached(), page);
}

TEST_F(NewsUpdaterTest, APageThatCannotBeTrustedOrUsedLeavesTheCacheAlone)
{
    const QByteArray old = "<html>Vell news, cached</html>";
    cache(old);

    server.route(newsPagePath, "<html>Maintenance</html>");
    EXPECT_EQ(fetch(), 0) << "a page without the word";

    TestHttpsServer::Response huge;
    // Four bytes over the cap, with the required word at the front, so only the size can be the
    // reason for refusal.
    huge.body = "Vell" + QByteArray(NewsUpdater::maxPageBytes, 'x');
    server.route(newsPagePath, huge);
    EXPECT_EQ(fetch(), 0) << "a page over the size cap";

    // An acceptable page from here on, so the http and certificate cases can fail only because of
    // the connection.
    server.route(newsPagePath, "<html>Vell news, new</html>");
    EXPECT_EQ(fetch(server.origin() + "/missing.html"), 0) << "a failed request";
    EXPECT_EQ(fetch(QString("http://127.0.0.1:%1").arg(server.serverPort()) + newsPagePath), 0) << "not https";
    server.useRogueCertificate(true);
    EXPECT_EQ(fetch(), 0) << "an untrusted certificate";

    EXPECT_EQ(cached(), old);
}

TEST_F(NewsUpdaterTest, StoppingEndsTheFetchAtOnce)
{
    TestHttpsServer::Response stalled;
    stalled.body = "<html>Vell</html>";
    // Only the first 4 bytes go out before the stall, so the transfer does not complete by itself.
    stalled.sendBytes = 4;
    stalled.stall = true;
    server.route(newsPagePath, stalled);
    NewsUpdater updater(server.origin() + newsPagePath, cacheFile, nullptr, SecureTransport(testPki().caFile));
    updater.start();
    // Stops only once the request has reached the server, so a running fetch is interrupted.
    ASSERT_TRUE(waitFor([&] { return server.requests(newsPagePath) == 1; }));
    updater.stop();
    EXPECT_TRUE(waitFor([&] { return updater.isFinished(); }, 2000));
    // The partial page must not reach the cache.
    EXPECT_EQ(cached(), "<missing>");
}

}  // namespace
