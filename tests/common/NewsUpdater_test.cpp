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

const QString pagePath = "/projects/Vell/docs/summary.html";

class NewsUpdaterTest : public ::testing::Test {
protected:
    NewsUpdaterTest()
        : cacheFile(QString::fromStdString(folder.path()) + "/summary.html")
    {
    }

    // One fetch, as at a start of the simulator: what it reported.
    int fetch(const QString& address = QString())
    {
        NewsUpdater updater(address.isEmpty() ? server.origin() + pagePath : address, cacheFile, nullptr,
                            SecureTransport(testPki().caFile));
        updater.setShowDelay(0);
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
        QFile file(cacheFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempFolder folder;
    QString cacheFile;
    TestHttpsServer server;
};

TEST_F(NewsUpdaterTest, ANewPageIsStoredAndTheSameOneIsNot)
{
    const QByteArray page = "<html><body><h1>Vell news</h1><p>Version 2012.5.</p></body></html>";
    server.route(pagePath, page);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(cached(), page);
    EXPECT_EQ(fetch(), 0);
    EXPECT_EQ(cached(), page);
    EXPECT_EQ(server.requests(pagePath), 2);
}

TEST_F(NewsUpdaterTest, APageOfTheCachedSizeButOtherContentReplacesIt)
{
    cache("<html>Vell news of May</html>");
    const QByteArray page = "<html>Vell news of Jun</html>";
    server.route(pagePath, page);
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(cached(), page);
}

TEST_F(NewsUpdaterTest, APageThatCannotBeTrustedOrUsedLeavesTheCacheAlone)
{
    const QByteArray old = "<html>Vell news, cached</html>";
    cache(old);

    server.route(pagePath, "<html>Maintenance</html>");
    EXPECT_EQ(fetch(), 0) << "a page without the word";

    TestHttpsServer::Response huge;
    huge.body = "Vell" + QByteArray(NewsUpdater::maxPageBytes, 'x');
    server.route(pagePath, huge);
    EXPECT_EQ(fetch(), 0) << "a page over the size cap";

    server.route(pagePath, "<html>Vell news, new</html>");
    EXPECT_EQ(fetch(server.origin() + "/missing.html"), 0) << "a failed request";
    EXPECT_EQ(fetch(QString("http://127.0.0.1:%1").arg(server.serverPort()) + pagePath), 0) << "not https";
    server.useRogueCertificate(true);
    EXPECT_EQ(fetch(), 0) << "an untrusted certificate";

    EXPECT_EQ(cached(), old);
}

TEST_F(NewsUpdaterTest, StoppingEndsTheFetchAtOnce)
{
    TestHttpsServer::Response stalled;
    stalled.body = "<html>Vell</html>";
    stalled.sendBytes = 4;
    stalled.stall = true;
    server.route(pagePath, stalled);
    NewsUpdater updater(server.origin() + pagePath, cacheFile, nullptr, SecureTransport(testPki().caFile));
    updater.start();
    ASSERT_TRUE(waitFor([&] { return server.requests(pagePath) == 1; }));
    updater.stop();
    EXPECT_TRUE(waitFor([&] { return updater.isFinished(); }, 2000));
    EXPECT_EQ(cached(), "<missing>");
}

}  // namespace
