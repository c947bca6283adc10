#include "languagetool.h"

#include "error.h"
#include "serviceaddress.h"
#include "scriptcount.h"
#include "text/characters.h"
#include "servicetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace grammar {

namespace {

void addField(QByteArray &body, const char *name, const QString &value)
{
    if (!body.isEmpty())
        body += '&';
    body += name;
    body += '=';
    body += QUrl::toPercentEncoding(value);
}

bool hasControl(const QString &text)
{
    for (QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

} // namespace

QByteArray checkRequestBody(const CheckRequest &request)
{
    QByteArray body;
    addField(body, "text", request.text);
    addField(body, "language", request.language);
    if (!request.motherTongue.isEmpty())
        addField(body, "motherTongue", request.motherTongue);
    if (!request.username.isEmpty() && !request.apiKey.isEmpty()) {
        addField(body, "username", request.username);
        addField(body, "apiKey", request.apiKey);
    }
    if (!request.disabledRules.isEmpty())
        addField(body, "disabledRules", request.disabledRules.join(u','));
    return body;
}

QString languageFor(QStringView text)
{
    return countScripts(text).mostlyCyrillic() ? QStringLiteral("ru-RU") : QStringLiteral("en-US");
}

std::vector<Finding> parseCheckReply(const QByteArray &body, int textLength)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonValue matches = document.object().value(QStringLiteral("matches"));
    if (error.error != QJsonParseError::NoError || !document.isObject() || !matches.isArray())
        throw Error(QStringLiteral("The grammar service's reply could not be read."));
    std::vector<Finding> findings;
    // More than a text of the request's size can usefully hold (one a word
    // or so): the rest of a flood is not read, so the window never stalls.
    const std::size_t most = std::size_t(std::max(1, textLength / 4)) + 100;
    for (const QJsonValue &value : matches.toArray()) {
        if (findings.size() >= most)
            break;
        const QJsonObject match = value.toObject();
        const QJsonValue offset = match.value(QStringLiteral("offset"));
        const QJsonValue length = match.value(QStringLiteral("length"));
        if (!offset.isDouble() || !length.isDouble())
            continue;
        const double start = offset.toDouble();
        const double size = length.toDouble();
        if (start < 0 || size <= 0 || start + size > textLength || start != int(start) || size != int(size))
            continue;
        Finding finding;
        finding.offset = int(start);
        finding.length = int(size);
        QString message = match.value(QStringLiteral("message")).toString();
        if (message.isEmpty())
            message = match.value(QStringLiteral("shortMessage")).toString();
        finding.message = network::shownServiceText(message);
        finding.ruleId = network::shownServiceText(
            match.value(QStringLiteral("rule")).toObject().value(QStringLiteral("id")).toString());
        for (const QJsonValue &replacement : match.value(QStringLiteral("replacements")).toArray()) {
            const QString text = replacement.toObject().value(QStringLiteral("value")).toString();
            if (text.isEmpty() || hasControl(text) || text.size() > 1000)
                continue;
            finding.replacements << text;
            if (finding.replacements.size() == 5)
                break;
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

QUrl checkEndpoint(const QString &address, QString *problem)
{
    return network::serviceEndpoint(address, QStringLiteral("/v2/check"), problem);
}

QList<int> pieceStarts(QStringView paragraph, int limit)
{
    QList<int> starts{0};
    int start = 0;
    while (paragraph.size() - start > limit) {
        // The last sentence end within the limit, else the last space.
        int cut = -1;
        for (int i = start + limit - 1; i > start; --i) {
            if (paragraph[i].isSpace() && text::isSentenceMark(paragraph[i - 1])) {
                cut = i + 1;
                break;
            }
        }
        if (cut < 0) {
            for (int i = start + limit - 1; i > start; --i) {
                if (paragraph[i].isSpace()) {
                    cut = i + 1;
                    break;
                }
            }
        }
        if (cut < 0) {
            cut = start + limit;
            if (paragraph[cut - 1].isHighSurrogate())
                --cut; // never between the halves of a pair
        }
        starts << cut;
        start = cut;
    }
    return starts;
}

} // namespace grammar
