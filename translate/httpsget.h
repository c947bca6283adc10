#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class QEventLoop;

// One HTTPS GET, waited for on the calling thread while the window keeps
// painting but takes no input. Failures throw Error with a message of
// our own that names the host only: the address carries the service key.
// A wait the user cancels throws Cancelled.
struct HttpsGetOptions {
    int connectTimeoutMs = 15000;
    int transferTimeoutMs = 30000;
    // The whole exchange, however the data trickles in.
    int totalTimeoutMs = 60000;
    qint64 mostReplyBytes = 16 * 1024 * 1024;
    // What failures name the service as.
    QString service = QStringLiteral("translation service");
    // Trusted beside the system's roots; tests bring their own authority.
    QList<QSslCertificate> extraCaCertificates = {};
    // How the exchange is waited for: `loop` runs until the reply is in, and
    // `cancel` ends it at once (Cancelled is thrown). Without it the loop
    // runs taking no user input at all.
    std::function<void(QEventLoop &loop, const std::function<void()> &cancel)> wait;
};

// `secret` (the service key) never shows in a message, not even in part.
QString httpsGet(const QString &address, const HttpsGetOptions &options, QStringView secret = {});

// "host" or "host:port", as messages name a service.
QString hostAndPort(const QUrl &url);

// One POST of a JSON body, under the same rules (certificates verified,
// TLS 1.2 or later, no redirect followed, no cookie kept, the same
// time-outs). Network failures throw; any HTTP status comes back.
struct HttpReply {
    int status = 0;
    QString statusLine; // "HTTP/1.1 403 Forbidden", the reason filtered and short
    QByteArray contentType;
    QByteArray body;
};
HttpReply httpPostJson(const QUrl &url, const QByteArray &json, const HttpsGetOptions &options,
                       QStringView secret = {});
// The same with a body of any type (a form).
HttpReply httpPost(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                   const HttpsGetOptions &options, QStringView secret = {});
