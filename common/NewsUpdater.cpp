#include "NewsUpdater.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

NewsUpdater::NewsUpdater(const QString& pageAddress, const QString& cacheFile, QObject* parent,
                         const SecureTransport& transport)
    : QThread(parent)
    , pageAddress(pageAddress)
    , cacheFile(cacheFile)
    , transport(transport)
{
}

void NewsUpdater::stop()
{
    requestInterruption();
    quit();
}

void NewsUpdater::run()
{
    {
        // The manager and its reply belong to this thread, so the reply is
        // handled here.
        QNetworkAccessManager network;
        const QUrl address(pageAddress);
        if (SecureTransport::isSecure(address) && !isInterruptionRequested()) {
            QNetworkReply* reply = network.get(transport.request(address));
            SecureTransport::capSize(reply, maxPageBytes);
            connect(reply, &QNetworkReply::finished, &network, [this, reply] { handleNetworkData(reply); });
            exec();
        }
    }
    if (changed == 1) {
        // Wait in short steps so that closing the window need not wait out
        // the pause.
        const QDeadlineTimer pause(showDelayMs);
        while (!pause.hasExpired() && !isInterruptionRequested())
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(20, pause.remainingTime())));
    }
    emit finished(changed);
}

void NewsUpdater::handleNetworkData(QNetworkReply* networkReply)
{
    if (networkReply->error() == QNetworkReply::NoError) {
        const QByteArray page = networkReply->readAll();
        QByteArray cached;
        QFile old(cacheFile);
        if (old.open(QIODevice::ReadOnly))
            cached = old.read(maxPageBytes + 1);
        old.close();
        // A server's error page lacks the word; a page equal to the cached
        // one changes nothing. The cache is replaced whole or not at all.
        if (page.contains("Vell") && page != cached) {
            QSaveFile out(cacheFile);
            // Written out before the commit, which would not tell of bytes
            // a full disk refused.
            if (out.open(QIODevice::WriteOnly) && out.write(page) == page.size() && out.flush() && out.commit())
                changed = 1;
        }
    }
    networkReply->deleteLater();
    quit();
}
