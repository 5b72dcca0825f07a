/*
 * Drives the update window from its check to the finished download, against a local HTTPS server
 * and with a launcher that only records. A test sets the release list and the file on the server,
 * lets check() build a window and wait for the verdict, then clicks the download button. That
 * click returns when the download and its dialogs are over, so whatever answers a dialog has to be
 * in place before it. Afterwards the status text, the Downloads folder, the recorded launches and
 * the opened addresses show what happened.
 */
#include "common/SecureTransport.h"
#include "common/UpdateWindow.h"

#include "HelpTestSupport.h"
#include "TestHttpsServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vell::test::OpenedUrls;
using vell::test::TestHttpsServer;
using vell::test::testPki;
using vell::test::waitFor;
using vell::test::WhenModal;

// check() passes /projects/Vell/ as the base; the list is files.txt below it, and the release is
// found below it under the remote name from the list. Changing one of these means changing the
// others.
const QString releaseListPath = "/projects/Vell/files.txt";
const QString releasePath = "/projects/Vell/linux/Vell-2012.5.tar.gz";
const QString releaseName = "Vell-2012.5.tar.gz";

// 200000 bytes in a pattern that repeats every 251 bytes, zero bytes included, so that a file cut
// short or treated as text does not compare equal.
QByteArray release()
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(static_cast<char>(i * 7 % 251));
    return bytes;
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The remote name carries a folder, which belongs to the address fetched but not to the name
// stored: linux/Vell-2012.5.tar.gz is kept as Vell-2012.5.tar.gz.
QByteArray releaseLine(const QByteArray& digest)
{
    return "apps_linux64\t2012.5\tnotes\tlinux/Vell-2012.5.tar.gz\t" + digest + "\n";
}

// GoogleTest builds a new fixture for each test, so the server, its counts and the launch records
// start empty. The list of opened addresses is a shared instance and has to be cleared by hand.
class UpdateWindowTest : public ::testing::Test {
protected:
    // Deletes whatever the Downloads folder of the current home holds, so a run needs a home
    // directory of its own. The folder is made again because a missing one sends the window to the
    // desktop.
    void SetUp() override
    {
        downloads = QDir::homePath() + "/Downloads";
        QDir(downloads).removeRecursively();
        QDir().mkpath(downloads);
        OpenedUrls::instance().urls.clear();
    }

    // Every window records what it would start instead of starting it.
    std::unique_ptr<UpdateWindow> check(const QString& base = QString())
    {
        // The launcher's return value tells the window whether the program started. launchStarts
        // is read at the moment of the launch, so a test may set it late.
        auto window = std::make_unique<UpdateWindow>(
            base.isEmpty() ? server.origin() + "/projects/Vell/" : base, "apps_linux64", "2012.4", nullptr,
            SecureTransport(testPki().caFile), [this](const QString& program, const QStringList& arguments) {
                launched.append(QStringList{program} + arguments);
                return launchStarts;
            });
        // The check makes progress while waitFor() runs the event loop. EXPECT is used since
        // ASSERT needs a function that returns void.
        UpdateWindow* w = window.get();
        EXPECT_TRUE(waitFor([w] { return !w->versionText().contains("checking..."); }));
        return window;
    }

