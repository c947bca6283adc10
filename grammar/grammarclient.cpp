#include "grammarclient.h"

#include "error.h"
#include "serviceaddress.h"
#include "securerequest.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace grammar {

namespace {

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString reasonOf(QNetworkReply *reply, int timeoutMs)
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the connection was refused");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the host was not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("no answer within %1 seconds").arg(timeoutMs / 1000);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("its certificate does not verify");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the connection was closed");
    default:
        return QStringLiteral("a network error");
    }
}

} // namespace

GrammarClient::GrammarClient(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QList<grammar::Finding>>();
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &GrammarClient::sendNext);
}

GrammarClient::~GrammarClient()
{
    clear();
}

void GrammarClient::setAccount(const Account &account)
{
    m_account = account;
    clear();
}

void GrammarClient::clear()
{
    m_queue.clear();
    m_next.stop();
    m_retryMs = 0;
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void GrammarClient::check(quint64 tag, const QString &text)
{
    m_queue.push_back({tag, text});
    if (!m_reply && !m_next.isActive())
        m_next.start(0);
}

int GrammarClient::waitForLimits(int characters) const
{
    const qint64 t = now();
    int requests = 0;
    int sent = 0;
    for (const Sent &s : m_sent) {
        if (t - s.at < 60000) {
            ++requests;
            sent += s.characters;
        }
    }
    if (requests < mostRequestsPerMinute && sent + characters <= mostCharactersPerMinute)
        return 0;
    // Until enough of the last minute's requests are a minute old.
    for (const Sent &s : m_sent) {
        if (t - s.at >= 60000)
            continue;
        --requests;
        sent -= s.characters;
        if (requests < mostRequestsPerMinute && sent + characters <= mostCharactersPerMinute)
            return int(60000 - (t - s.at)) + 1;
    }
    return 60000;
}

void GrammarClient::sendNext()
{
    if (m_reply || m_queue.empty() || !m_account.endpoint.isValid())
        return;
    const Job &job = m_queue.front();
    // The public server's limits; a server on this machine has none.
    const bool local = network::isOnThisMachine(m_account.endpoint.host());
    if (const int wait = local ? 0 : waitForLimits(int(job.text.size())); wait > 0) {
        m_next.start(wait);
        return;
    }
    while (!m_sent.empty() && now() - m_sent.front().at >= 60000)
        m_sent.pop_front();
    m_sent.push_back({now(), int(job.text.size())});

    CheckRequest request;
    request.text = job.text;
    request.language = languageFor(job.text);
    request.motherTongue = m_account.motherTongue;
    request.username = m_account.username;
    request.apiKey = m_account.apiKey;
    request.disabledRules = m_disabledRules;

    const network::Limits limits{m_options.timeoutMs, m_options.totalTimeoutMs, m_options.mostReplyBytes,
                                 m_options.extraCaCertificates};
    QNetworkRequest http = network::secureRequest(m_account.endpoint, limits);
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    http.setRawHeader("Accept", "application/json");
    // Made when first needed: the window starts without it.
    if (!m_network)
        m_network = network::newManager(this);
    QNetworkReply *reply = m_network->post(http, checkRequestBody(request));
    m_reply = reply;
    // A reply that drips or never ends is given up, and tried again later.
    auto *bounds = new network::ReplyLimits(reply, limits);
    connect(reply, &QNetworkReply::finished, this, [this, reply, bounds] { finished(reply, *bounds); });
}

void GrammarClient::finished(QNetworkReply *reply, const network::ReplyLimits &bounds)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString host = network::hostAndPort(m_account.endpoint);
    if (bounds.timedOut()) {
        retryLater(QStringLiteral("%1: no complete answer within %2 seconds").arg(host).arg(m_options.totalTimeoutMs / 1000));
        return;
    }
    if (bounds.tooLarge()) {
        retryLater(QStringLiteral("%1: its answer was larger than %2 MB")
                       .arg(host)
                       .arg(m_options.mostReplyBytes / (1024 * 1024)));
        return;
    }
    if (status == 429 || status >= 500) {
        retryLater(QStringLiteral("%1 answered HTTP %2%3")
                       .arg(host)
                       .arg(status)
                       .arg(status == 429 ? QStringLiteral(" (too many requests)") : QString()));
        return;
    }
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        retryLater(host + QStringLiteral(": ") + reasonOf(reply, m_options.timeoutMs));
        return;
    }
    const Job job = m_queue.front();
    m_queue.pop_front();
    m_retryMs = 0;
    if (m_unreachable) {
        m_unreachable = false;
        emit reachable();
    }
    QList<Finding> findings;
    if (status == 200) {
        try {
            for (Finding &finding : parseCheckReply(reply->readAll(), int(job.text.size())))
                findings << std::move(finding);
        } catch (const Error &) {
            // Not a reply to read: no findings for this text.
        }
    } else {
        // Another refusal (a text too long, a bad field): this text goes
        // without findings; trying it again would be refused again.
        emit unreachable(QStringLiteral("Grammar service refused a text: %1 answered HTTP %2").arg(host).arg(status));
        m_unreachable = true;
    }
    emit checked(job.tag, findings);
    if (!m_queue.empty())
        m_next.start(0);
}

void GrammarClient::retryLater(const QString &why)
{
    m_unreachable = true;
    emit unreachable(QStringLiteral("Grammar service not reachable: ") + why);
    m_retryMs = m_retryMs == 0 ? m_options.firstRetryMs : std::min(m_retryMs * 2, 60000);
    m_next.start(m_retryMs);
}

} // namespace grammar
