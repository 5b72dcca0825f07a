/*
 * Runs the update check as a dialog: the constructor requests the list, handleNetworkData turns
 * matching lines into the label, the button state and the remembered name and digest, and a click
 * on the button starts the download. Arriving bytes pass through continueDownload into both the
 * temporary file and the running digest. manFinishDownload then decides whether the file is
 * committed and hands a committed one to openTheUpdate. localFile and currentDownload are set for
 * the length of one download and cleared at its end, which is how the slots tell a live transfer
 * from an ended one.
 */
#include "UpdateWindow.h"

#include "UpdateList.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>

namespace {

// The SHA-256 of a file in lower-case hexadecimal; empty when it cannot be
// read.
QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    // The empty result never equals a published digest of 64 digits, so an unreadable file fails
    // the comparison in openTheUpdate.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

}  // namespace

UpdateWindow::UpdateWindow(const QString& baseAddress, const QString& updateTag, const QString& ownVersion,
                           QWidget* parent, const SecureTransport& transport, Launcher launcher)
    : QDialog(parent)
    , ownVersion(ownVersion)
    , updateTag(updateTag)
    , baseAddress(baseAddress)
    , transport(transport)
    , launcher(std::move(launcher))
{
    // The plain name would mean the constructor's parameter, which has already been moved from;
    // the member has to be reached through this.
    if (!this->launcher)
        this->launcher = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    versionLabel = new QLabel(this);
    versionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    statusLabel = new QLabel(this);
    // The status shows paths built from names in the server's list; as plain text, any markup in
    // them is shown literally.
    statusLabel->setTextFormat(Qt::PlainText);
    downloadBtn = new QPushButton(tr("Download"), this);
    // Stays disabled until handleNetworkData finds a release that compareVersion rates as 1.
    downloadBtn->setEnabled(false);
    doneBtn = new QPushButton(tr("Done"), this);
    progress = new QProgressDialog(this);
    // The dialog shows only while a download runs and closes itself only
    // when the download ends; reset() also stops its timer that would show
    // it on its own.
    progress->setAutoReset(false);
    progress->reset();
    connect(progress, &QProgressDialog::canceled, this, &UpdateWindow::cancelDownload);
    connect(downloadBtn, &QPushButton::clicked, this, &UpdateWindow::downloadTavo);
    connect(doneBtn, &QPushButton::clicked, this, &UpdateWindow::doDone);

    auto* grid = new QGridLayout(this);
    grid->addWidget(versionLabel, 0, 0);
    grid->addWidget(downloadBtn, 0, 1);
    auto* statusRow = new QHBoxLayout();
    statusRow->addWidget(statusLabel);
    statusRow->addItem(new QSpacerItem(300, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    statusRow->addWidget(doneBtn);
    grid->addLayout(statusRow, 1, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0, 1, 2);
    setWindowTitle(tr("Checking for new software"));

    const QString downloads = QDir::homePath() + QStringLiteral("/Downloads");
    // isDir() follows symbolic links, so a linked Downloads folder is accepted too. Otherwise
    // files go to the desktop.
    if (QFileInfo(downloads).isDir())
        downloadDir = QFileInfo(downloads).absoluteFilePath();
    else
        downloadDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);

    setTavoLabel(tr("checking..."));

    const QUrl listAddress(baseAddress + QStringLiteral("files.txt"));
    // For an address that is not secure no request is made at all: the dialog opens with the
    // failure shown and the button still disabled.
    if (!SecureTransport::isSecure(listAddress)) {
        setStatus(tr("Error accessing server. Please try later."), SecureTransport::insecureText(listAddress));
        setTavoLabel(QString());
        return;
    }
    QNetworkReply* reply = network.get(transport.request(listAddress));
    SecureTransport::capSize(reply, update_list::maxBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleNetworkData(reply); });
}

// The replies are children of the manager, which is a member and so is destroyed only after this
// body. By then the members declared after it are already gone, and a slot run at that point would
// use them.
UpdateWindow::~UpdateWindow()
{
    // A reply that ends while the manager goes must not reach a half
    // destroyed dialog.
    for (QNetworkReply* reply : network.findChildren<QNetworkReply*>())
        reply->disconnect(this);
}

QSize UpdateWindow::sizeHint() const
{
    return QSize(400, 100);
}

QString UpdateWindow::versionText() const
{
    return versionLabel->text();
}

QString UpdateWindow::statusText() const
{
    return statusLabel->text();
}

void UpdateWindow::setTavoLabel(const QString& message)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the version text is
    // not replaced by the message.
    versionLabel->setText(QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px;\"><b><u>Vell Apps</u></b> "
                                         "Your version is %1</p><p style=\" margin-top:0px; margin-bottom:0px;\">%2</p>")
                              .arg(ownVersion, message));
}

void UpdateWindow::setStatus(const QString& message, const QString& reason)
{
    // The reason, when there is one, goes on a line of its own.
    statusLabel->setText(reason.isEmpty() ? message : message + u'\n' + reason);
}

