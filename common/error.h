#pragma once

#include <QString>

#include <functional>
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
    // What the report shows: the inner message where it has text.
    QString shownMessage() const { return m_inner.isEmpty() ? message() : m_inner; }

    // Something the user can do about it at once, offered beside OK in the
    // report (for example "Open Settings…").
    Error &offering(const QString &label, std::function<void()> action)
    {
        m_remedyLabel = label;
        m_remedy = std::move(action);
        return *this;
    }
    QString remedyLabel() const { return m_remedyLabel; }
    const std::function<void()> &remedy() const { return m_remedy; }

private:
    QString m_inner;
    QString m_remedyLabel;
    std::function<void()> m_remedy;
};

// The user stopped a command (Escape during a translation): it ends, and
// nothing is reported.
class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};
