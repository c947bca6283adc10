#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

// An error a command lets pass to the user, with its message.
class CommandError : public std::runtime_error
{
public:
    explicit CommandError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// Ends a command quietly; the report shows nothing for it.
struct SilentAbort {
};

// The one place where errors that leave a command are shown: a message box
// titled with the application title, the error icon and one OK button.
namespace ErrorReport {

inline const QString applicationTitle = QStringLiteral("Orvanta");

// A message ending in a character above "." gets a "." appended.
QString displayText(const QString &message);

// The message of an exception, or of its innermost nested one if that has text.
QString messageOf(std::exception_ptr error);

void report(std::exception_ptr error);

// Tests replace the box to read the message; an empty function restores it.
using Presenter = std::function<void(const QString &text)>;
void setPresenter(Presenter presenter);

// Runs one command; whatever it throws goes to the report.
template <typename Handler>
void run(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        report(std::current_exception());
    }
}

} // namespace ErrorReport
