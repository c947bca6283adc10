#pragma once

#include "weblink.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace translate {

// The LibreTranslate service's HTTP interface: POST <address>/translate with
// a JSON body, a JSON reply. Only building and reading here; sending is the
// transport's business.

// {"q": ..., "source": "en"|"ru", "target": "ru"|"en", "format": "text"},
// plus "api_key" when a key is given. The text's CR LF breaks go out as LF.
QByteArray libreTranslateRequestBody(QStringView text, Direction direction, const QString &key);

// The "translatedText" of a reply, cleaned (cleanTranslation()), its line
// breaks as CR LF. Throws Error when the body is not JSON holding that string.
QString libreTranslateTranslation(const QByteArray &body);

// The service's own "error" text from a failure reply, fit to show
// (shownServiceText(): the key gone, plain text, at most 200 characters).
// Empty when the body carries none.
QString libreTranslateErrorText(const QByteArray &body, QStringView key = {});

// The address of its /translate endpoint from the address a user set, by
// network::serviceEndpoint()'s rules, or an empty URL with `problem`
// saying why not.
QUrl libreTranslateEndpoint(const QString &address, QString *problem);

} // namespace translate
