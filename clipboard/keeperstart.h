#pragma once

#include <QByteArray>

namespace clipboard {

// On X11 the clipboard's text lives in the program that copied it. Starts
// the keeper (pellavine-clipboard-keeper, beside the program or in its
// libexec folder), hands it the text (UTF-8) and returns once the keeper
// owns the clipboard, or at once when it cannot start. Elsewhere the
// system keeps the text and this does nothing.
void startKeeper(const QByteArray &text);

} // namespace clipboard
