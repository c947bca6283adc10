#include "libretranslate.h"

#include "error.h"
#include "servicetext.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

namespace translate {

QByteArray libreTranslateRequestBody(QStringView text, Direction direction, const QString &key)
{
    const bool toRussian = direction == Direction::EnglishToRussian;
    QJsonObject body{
        {QStringLiteral("q"), text.toString().replace(QLatin1String("\r\n"), QLatin1String("\n"))},
        {QStringLiteral("source"), toRussian ? QStringLiteral("en") : QStringLiteral("ru")},
        {QStringLiteral("target"), toRussian ? QStringLiteral("ru") : QStringLiteral("en")},
        {QStringLiteral("format"), QStringLiteral("text")},
    };
    if (!key.isEmpty())
        body.insert(QStringLiteral("api_key"), key);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QString libreTranslateTranslation(const QByteArray &body)
{
    QJsonParseError parsed;
    const QJsonDocument reply = QJsonDocument::fromJson(body, &parsed);
    const QJsonValue translation = reply.object().value(QStringLiteral("translatedText"));
    if (parsed.error != QJsonParseError::NoError || !reply.isObject() || !translation.isString())
        throw Error(QStringLiteral("The translation service's reply is not a translation; nothing was changed"));
    QString text = cleanTranslation(translation.toString());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString libreTranslateErrorText(const QByteArray &body, QStringView key)
{
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error"));
    return error.isString() ? shownServiceText(error.toString(), key) : QString();
}

bool isOnThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl libreTranslateEndpoint(const QString &address, QString *problem)
{
    return serviceEndpoint(address, QStringLiteral("/translate"), problem);
}

QUrl serviceEndpoint(const QString &address, const QString &path, QString *problem)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    QString why;
    if (address.trimmed().isEmpty())
        why = QStringLiteral("is empty");
    else if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        why = QStringLiteral("must be an https address, such as https://service.example.org");
    else if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        why = QStringLiteral("must be the service's address alone, without user, query or fragment");
    else if (scheme == QLatin1String("http") && !isOnThisMachine(url.host()))
        why = QStringLiteral("must use https; plain http is only for a service on this machine");
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return {};
    }
    QUrl endpoint = url;
    QString base = endpoint.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    endpoint.setPath(base + path);
    return endpoint;
}

} // namespace translate
