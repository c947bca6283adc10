#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// One HTTPS GET, waited for on the calling thread while the window keeps
// painting but takes no input. Failures throw Error with a message of
// our own that names the host only: the address carries the service key.
struct HttpsGetOptions {
    int connectTimeoutMs = 15000;
    int transferTimeoutMs = 30000;
    // Trusted beside the system's roots; tests bring their own authority.
    QList<QSslCertificate> extraCaCertificates;
};

QString httpsGet(const QString &address, const HttpsGetOptions &options);

// "host" or "host:port", as messages name a service.
QString hostAndPort(const QUrl &url);

// One POST of a JSON body, under the same rules (certificates verified,
// TLS 1.2 or later, no redirect followed, no cookie kept, the same
// time-outs). Network failures throw; any HTTP status comes back.
struct HttpReply {
    int status = 0;
    QString statusLine; // "HTTP/1.1 403 Forbidden"
    QByteArray contentType;
    QByteArray body;
};
HttpReply httpPostJson(const QUrl &url, const QByteArray &json, const HttpsGetOptions &options);
