#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Hands web addresses to the user's default browser. Tests put a recorder
// in its place to see the exact address.
namespace UrlOpener {

// The address must already be percent-encoded; it is passed on as it is.
void open(const QString &address);

using Opener = std::function<void(const QUrl &url)>;
void setOpener(Opener opener);

} // namespace UrlOpener