    // Hidden files are listed too, so a temporary file left behind under a dotted name shows up.
    QStringList downloaded() const
    {
        return QDir(downloads).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static QString firstLine(const QString& text) { return text.section('\n', 0, 0); }

    // Answers the next question box with `button`; `asked` gets its texts.
    static std::unique_ptr<WhenModal> answer(QMessageBox::StandardButton button, QString& asked)
    {
        // The returned object has to live until the box appears, and asked as well, since it is
        // held by reference. Without a box, asked keeps its old value.
        return std::make_unique<WhenModal>(
            [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
            [button, &asked](QWidget* modal) {
                auto* box = static_cast<QMessageBox*>(modal);
                const bool yesNoCancel =
                    box->standardButtons() == (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                // Texts, icon, buttons and default go into one string, which a test compares with
                // question() in one step.
                asked = box->text() + "|" + box->informativeText() + "|" +
                        (box->icon() == QMessageBox::Question ? "question" : "other icon") + "|" +
                        (yesNoCancel ? "yes no cancel" : "other buttons") + "|" +
                        (box->defaultButton() == box->button(QMessageBox::No) ? "no by default" : "other default");
                box->button(button)->click();
            });
    }

    static QString question()
    {
        return "Install this now?|Click Yes to shutdown " + QCoreApplication::applicationName() +
               " and install the new version.|question|yes no cancel|no by default";
    }

    TestHttpsServer server;
    QString downloads;
    QList<QStringList> launched;
    // What the launcher reports back; false plays a program that does not start.
    bool launchStarts = true;
};

TEST_F(UpdateWindowTest, TellsHowTheServersReleaseCompares)
{
    struct Case {
        const char* version;
        const char* message;
        bool download;
    };
    const Case cases[] = {
        {"2012.4", "Your Vell Apps are up to date", false},
        {"2012.5", "A new version (2012.5) is available", true},
        {"2011.9", "The current release is still 2011.9", false},
        {"2012.40", "A new version (2012.40) is available", true},
    };
    for (const Case& c : cases) {
        // The doubled tabs leave empty fields, which do not count: the version is still the second
        // field and the file name the fourth.
        server.route(releaseListPath, "apps_linux64\t\t" + QByteArray(c.version) + "\tx\t\tVell.tar.gz\n");
        auto window = check();
        EXPECT_EQ(window->windowTitle(), "Checking for new software");
        EXPECT_EQ(window->versionText(),
                  QString("<p style=\" margin-top:0px; margin-bottom:0px;\"><b><u>Vell Apps</u></b> Your version is "
                          "2012.4</p><p style=\" margin-top:0px; margin-bottom:0px;\">%1</p>")
                      .arg(c.message));
        EXPECT_EQ(window->downloadButton()->isEnabled(), c.download) << c.version;
        EXPECT_TRUE(window->statusText().isEmpty());
    }
}

// The 2013.1 line would offer a download, but the later 2011.2 line overrides it; the line of the
// other tag between them plays no part.
TEST_F(UpdateWindowTest, TheLastLineOfTheOwnTagDecides)
{
    server.route(releaseListPath, "apps_linux64\t2013.1\tx\ta.tar.gz\n"
                           "apps_mac64\t2014.1\tx\tb.dmg\n"
                           "apps_linux64\t2011.2\tx\tc.tar.gz\n");
    auto window = check();
    EXPECT_TRUE(window->versionText().contains("The current release is still 2011.2"));
    EXPECT_FALSE(window->downloadButton()->isEnabled());
}

TEST_F(UpdateWindowTest, NoUsableListIsAServerError)
{
    const QString error = "Error accessing server. Please try later.";
    // Only a line of three fields.
    server.route(releaseListPath, "apps_linux64\t2013.1\tx\n");
    // Three fields leave no file name, so the list counts as unusable although it was fetched, and
    // the second paragraph stays empty.
    auto shortLine = check();
    EXPECT_EQ(shortLine->statusText(), error);
    EXPECT_FALSE(shortLine->downloadButton()->isEnabled());
    EXPECT_TRUE(shortLine->versionText().contains("Your version is 2012.4</p><p style=\" margin-top:0px; "
                                                  "margin-bottom:0px;\"></p>"));

    // A missing list says why on a line of its own.
    auto missing = check(server.origin() + "/elsewhere/");
    EXPECT_EQ(firstLine(missing->statusText()), error);
    EXPECT_TRUE(missing->statusText().contains('\n'));

    // A certificate from an authority nobody trusts is an error, never
    // passed over.
    server.route(releaseListPath, "apps_linux64\t2013.1\tx\ta.tar.gz\n");
    // The list is usable by now, which leaves the certificate as the reason for the error.
    server.useRogueCertificate(true);
    auto untrusted = check();
    EXPECT_EQ(firstLine(untrusted->statusText()), error);
    EXPECT_TRUE(untrusted->statusText().contains("SSL", Qt::CaseInsensitive)) << untrusted->statusText().toStdString();
    EXPECT_FALSE(untrusted->downloadButton()->isEnabled());

    // An address that is not https is never asked.
    const int asked = server.requests(releaseListPath);
    auto plain = check(QString("http://127.0.0.1:%1/projects/Vell/").arg(server.serverPort()));
    EXPECT_EQ(firstLine(plain->statusText()), error);
    EXPECT_EQ(server.requests(releaseListPath), asked);
}

TEST_F(UpdateWindowTest, ANewReleaseIsDownloadedCheckedAndShownInItsFolder)
{
    const QByteArray bytes = release();
    server.route(releaseListPath, releaseLine(sha256(bytes)));
    server.route(releasePath, bytes);
    auto window = check();
    ASSERT_TRUE(window->downloadButton()->isEnabled());

    window->downloadButton()->click();

    const QString stored = downloads + "/" + releaseName;
    EXPECT_EQ(window->statusText(), "Stored in " + stored);
    EXPECT_EQ(downloaded(), QStringList{releaseName});
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(window->progressDialog()->labelText(), "Downloading " + releaseName + "...");
    EXPECT_EQ(window->progressDialog()->maximum(), bytes.size());
    EXPECT_FALSE(window->progressDialog()->isVisible());
    EXPECT_FALSE(window->downloadButton()->isEnabled());
    // Shown in its folder, never run.
    EXPECT_EQ(OpenedUrls::instance().urls, QList<QUrl>{QUrl::fromLocalFile(downloads)});
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_FALSE(window->quit);
}

TEST_F(UpdateWindowTest, AVerifiedInstallerIsStartedOnlyOnYes)
{
    const QByteArray bytes = release();
    struct Case {
        const char* name;
        bool digestMatches;
        QMessageBox::StandardButton button;
        bool starts;
        QStringList launch;   // %1 is the stored file's path
        bool quit;
    };
    // An exe is started by its own path, a dmg is passed to open. The window closes and sets quit
    // only when the answer was Yes and the start worked.
    const Case cases[] = {
        {"Vell-2012.5.exe", true, QMessageBox::Yes, true, {"%1"}, true},
        {"Vell-2012.5.dmg", true, QMessageBox::Yes, true, {"open", "%1"}, true},
        {"Vell-2012.5.dmg", true, QMessageBox::No, true, {}, false},
        {"Vell-2012.5.exe", true, QMessageBox::Cancel, true, {}, false},
        // The installer does not start: nothing closes.
        {"Vell-2012.5.exe", true, QMessageBox::Yes, false, {"%1"}, false},
        // A download that fails its check is neither kept nor offered.
        {"Vell-2012.5.exe", false, QMessageBox::Yes, true, {}, false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(name.toStdString() + " answered " + std::to_string(int(c.button)) +
                     (c.digestMatches ? "" : ", tampered"));
        // Names repeat among the cases, and a file left by an earlier one would be found there
        // instead of being downloaded.
        QDir(downloads).removeRecursively();
        QDir().mkpath(downloads);
        launched.clear();
        launchStarts = c.starts;
        server.route(releaseListPath, "apps_linux64\t2012.5\tx\t" + name.toLatin1() + "\t" +
                                          sha256(c.digestMatches ? bytes : QByteArray("other")) + "\n");
        server.route("/projects/Vell/" + name, bytes);
        auto window = check();
        // Shown so that isVisible() below can tell a window that closed from one that stayed open.
        window->show();

        QString asked;
        auto reply = answer(c.button, asked);
        window->downloadButton()->click();

        const QString stored = downloads + "/" + name;
        QStringList launch;
        for (const QString& part : c.launch)
            launch << (part == "%1" ? stored : part);
        if (c.digestMatches) {
            EXPECT_EQ(asked, question());
            EXPECT_EQ(window->statusText(), "Stored in " + stored);
            EXPECT_EQ(downloaded(), QStringList{name});
        } else {
            EXPECT_FALSE(reply->seen());
            EXPECT_EQ(firstLine(window->statusText()), "Could not complete download.");
            EXPECT_EQ(downloaded(), QStringList());
        }
        // An empty launch means no entry at all; wrapping it would expect one entry without a
        // program.
        EXPECT_EQ(launched, launch.isEmpty() ? QList<QStringList>() : QList<QStringList>{launch});
        EXPECT_EQ(window->quit, c.quit);
        EXPECT_EQ(window->isVisible(), !c.quit);
        EXPECT_TRUE(OpenedUrls::instance().urls.isEmpty());
    }
}

TEST_F(UpdateWindowTest, AFailedDownloadKeepsNothingAndSaysWhy)
{
    const QByteArray bytes = release();
    struct Case {
        const char* name;
        TestHttpsServer::Response response;
        QByteArray digest;
        bool rogue;
        const char* reason;
    };
    // The three responses share the body. cut announces 200000 bytes and closes after 100000. huge
    // announces one byte more than the limit and sends 1000; it then stalls, so the refusal has to
    // come from the announced size and not from a closed connection.
    TestHttpsServer::Response whole;
    whole.body = bytes;
    TestHttpsServer::Response cut = whole;
    cut.sendBytes = bytes.size() / 2;
    TestHttpsServer::Response huge = whole;
    huge.announced = UpdateWindow::maxDownloadBytes + 1;
    huge.sendBytes = 1000;
    huge.stall = true;
    // An empty reason is contained in any text, so for the cut download the check that counts is
    // the one that some reason follows the first line.
    const Case cases[] = {
        {"wrong digest", whole, sha256("something else"), false, "SHA-256"},
        {"cut short", cut, sha256(bytes), false, ""},
        {"untrusted certificate", whole, sha256(bytes), true, "SSL"},
        {"too large", huge, sha256(bytes), false, "more data than expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list has to arrive over the good certificate before the bad one is switched on for
        // the download, which comes over a new connection.
        server.useRogueCertificate(false);
        server.route(releaseListPath, releaseLine(c.digest));
        server.route(releasePath, c.response);
        auto window = check();
        ASSERT_TRUE(window->downloadButton()->isEnabled());
        server.useRogueCertificate(c.rogue);

        window->downloadButton()->click();

        const QString status = window->statusText();
        EXPECT_EQ(firstLine(status), "Could not complete download.");
        EXPECT_TRUE(status.section('\n', 1).contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
            << status.toStdString();
        EXPECT_FALSE(status.section('\n', 1).isEmpty());
        EXPECT_EQ(downloaded(), QStringList());
        EXPECT_TRUE(OpenedUrls::instance().urls.isEmpty());
        EXPECT_FALSE(window->progressDialog()->isVisible());
    }
}

TEST_F(UpdateWindowTest, CancellingADownloadRemovesThePartialFile)
{
    const QByteArray bytes = release();
    // Announces 200000 bytes, sends 1000 and leaves the connection open, so the download cannot
    // complete before it is cancelled.
    TestHttpsServer::Response slow;
    slow.body = bytes;
    slow.sendBytes = 1000;
    slow.stall = true;
    server.route(releaseListPath, releaseLine(sha256(bytes)));
    server.route(releasePath, slow);
    auto window = check();

    QString label;
    WhenModal cancel(
        [this](QWidget* modal) {
            // sinceAnswered() is -1 until the answer is sent, so this waits for it and then 100 ms
            // more, time for the first bytes to arrive.
            return qobject_cast<QProgressDialog*>(modal) && server.sinceAnswered(releasePath) >= 100;
        },
        [&](QWidget* modal) {
            auto* progress = static_cast<QProgressDialog*>(modal);
            label = progress->labelText();
            // While the download runs its bytes wait in a temporary file.
            EXPECT_FALSE(QFile::exists(downloads + "/" + releaseName));
            progress->findChild<QPushButton*>()->click();
        });
    window->downloadButton()->click();

    EXPECT_TRUE(cancel.seen());
    EXPECT_EQ(label, "Downloading " + releaseName + "...");
    EXPECT_EQ(firstLine(window->statusText()), "Could not complete download.");
    EXPECT_EQ(downloaded(), QStringList());
    EXPECT_TRUE(OpenedUrls::instance().urls.isEmpty());
    EXPECT_FALSE(window->quit);
}

TEST_F(UpdateWindowTest, AFileAlreadyThereIsNotFetchedAgain)
{
    const QByteArray bytes = release();
    server.route(releaseListPath, releaseLine(sha256(bytes)));
    // The content differs from the release, so reading it back shows that the file was neither
    // replaced nor added to.
    QFile old(downloads + "/" + releaseName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older copy");
    old.close();
    auto window = check();

    QString text;
    WhenModal ok([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                 [&](QWidget* modal) {
                     auto* box = static_cast<QMessageBox*>(modal);
                     text = box->windowTitle() + "|" + box->text();
                     box->button(QMessageBox::Ok)->click();
                 });
    window->downloadButton()->click();

    EXPECT_EQ(text, "Download|" + releaseName + " is already at " + downloads + ".");
    EXPECT_EQ(server.requests(releasePath), 0);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older copy");
}

TEST_F(UpdateWindowTest, AnInstallerAlreadyThereIsOfferedOnlyWhenItsDigestMatches)
{
    const QByteArray bytes = release();
    // The digest is that of the real bytes, and the file put in place first does not match it.
    server.route(releaseListPath, "apps_linux64\t2012.5\tx\tVell.dmg\t" + sha256(bytes) + "\n");
    QFile installer(downloads + "/Vell.dmg");
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.write("tampered");
    installer.close();

    QString asked;
    auto tampered = check();
    // Would press Yes if a question came, so an installer offered by mistake would show up in
    // launched too.
    auto unasked = answer(QMessageBox::Yes, asked);
    tampered->downloadButton()->click();
    EXPECT_EQ(firstLine(tampered->statusText()), downloads + "/Vell.dmg was not opened.");
    EXPECT_FALSE(unasked->seen());
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_FALSE(tampered->quit);
    // This watcher has not fired yet and could compete with the next one for the coming question.
    unasked.reset();

    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.write(bytes);
    installer.close();
    auto genuine = check();
    auto yes = answer(QMessageBox::Yes, asked);
    genuine->downloadButton()->click();
    EXPECT_EQ(asked, question());
    EXPECT_EQ(launched, (QList<QStringList>{QStringList{"open", downloads + "/Vell.dmg"}}));
    EXPECT_TRUE(genuine->quit);
    EXPECT_EQ(server.requests("/projects/Vell/Vell.dmg"), 0);
    EXPECT_TRUE(OpenedUrls::instance().urls.isEmpty());
}

TEST_F(UpdateWindowTest, WithoutAPublishedDigestTheFileIsStoredButNeverStarted)
{
    const QByteArray bytes = release();
    // Four fields, no digest: enough to offer the download, not enough to start the file.
    server.route(releaseListPath, "apps_linux64\t2012.5\tx\tVell-2012.5.exe\n");
    server.route("/projects/Vell/Vell-2012.5.exe", bytes);
    auto window = check();
    ASSERT_TRUE(window->downloadButton()->isEnabled());

    QString asked;
    auto unasked = answer(QMessageBox::Yes, asked);
    window->downloadButton()->click();

    const QString stored = downloads + "/Vell-2012.5.exe";
    EXPECT_EQ(firstLine(window->statusText()), stored + " was not opened.");
    EXPECT_TRUE(window->statusText().contains("SHA-256"));
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_FALSE(unasked->seen());
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_TRUE(OpenedUrls::instance().urls.isEmpty());
    EXPECT_FALSE(window->quit);

    // Found there again later, it is still not started.
    auto again = check();
    // The first watcher is still in place and covers this click too.
    again->downloadButton()->click();
    EXPECT_FALSE(unasked->seen());
    EXPECT_TRUE(launched.isEmpty());
    // One request in total: the second window used the stored file.
    EXPECT_EQ(server.requests("/projects/Vell/Vell-2012.5.exe"), 1);
}

TEST_F(UpdateWindowTest, WithoutADownloadsFolderTheDesktopIsUsed)
{
    // SetUp() made the folder, so it has to go before the window chooses.
    QDir(downloads).removeRecursively();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir(desktop).removeRecursively();
    server.route(releaseListPath, releaseLine(sha256(release())));
    auto window = check();
    // The desktop is the fallback even though its folder does not exist yet.
    EXPECT_EQ(window->downloadFolder(), desktop);

    // The desktop folder is missing too: the file cannot be saved.
    QString text;
    WhenModal ok([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                 [&](QWidget* modal) {
                     auto* box = static_cast<QMessageBox*>(modal);
                     text = box->windowTitle() + "|" + box->text();
                     box->button(QMessageBox::Ok)->click();
                 });
    window->downloadButton()->click();
    EXPECT_TRUE(text.startsWith("Download|Unable to save the file " + releaseName + ": ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("."));
    // The failure to save is found before the server is asked for the file.
    EXPECT_EQ(server.requests(releasePath), 0);

    QDir().mkpath(desktop);
    EXPECT_EQ(check()->downloadFolder(), desktop);
}

}  // namespace
