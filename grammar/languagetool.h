#pragma once

#include "finding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace grammar {

// LanguageTool's HTTP interface, built and read here; sending is the
// client's business. POST <address>/v2/check with form fields, a JSON reply.

// The public server's limits: characters in one request, and per minute
// requests and characters.
inline constexpr int mostCharactersPerRequest = 20000;
inline constexpr int mostRequestsPerMinute = 20;
inline constexpr int mostCharactersPerMinute = 75000;

struct CheckRequest {
    QString text;
    QString language;     // "ru-RU", "en-US"
    QString motherTongue; // optional
    QString username;     // optional, with apiKey: a premium account
    QString apiKey;
    QStringList disabledRules;
};

// The form body: text, language, and the optional fields that are set.
QByteArray checkRequestBody(const CheckRequest &request);

// "ru-RU" for text mostly in Cyrillic letters, "en-US" otherwise.
QString languageFor(QStringView text);

// The findings of a reply for a text of `textLength` UTF-16 units, at most
// one per four characters (and a hundred). Findings outside the text are
// left out, and replacements holding control
// characters; messages are made fit to show. Throws Error when the body is
// not a JSON object with a "matches" array.
std::vector<Finding> parseCheckReply(const QByteArray &body, int textLength);

// <address>/v2/check for a server address a user may set: https, or plain
// http on this machine only; an empty URL with `problem` saying why not.
QUrl checkEndpoint(const QString &address, QString *problem);

// Where a long paragraph is cut so each piece stays within `limit`
// characters with its sentences whole: the pieces' start offsets (the
// first is 0). A sentence longer than the limit is cut at a space, or
// where it must.
QList<int> pieceStarts(QStringView paragraph, int limit = mostCharactersPerRequest);

} // namespace grammar
