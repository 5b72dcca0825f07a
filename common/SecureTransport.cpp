/*
 * Prepares network requests that share one TLS configuration and limits how much a reply may
 * deliver. The constructors settle that configuration, and request() puts it into each request.
 * Both size checks abort an oversized reply after marking it with a property, which failureText()
 * later reads to tell this abort from other errors.
 */
#include "SecureTransport.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <algorithm>

namespace {

const char* const tooLargeProperty = "vellTooLarge";

}  // namespace

SecureTransport::SecureTransport()
    : tls(QSslConfiguration::defaultConfiguration())
{
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

SecureTransport::SecureTransport(const QString& caFile)
    : SecureTransport()
{
    // A file that yields no certificate leaves this list empty, and the default authorities stay
    // in force.
    const QList<QSslCertificate> extra = caFile.isEmpty() ? QList<QSslCertificate>()
                                                          : QSslCertificate::fromPath(caFile, QSsl::Pem);
    // Setting authorities turns off the on-demand loading of the system's,
    // so they are listed too.
    if (!extra.isEmpty())
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
}

bool SecureTransport::isSecure(const QUrl& address)
{
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
}

QNetworkRequest SecureTransport::request(const QUrl& address) const
{
    QNetworkRequest request(address);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    request.setSslConfiguration(tls);
    return request;
}

void SecureTransport::capSize(QNetworkReply* reply, qint64 maxBytes)
{
    auto check = [reply, maxBytes](qint64 size) {
        if (size > maxBytes && reply->isRunning()) {
            // Marked before abort(), which emits finished() before it returns, so handlers of that
            // signal already see the reason.
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    };
    // The announced size is known with the headers; progress reports come
    // at most every few tenths of a second, so a reader that takes bytes as
    // they arrive counts them too (exceedsCap).
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        // A missing length header converts to 0 and passes here; the progress check below then
        // does the work.
        check(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [check](qint64 received, qint64 total) {
        // The total is -1 while unknown, so 500 bytes received of -1 counts as 500.
        check(std::max(received, total));
    });
}

bool SecureTransport::exceedsCap(QNetworkReply* reply, qint64 received, qint64 maxBytes)
{
    if (received <= maxBytes)
        return false;
    reply->setProperty(tooLargeProperty, true);
    reply->abort();
    return true;
}

bool SecureTransport::wasTooLarge(const QNetworkReply* reply)
{
    return reply->property(tooLargeProperty).toBool();
}

QString SecureTransport::failureText(const QNetworkReply* reply)
{
    // Asked first, since the reply's own text would only speak of a cancelled operation.
    if (wasTooLarge(reply))
        return QCoreApplication::translate("SecureTransport", "The server sent more data than expected.");
    return reply->errorString();
}

QString SecureTransport::insecureText(const QUrl& address)
{
    return QCoreApplication::translate("SecureTransport", "Only secure (https) addresses are used, not %1.")
        .arg(address.toDisplayString());
}
