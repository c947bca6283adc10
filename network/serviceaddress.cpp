#include "serviceaddress.h"

#include <QHostAddress>

namespace network {

bool isOnThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl serviceEndpoint(const QString &address, const QString &path, QString *problem)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    QString why;
    if (address.trimmed().isEmpty())
        why = QStringLiteral("is empty");
    else if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        why = QStringLiteral("must be an https address, such as https://service.example.org");
    else if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        why = QStringLiteral("must be the service's address alone, without user, query or fragment");
    else if (scheme == QLatin1String("http") && !isOnThisMachine(url.host()))
        why = QStringLiteral("must use https; plain http is only for a service on this machine");
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return {};
    }
    QUrl endpoint = url;
    QString base = endpoint.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    endpoint.setPath(base + path);
    return endpoint;
}

} // namespace network
