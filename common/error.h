#pragma once

#include <QString>

#include <stdexcept>

// The one kind of failure a command lets pass to the user. The message says
// what went wrong; the optional inner message is the deeper reason, and the
// error report shows it instead when it has text.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, const QString &innerMessage = {})
        : std::runtime_error(message.toStdString())
        , m_inner(innerMessage)
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
    QString innerMessage() const { return m_inner; }

private:
    QString m_inner;
};
