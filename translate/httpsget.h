#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// One HTTPS GET, waited for on the calling thread while the window keeps
// painting but takes no input. Failures throw Error with a message of
// our own that names the host only: the address carries the service key.
struct HttpsGetOptions {
    int connectTimeoutMs = 15000;
    int transferTimeoutMs = 30000;
    // Trusted beside the system's roots; tests bring their own authority.
    QList<QSslCertificate> extraCaCertificates;
};

QString httpsGet(const QString &address, const HttpsGetOptions &options);
