/*
 * Prepares HTTP exchanges under fixed rules and cuts off those that run too long or bring too
 * much. The request carries only the limit on idle time; a ReplyLimits made on its reply adds the
 * limits on total time and size, and keeps the reason for an abort.
 */
#include "securerequest.h"

#include "version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace network {

QNetworkRequest secureRequest(const QUrl &url, const Limits &limits)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pellavine/" PELLAVINE_VERSION));
    request.setTransferTimeout(limits.transferTimeoutMs);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!limits.extraCaCertificates.isEmpty())
        tls.addCaCertificates(limits.extraCaCertificates);
    request.setSslConfiguration(tls);
    return request;
}

QNetworkAccessManager *newManager(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Setting null explicitly keeps the manager from creating its default jar on first use.
    manager->setCookieJar(nullptr);
    return manager;
}

ReplyLimits::ReplyLimits(QNetworkReply *reply, const Limits &limits)
    : QObject(reply)
{
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [this, reply] {
        // Set before abort(), which emits finished(), so slots on that signal already see the
        // reason.
        m_timedOut = true;
        reply->abort();
    });
    deadline->start(limits.totalTimeoutMs);
    connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    const qint64 most = limits.mostReplyBytes;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, most](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown; then only the received bytes count. With
        // the default limit of 16777216, an announced 20000000 is aborted at the first progress
        // signal.
        if (!m_tooLarge && (received > most || total > most)) {
            m_tooLarge = true;
            reply->abort();
        }
    });
}

QString hostAndPort(const QUrl &url)
{
    // port() is -1 when the URL names none.
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

} // namespace network
