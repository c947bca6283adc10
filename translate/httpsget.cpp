#include "httpsget.h"

#include "error.h"
#include "securerequest.h"
#include "servicetext.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder(body);
    }
    return QString::fromLatin1(body);
}

QString statusLine(const QNetworkReply &reply, int status, QStringView secret)
{
    // The reason phrase is the server's own words: shown filtered and short,
    // and never with the key in it.
    const QByteArray reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    return QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(network::shownServiceText(QString::fromLatin1(reason), secret));
}

QString failureMessage(QNetworkReply::NetworkError error, const QString &service, const QString &host,
                       const QStringList &tlsProblems)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The %1 at %2 refused the connection").arg(service, host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The %1's host %2 was not found").arg(service, host);
    case QNetworkReply::SslHandshakeFailedError:
        return tlsProblems.isEmpty()
            ? QStringLiteral("A secure connection to %1 could not be set up").arg(host)
            : QStringLiteral("A secure connection to %1 could not be set up: %2").arg(host, tlsProblems.join(QStringLiteral("; ")));
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The %1 at %2 closed the connection before its reply was complete").arg(service, host);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("The %1 at %2 did not answer in time").arg(service, host);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("The network is not available to reach %1").arg(host);
    default:
        return QStringLiteral("The request to the %1 at %2 failed (network error %3)")
            .arg(service, host)
            .arg(int(error));
    }
}

} // namespace

QString hostAndPort(const QUrl &url)
{
    return network::hostAndPort(url);
}

namespace {

// One request, waited for; network failures throw with our own messages.
// The reply's status comes back whatever it is, for the caller to judge.
HttpReply exchange(const QUrl &url, const QByteArray *postBody, const QByteArray &contentType,
                   const HttpsGetOptions &options, QStringView secret)
{
    const QString host = hostAndPort(url);
    const network::Limits limits{options.transferTimeoutMs, options.totalTimeoutMs, options.mostReplyBytes,
                                 options.extraCaCertificates};
    QNetworkRequest request = network::secureRequest(url, limits);
    request.setRawHeader("Accept", postBody ? "application/json" : "text/html, */*");
    if (postBody)
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    // A manager of its own: no connection, session or cookie outlives the command.
    QNetworkAccessManager manager;
    QNetworkReply *reply = postBody ? manager.post(request, *postBody) : manager.get(request);
    QStringList tlsProblems;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&tlsProblems](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            tlsProblems << e.errorString();
    });

    // Until the request is on its way (after the TLS handshake, where there
    // is one): connecting.
    bool connectTimedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, reply, [&] {
        connectTimedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::encrypted, &connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, &QTimer::stop);
    connectTimer.start(options.connectTimeoutMs);
    // The whole exchange: a reply that drips in never stalls long enough
    // for the transfer time-out; nor may it grow without end.
    const network::ReplyLimits *bounds = new network::ReplyLimits(reply, limits);

    bool cancelled = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        if (options.wait) {
            options.wait(loop, [&] {
                cancelled = true;
                reply->abort();
            });
        } else {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    connectTimer.stop();

    const std::unique_ptr<QNetworkReply> owned(reply);
    if (cancelled)
        throw Cancelled();
    if (bounds->tooLarge())
        throw Error(QStringLiteral("The %1 at %2 sent a reply larger than %3 MB")
                        .arg(options.service, host)
                        .arg(options.mostReplyBytes / (1024 * 1024)));
    if (bounds->timedOut())
        throw Error(QStringLiteral("The %1 at %2 did not finish its reply within %3 seconds")
                        .arg(options.service, host)
                        .arg(options.totalTimeoutMs / 1000));
    if (connectTimedOut)
        throw Error(QStringLiteral("The %1 at %2 could not be reached in time").arg(options.service, host));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && reply->error() != QNetworkReply::NoError)
        throw Error(failureMessage(reply->error(), options.service, host, tlsProblems));
    HttpReply result;
    result.status = status.toInt();
    result.statusLine = statusLine(*reply, result.status, secret);
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    const bool success = result.status >= 200 && result.status <= 299;
    if (success && reply->error() != QNetworkReply::NoError)
        throw Error(failureMessage(reply->error(), options.service, host, tlsProblems));
    return result;
}

} // namespace

QString httpsGet(const QString &address, const HttpsGetOptions &options, QStringView secret)
{
    const HttpReply reply =
        exchange(QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode), nullptr, {}, options, secret);
    if (reply.status < 200 || reply.status > 299)
        throw Error(reply.statusLine);
    return decodeBody(reply.body, reply.contentType);
}

HttpReply httpPostJson(const QUrl &url, const QByteArray &json, const HttpsGetOptions &options, QStringView secret)
{
    return exchange(url, &json, "application/json", options, secret);
}

HttpReply httpPost(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                   const HttpsGetOptions &options, QStringView secret)
{
    return exchange(url, &body, contentType, options, secret);
}
