#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace network {

// How long a request may take and how much its reply may bring.
struct Limits {
    int transferTimeoutMs = 30000; // no data for this long
    int totalTimeoutMs = 60000;    // the whole exchange, however the data trickles in
    qint64 mostReplyBytes = 16 * 1024 * 1024;
    // Trusted beside the system's roots; tests bring their own authority.
    QList<QSslCertificate> extraCaCertificates = {};
};

// A request as every request of ours goes: certificates verified, TLS 1.2
// or later, "Pellavine/VERSION" as its User-Agent, no redirect followed,
// no cookie sent or kept, HTTP/1.1, no compression asked for.
QNetworkRequest secureRequest(const QUrl &url, const Limits &limits);

// A manager that follows no redirect and keeps no cookie.
QNetworkAccessManager *newManager(QObject *parent);

// Ends a reply (abort()) once the whole exchange took longer than its
// limit or the reply brought more than it may; says which afterwards.
// Belongs to the reply and goes with it.
class ReplyLimits : public QObject
{
    Q_OBJECT

public:
    ReplyLimits(QNetworkReply *reply, const Limits &limits);

    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }

private:
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

// "host" or "host:port", as messages name a service.
QString hostAndPort(const QUrl &url);

} // namespace network