void UpdateWindow::inform(const QString& text)
{
    QMessageBox box(QMessageBox::Information, tr("Download"), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

unsigned UpdateWindow::compareVersion(const QString& own, const QString& server)
{
    // The same text is the same version, whatever number it reads as (a
    // "nan" is unequal to itself as a number).
    if (own == server)
        return 0;
    // The leading decimal number of each, as atof reads it.
    const double ownNumber = std::strtod(own.toLatin1().constData(), nullptr);
    // The temporary byte array lives until the end of the statement, long enough for strtod to
    // read from it.
    const double serverNumber = std::strtod(server.toLatin1().constData(), nullptr);
    if (ownNumber != serverNumber)
        return serverNumber > ownNumber ? 1 : 2;
    // Reached when the texts differ but read as the same number. Own "2.5" and server "2.50" end
    // here, and so do "2.5.1" and "2.5.3", because reading stops at the second point.
    return 1;
}

// The test is case-sensitive. openTheUpdate tests for the same two endings, so a new installer
// type has to be added in both places.
bool UpdateWindow::isNewTavo(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".exe")) || fileName.endsWith(QLatin1String(".dmg"));
}

void UpdateWindow::handleNetworkData(QNetworkReply* reply)
{
    int matches = 0;
    if (reply->error() == QNetworkReply::NoError) {
        // When several lines match, each one overwrites what the one before it set, so the label,
        // button, name and digest all come from the last match.
        for (const UpdateEntry& entry : update_list::matching(reply->readAll(), updateTag)) {
            ++matches;
            switch (compareVersion(ownVersion, entry.version)) {
            case 1:
                setTavoLabel(tr("A new version (%1) is available").arg(entry.version));
                downloadBtn->setEnabled(true);
                break;
            case 2:
                setTavoLabel(tr("The current release is still %1").arg(entry.version));
                downloadBtn->setEnabled(false);
                break;
            default:
                setTavoLabel(tr("Your Vell Apps are up to date"));
                downloadBtn->setEnabled(false);
                break;
            }
            // The name and digest must come from the same line, since the stored file is later
            // checked against this digest.
            fileName = entry.remoteName;
            publishedSha256 = entry.sha256;
        }
    }
    // Zero matches covers both a failed reply and a good one without a usable line for this tag;
    // only the first has a reason to show.
    if (matches == 0) {
        const bool failed = reply->error() != QNetworkReply::NoError;
        setStatus(tr("Error accessing server. Please try later."),
                  failed ? SecureTransport::failureText(reply) : QString());
        setTavoLabel(QString());
    }
    // This runs inside the reply's own finished signal, so the reply may only be deleted once
    // control is back in the event loop.
    reply->deleteLater();
}

void UpdateWindow::downloadTavo()
{
    downloadFile(downloadBtn, fileName);
}

// True means that a transfer was started and the progress dialog has closed again, not that the
// file was stored. False means that no transfer was started.
bool UpdateWindow::downloadFile(QPushButton* button, const QString& name)
{
    const QString storedName = update_list::baseName(name);
    if (storedName.isEmpty())
        return false;
    // The address uses the full name from the list, folders included, while the local path uses
    // only its last part. A name "win/setup.exe" is fetched from that subfolder and stored as
    // "setup.exe".
    const QUrl address(baseAddress + name);
    localPath = downloadDir + u'/' + storedName;

    // A file already present is not fetched again. An installer or disk image goes straight to the
    // digest check and the offer to install, while for other files the user is only told where it
    // is.
    if (QFileInfo::exists(localPath)) {
        if (isNewTavo(storedName)) {
            quit = openTheUpdate(localPath);
            if (quit)
                close();
        } else {
            inform(tr("%1 is already at %2.").arg(storedName, downloadDir));
        }
        return false;
    }
    if (!SecureTransport::isSecure(address)) {
        setStatus(tr("Could not complete download."), SecureTransport::insecureText(address));
        return false;
    }

    localFile = new QSaveFile(localPath, this);
    if (!localFile->open(QIODevice::WriteOnly)) {
        inform(tr("Unable to save the file %1: %2.").arg(storedName, localFile->errorString()));
        delete localFile;
        localFile = nullptr;
        return false;
    }
    // The digest, count and error flag build up over many continueDownload calls, so they must be
    // cleared before the request can deliver its first bytes.
    digest.reset();
    receivedBytes = 0;
    writeFailed = false;

    currentDownload = network.get(transport.request(address));
    SecureTransport::capSize(currentDownload, maxDownloadBytes);
    QNetworkReply* reply = currentDownload;
    // The lambda keeps the reply it was made for, so that manFinishDownload can tell whether it is
    // still the current one.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { manFinishDownload(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateWindow::updateDataTransferProgress);
    connect(reply, &QNetworkReply::readyRead, this, &UpdateWindow::continueDownload);

    progress->setLabelText(tr("Downloading %1...").arg(storedName));
    button->setEnabled(false);
    // Blocks in a nested event loop in which the read, progress and finish slots run. The reset()
    // in manFinishDownload hides the dialog and so ends this loop.
    progress->exec();
    return true;
}

