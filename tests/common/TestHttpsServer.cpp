/*
 * Serves canned answers over HTTPS on the loopback address, with certificates that openssl makes
 * on first demand and the whole process then shares. Each accepted socket collects its request up
 * to the blank line that ends the header, and the path then picks the answer from the routes.
 * Counts and timers are kept per path, so a test can ask afterwards what was requested and how
 * long ago it was answered. A route has to be set before the client asks, or the answer is a 404.
 */
#include "TestHttpsServer.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

#include <memory>
#include <stdexcept>

namespace vell::test {

// Waits up to 60 seconds. A program that cannot be started also takes the failure branch, since
// waitForFinished() then returns false. The merged channels bring openssl's error output into the
// warning.
bool runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        qWarning("openssl %s failed: %s", qPrintable(arguments.join(' ')), openssl.readAll().constData());
        return false;
    }
    return true;
}

namespace {

// A file that cannot be opened gives empty bytes, from which Qt builds a null certificate or key;
// testPki() tests for that.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An authority and a server certificate for 127.0.0.1 that it signs, with
// EC keys (quick to make).
void makeAuthorityAndServer(const QString& dir, const QString& prefix)
{
    // The names are relative because openssl runs inside the folder. The prefix keeps two sets
    // apart there: trusted-ca.pem and rogue-ca.pem.
    const QString ca = prefix + "ca";
    const QString server = prefix + "server";
    QFile ext(dir + "/" + prefix + "ext.cnf");
    if (!ext.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the certificate extensions");
    // Clients match the host they asked for against subjectAltName, so the address used by
    // origin() has to be listed here.
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
              "basicConstraints=critical,CA:FALSE\n"
              "keyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
    // Closing flushes the text before openssl, a separate process, reads it.
    ext.close();
    // The order matters: the last step signs the request of the second with the key of the first,
    // and && stops at the first failure.
    const bool made =
        runOpenssl(dir, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", ca + ".key", "-out", ca + ".pem", "-days", "2", "-subj", "/CN=Vell test " + ca,
                         "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                         "keyUsage=critical,keyCertSign,cRLSign"})
        && runOpenssl(dir, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                            server + ".key", "-out", server + ".csr", "-subj", "/CN=127.0.0.1"})
        && runOpenssl(dir, {"x509", "-req", "-in", server + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                            "-set_serial", "2", "-days", "2", "-out", server + ".pem", "-extfile",
                            prefix + "ext.cnf"});
    if (!made)
        throw std::runtime_error("openssl could not make the test certificates");
}

}  // namespace

const TestPki& testPki()
{
    // The folder lives as long as the process because caFile is handed out as a path, not as
    // contents.
    static std::unique_ptr<TempFolder> folder;
    static TestPki pki;
    if (folder)
        return pki;
    folder = std::make_unique<TempFolder>();
    const QString dir = QString::fromStdString(folder->path());
    makeAuthorityAndServer(dir, "trusted-");
    makeAuthorityAndServer(dir, "rogue-");
    pki.caFile = dir + "/trusted-ca.pem";
    pki.serverCertificate = QSslCertificate(readAll(dir + "/trusted-server.pem"));
    pki.serverKey = QSslKey(readAll(dir + "/trusted-server.key"), QSsl::Ec);
    pki.rogueCertificate = QSslCertificate(readAll(dir + "/rogue-server.pem"));
    pki.rogueKey = QSslKey(readAll(dir + "/rogue-server.key"), QSsl::Ec);
    if (pki.serverCertificate.isNull() || pki.serverKey.isNull() || pki.rogueKey.isNull())
        throw std::runtime_error("the test certificates cannot be read");
    return pki;
}

TestHttpsServer::TestHttpsServer()
{
    // Port 0 lets the system pick a free port, which origin() then reports.
    if (!listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test server cannot listen");
}

QString TestHttpsServer::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(serverPort());
}

void TestHttpsServer::route(const QString& path, const Response& response)
{
    routes.insert(path, response);
}

void TestHttpsServer::route(const QString& path, const QByteArray& body)
{
    Response response;
    response.body = body;
    routes.insert(path, response);
}

qint64 TestHttpsServer::sinceAnswered(const QString& path) const
{
    const auto found = answered.constFind(path);
    return found == answered.constEnd() ? -1 : found->elapsed();
}

void TestHttpsServer::incomingConnection(qintptr descriptor)
{
    const TestPki& pki = testPki();
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The flag is read per connection, so switching it leaves connections already made as they
    // are.
    socket->setLocalCertificate(rogue ? pki.rogueCertificate : pki.serverCertificate);
    socket->setPrivateKey(rogue ? pki.rogueKey : pki.serverKey);
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        // The state before the append is kept so that bytes arriving after the header do not cause
        // a second answer. If "GET / HT" comes first and the rest later, the second read answers.
        const bool complete = request->contains("\r\n\r\n");
        request->append(socket->readAll());
        if (!complete && request->contains("\r\n\r\n"))
            answer(socket, *request);
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // A client that refuses the certificate drops the connection.
    connect(socket, &QSslSocket::errorOccurred, socket, [socket] { socket->deleteLater(); });
    socket->startServerEncryption();
}

void TestHttpsServer::answer(QSslSocket* socket, const QByteArray& request)
{
    // "GET /path HTTP/1.1"
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(words.value(1));
    counts[path] += 1;
    Response response;
    if (routes.contains(path)) {
        response = routes.value(path);
    } else {
        response.status = 404;
        response.body = "<html><body>Not Found</body></html>";
    }
    // A body of 200000 bytes with sendBytes 100000 still announces 200000, so the client sees the
    // transfer end early.
    const qint64 announced = response.announced >= 0 ? response.announced : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status)
                      + (response.status == 200 ? " OK" : " Not Found") + "\r\nContent-Type: application/octet-stream"
                      + "\r\nContent-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.sendBytes >= 0 ? response.body.left(response.sendBytes) : response.body);
    socket->flush();
    answered[path].start();
    // disconnectFromHost() sends what is still buffered before it closes.
    if (!response.stall)
        socket->disconnectFromHost();
}

}  // namespace vell::test
