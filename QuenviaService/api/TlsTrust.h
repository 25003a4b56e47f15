#pragma once
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

namespace quenvia {

// Which certificate authorities the app's HTTPS connections trust: the system
// store, plus the optional CA bundle an operator configures, plus any CA a
// test adds. Verification is never turned off. Main thread only.
class TlsTrust
{
public:
    // The TLS configuration every API request uses.
    static QSslConfiguration configuration();
    // The configured CA bundle file (empty when none is set). The image
    // loader and the player use the same file.
    static QString caBundlePath();
    // Trusts more authorities from now on (tests add their CA this way).
    static void addCaCertificates(const QList<QSslCertificate> &certificates);
    // Reads PEM certificates from a file; false when it holds none.
    static bool addCaCertificatesFromFile(const QString &path);
    // Forgets added authorities and reads the bundle setting again on next use.
    static void resetForTesting();
};

} // namespace quenvia