// Called for each readyRead, and once more by manFinishDownload for what is left in the reply.
void UpdateWindow::continueDownload()
{
    if (!localFile || !currentDownload)
        return;
    const QByteArray bytes = currentDownload->readAll();
    // Counted before the cap is tested, so the piece that passes the limit is neither hashed nor
    // written.
    receivedBytes += bytes.size();
    // Aborting ends the download here and now: the file is gone after it.
    if (SecureTransport::exceedsCap(currentDownload, receivedBytes, maxDownloadBytes))
        return;
    digest.addData(bytes);
    // A short write is only noted here. The transfer runs on, and manFinishDownload turns the flag
    // into the failure shown.
    if (localFile->write(bytes) != bytes.size())
        writeFailed = true;
}

void UpdateWindow::updateDataTransferProgress(qint64 readBytes, qint64 totalBytes)
{
    // Sizes are capped well below 2 GiB, so they fit the bar's integers; an
    // unknown total shows a busy bar.
    if (readBytes > maxDownloadBytes || totalBytes > maxDownloadBytes)
        return;
    progress->setMaximum(totalBytes < 0 ? 0 : static_cast<int>(totalBytes));
    progress->setValue(static_cast<int>(readBytes));
}

// abort() makes the reply emit finished, so the clean-up is left to manFinishDownload, which sees
// the cancellation as an error of the reply.
void UpdateWindow::cancelDownload()
{
    if (currentDownload)
        currentDownload->abort();
}

void UpdateWindow::manFinishDownload(QNetworkReply* reply)
{
    // Once a download has been cleaned up localFile is null, so a further finish does nothing.
    if (!localFile || reply != currentDownload)
        return;

    // Stays empty as long as all is well. The first problem found is the one reported, in the
    // order transfer error, size, writing, checksum.
    QString failure;
    if (reply->error() != QNetworkReply::NoError) {
        failure = SecureTransport::failureText(reply);
    } else {
        // Bytes that came after the last readyRead must be in the file and the digest before
        // either is judged. This call can itself find the cap passed, hence the size test right
        // after it.
        continueDownload();
        if (SecureTransport::wasTooLarge(reply))
            failure = SecureTransport::failureText(reply);
        else if (writeFailed)
            failure = localFile->errorString();
        else if (!publishedSha256.isEmpty() && digest.result().toHex() != publishedSha256)
            failure = tr("The file does not match its published SHA-256 checksum.");
    }

    bool stored = false;
    // The commit would put the file in place even when its last buffered
    // bytes could not be written (a full disk): they are written out first.
    if (failure.isEmpty() && !localFile->flush())
        failure = localFile->errorString();
    // A release without a published digest skips the checksum test above and is still stored;
    // openTheUpdate then declines to open it.
    if (failure.isEmpty()) {
        stored = localFile->commit();
        if (!stored)
            failure = localFile->errorString();
    } else {
        localFile->cancelWriting();
    }
    if (stored)
        setStatus(tr("Stored in %1").arg(localPath));
    else
        setStatus(tr("Could not complete download."), failure);

    // Discards the temporary file when nothing was committed.
    delete localFile;
    // Both pointers are cleared before openTheUpdate, whose message box runs an event loop: a slot
    // called there finds no download in progress.
    localFile = nullptr;
    currentDownload = nullptr;
    progress->reset();
    reply->deleteLater();

    // This comes last because the file must be under its final name to be read again, and because
    // it may close the dialog.
    if (stored) {
        quit = openTheUpdate(localPath);
        if (quit)
            close();
    }
}

bool UpdateWindow::openTheUpdate(const QString& path)
{
    // Without a published digest the file cannot be checked: it stays where
    // it was stored and is neither started nor opened.
    if (publishedSha256.isEmpty()) {
        setStatus(tr("%1 was not opened.").arg(path),
                  tr("It is stored but unchecked: the server publishes no SHA-256 checksum for it."));
        return false;
    }
    // The file is hashed again from disk instead of using the running digest, since downloadFile
    // also comes here with a file stored earlier.
    if (fileSha256(path) != publishedSha256) {
        setStatus(tr("%1 was not opened.").arg(path),
                  tr("It does not match the published SHA-256 checksum."));
        return false;
    }
    // The launcher is called only after a Yes. Any other answer gives false, which leaves quit
    // false and the dialog open.
    if (path.endsWith(QLatin1String(".exe")))
        return doShutDown() && launcher(path, QStringList());
    if (path.endsWith(QLatin1String(".dmg")))
        return doShutDown() && launcher(QStringLiteral("open"), QStringList{path});
    // Anything else is shown in its folder for the user to install.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    return false;
}

// Only asks the question and shuts nothing down. The closing follows from the true result, through
// openTheUpdate, in the callers that set quit.
bool UpdateWindow::doShutDown()
{
    QMessageBox box(QMessageBox::Question, QString(), tr("Install this now?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setInformativeText(
        tr("Click Yes to shutdown %1 and install the new version.").arg(QCoreApplication::applicationName()));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void UpdateWindow::doDone()
{
    close();
}
