#pragma once

#include "SecureTransport.h"

#include <QString>
#include <QThread>

class QNetworkReply;

// The background fetch of the news page, once per start: downloads the page
// on a thread of its own, replaces the cache file when the page differs from
// it, pauses a few seconds after storing a new page and reports whether it
// did.
class NewsUpdater : public QThread {
    Q_OBJECT
public:
    NewsUpdater(const QString& pageAddress, const QString& cacheFile, QObject* parent,
                const SecureTransport& transport = SecureTransport());

    // Ends the fetch early: the request is dropped and the pause cut short.
    void stop();
    // The pause between storing a new page and reporting it (tests shorten it).
    void setShowDelay(int ms) { showDelayMs = ms; }

    // Largest page accepted from the server.
    static constexpr qint64 maxPageBytes = 1 << 20;

signals:
    // 1 when the cache file was replaced, 0 otherwise; emitted once, from
    // the news thread, at the end of run().
    void finished(int changed);

protected:
    void run() override;

private slots:
    void handleNetworkData(QNetworkReply* networkReply);

private:
    QString pageAddress;
    QString cacheFile;
    qint32 changed = 0;
    int showDelayMs = 4000;
    SecureTransport transport;
};
