#include "urlopener.h"

#include <QDesktopServices>

namespace UrlOpener {

namespace {

Opener &opener()
{
    static Opener instance;
    return instance;
}

} // namespace

void open(const QString &address)
{
    // Strict parsing of the encoded form keeps every escape as written.
    const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace UrlOpener
