#pragma once

#include "SecureTransport.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDialog>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QNetworkReply;
class QProgressDialog;
class QPushButton;
class QSaveFile;

// The modal dialog of "Check for Software updates": fetches the update list
// from the server, compares the release meant for this build with the own
// version and, on request, downloads the release into the user's download
// folder with a progress dialog. A download is kept only when its SHA-256
// digest matches the one the list publishes. A verified installer (".exe")
// or disk image (".dmg") is offered for installation; any other file, and
// any file that is not verified, is never run.
class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    // Starts a program as a detached process with the arguments; true when
    // it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // Builds the dialog and requests baseAddress + "files.txt". Without a
    // launcher, programs are started by QProcess::startDetached.
    UpdateWindow(const QString& baseAddress, const QString& updateTag, const QString& ownVersion,
                 QWidget* parent, const SecureTransport& transport = SecureTransport(),
                 Launcher launcher = Launcher());
    ~UpdateWindow() override;

    QSize sizeHint() const override;

    // Set when an installer was started or a disk image opened, so that the
    // main window closes after the dialog.
    bool quit = false;

    // 1 when the server's release is newer, 2 when it is older, 0 when both
    // texts are the same; equal numbers written differently count as newer.
    static unsigned compareVersion(const QString& own, const QString& server);
    // Whether the name is an installer or a disk image.
    static bool isNewTavo(const QString& fileName);

    QString versionText() const;
    QString statusText() const;
    QString downloadFolder() const { return downloadDir; }
    QPushButton* downloadButton() const { return downloadBtn; }
    QProgressDialog* progressDialog() const { return progress; }

    // Largest release accepted.
    static constexpr qint64 maxDownloadBytes = qint64(1) << 30;

private slots:
    void doDone();
    void downloadTavo();
    void cancelDownload();
    bool doShutDown();
    void updateDataTransferProgress(qint64 readBytes, qint64 totalBytes);
    void handleNetworkData(QNetworkReply* reply);
    void manFinishDownload(QNetworkReply* reply);
    void continueDownload();

private:
    void setTavoLabel(const QString& message);
    bool downloadFile(QPushButton* button, const QString& name);
    // Checks the file against the published digest; then offers an installer
    // or disk image, or shows any other file in its folder. True when an
    // installer was started or a disk image opened.
    bool openTheUpdate(const QString& path);
    void setStatus(const QString& message, const QString& reason = QString());
    static void inform(const QString& text);

    QLabel* versionLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* downloadBtn = nullptr;
    QPushButton* doneBtn = nullptr;
    QProgressDialog* progress = nullptr;
    QNetworkReply* currentDownload = nullptr;
    QNetworkAccessManager network;
    // The file being written: a temporary beside the final name, renamed
    // only once the whole download matched its digest.
    QSaveFile* localFile = nullptr;
    QCryptographicHash digest{QCryptographicHash::Sha256};
    qint64 receivedBytes = 0;
    bool writeFailed = false;
    QString ownVersion;
    QString updateTag;
    QString fileName;      // as the list names it
    QByteArray publishedSha256;
    QString downloadDir;
    QString localPath;
    QString baseAddress;
    SecureTransport transport;
    Launcher launcher;
};
