#pragma once

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QString>

class QNetworkReply;
class QUrl;

// How the update check and the news fetch reach the server: https only,
// with the certificate verified against the system's authorities and any
// configured in addition. TLS errors are never ignored; a reply that grows
// past its size cap is aborted.
class SecureTransport {
public:
    // The system's certificate authorities only.
    SecureTransport();
    // The system's authorities and those in the PEM file (none when the name
    // is empty; an unreadable file adds none).
    explicit SecureTransport(const QString& caFile);

    static bool isSecure(const QUrl& address);
    // A GET request for an https address, with this trust and a transfer
    // time-out; redirects never lead to a less secure address.
    QNetworkRequest request(const QUrl& address) const;

    // Aborts the reply once its announced or received size passes maxBytes.
    static void capSize(QNetworkReply* reply, qint64 maxBytes);
    // For a reader that takes the bytes as they arrive: aborts the reply,
    // as too large, once received passes maxBytes.
    static bool exceedsCap(QNetworkReply* reply, qint64 received, qint64 maxBytes);
    static bool wasTooLarge(const QNetworkReply* reply);
    // Why the reply failed, in a sentence for the user.
    static QString failureText(const QNetworkReply* reply);
    static QString insecureText(const QUrl& address);

    static constexpr int transferTimeoutMs = 30000;

private:
    QSslConfiguration tls;
};
