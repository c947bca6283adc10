#include "libretranslate.h"

#include "error.h"
#include "request.h"
#include "serviceaddress.h"
#include "servicetext.h"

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
    return error.isString() ? network::shownServiceText(error.toString(), key) : QString();
}

QUrl libreTranslateEndpoint(const QString &address, QString *problem)
{
    return network::serviceEndpoint(address, QStringLiteral("/translate"), problem);
}

} // namespace translate
