#pragma once

#include <QString>
#include <QStringView>

#include <stdexcept>

namespace translate {

// Text that cannot be turned into UTF-8 (a lone half of a surrogate pair).
class EncodingError : public std::runtime_error
{
public:
    explicit EncodingError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// Percent-encodes the UTF-8 bytes of `text` with upper-case hex digits,
// keeping ASCII letters and digits and the characters of `keep` as they are.
// Throws EncodingError for a lone surrogate; QString::toUtf8 would silently
// turn it into "?".
QString percentEncode(QStringView text, QLatin1StringView keep);

} // namespace translate
