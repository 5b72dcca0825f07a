#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QSslSocket;

namespace vell::test {

// Certificates made with openssl when first asked for, once per process: a
// test authority and a server certificate for 127.0.0.1 signed by it, and a
// second authority, never trusted, with its own server certificate.
struct TestPki {
    QString caFile;  // the trusted test authority, PEM
    QSslCertificate serverCertificate;
    QSslKey serverKey;
    QSslCertificate rogueCertificate;
    QSslKey rogueKey;
};
const TestPki& testPki();

// Runs openssl with the arguments in the folder; false on failure.
bool runOpenssl(const QString& folder, const QStringList& arguments);

// A small HTTPS server on 127.0.0.1 for the update and news tests. It lives
// on the thread that made it, so that thread's event loop must run while a
// client waits (modal dialogs and waitFor() do). Every answer closes its
// connection.
class TestHttpsServer : public QTcpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        // The Content-Length announced; -1 announces the body's size.
        qint64 announced = -1;
        // Send only this many body bytes; -1 sends all of them.
        qint64 sendBytes = -1;
        // After the bytes sent, keep the connection open instead of closing.
        bool stall = false;
    };

    TestHttpsServer();

    // "https://127.0.0.1:PORT"
    QString origin() const;
    void route(const QString& path, const Response& response);
    void route(const QString& path, const QByteArray& body);
    // How many requests came for the path.
    int requests(const QString& path) const { return counts.value(path); }
    // Milliseconds since the last answer for the path was sent; -1 before.
    qint64 sinceAnswered(const QString& path) const;
    // Present the rogue certificate from the next connection on.
    void useRogueCertificate(bool rogue) { this->rogue = rogue; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(QSslSocket* socket, const QByteArray& request);

    QHash<QString, Response> routes;
    QHash<QString, int> counts;
    QHash<QString, QElapsedTimer> answered;
    bool rogue = false;
};

}  // namespace vell::test
