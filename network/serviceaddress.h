#pragma once

#include <QString>
#include <QUrl>

namespace network {

// The address of a service a user may set: https, or plain http only for a
// host on this machine (localhost, 127.0.0.0/8, ::1), with no user
// information, query or fragment. Returns the address of its endpoint
// `path` ("/translate", "/v2/check"), put after the address's own path,
// or an empty URL with `problem` saying why not.
QUrl serviceEndpoint(const QString &address, const QString &path, QString *problem);
bool isOnThisMachine(const QString &host);

} // namespace network
