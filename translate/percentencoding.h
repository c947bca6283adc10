#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace translate {

// Percent-encodes the UTF-8 bytes of `text` with upper-case hex digits,
// keeping ASCII letters, digits, "-._~" and the characters of `alsoKept` as
// they are. Throws Error for a lone surrogate, which UTF-8 cannot carry
// (QString::toUtf8 would silently turn it into "?").
QString percentEncode(QStringView text, const QByteArray &alsoKept = {});

} // namespace translate
