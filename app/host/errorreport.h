#pragma once

#include "error.h"

#include <QString>

#include <exception>
#include <functional>

// The one place where errors that leave a command are shown: a message box
// titled with the application title, the error icon and one OK button.
namespace ErrorReport {

inline const QString applicationTitle = QStringLiteral("Orvanta");

// A message ending in a character above "." gets a "." appended.
QString displayText(const QString &message);

// What the report says for an exception: an Error's inner message when it
// has text, else its message; any other exception's what().
QString messageOf(std::exception_ptr error);

void report(std::exception_ptr error);

// Tests replace the box to read the message; an empty function restores it.
// The presenter gets the remedy's label (empty when there is none) and says
// whether the user took it.
using Presenter = std::function<bool(const QString &text, const QString &remedyLabel)>;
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
