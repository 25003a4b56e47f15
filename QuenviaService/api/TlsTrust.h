#pragma once
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

namespace quenvia {

// Which certificate authorities the app's HTTPS connections trust: the system
// store, plus the optional CA bundle an operator configures, plus any CA a
// test adds. Verification is never turned off. The bundle must be a regular
// file of at most maxBundleBytes; anything else is refused with a log line and
// only the system store is trusted. Main thread only; the files are read on a
// thread of their own.
class TlsTrust
{
public:
    static constexpr qint64 maxBundleBytes = 4LL * 1024 * 1024;

    // Starts reading the CA bundle and the system store beside the GUI thread,
    // so that the first connection finds them ready. Later calls do nothing.
    static void prepare();
    // The TLS configuration every API request uses (waits for prepare()'s read).
    static QSslConfiguration configuration();
    // The configured CA bundle file when it was accepted (empty when none is
    // set or it was refused). The image loader and the player use the same file.
    static QString caBundlePath();
    // Trusts more authorities from now on (tests add their CA this way).
    static void addCaCertificates(const QList<QSslCertificate> &certificates);
    // Reads PEM certificates from a file (a regular file within the bound); false when it holds none.
    static bool addCaCertificatesFromFile(const QString &path);
    // Forgets added authorities and reads the bundle setting again on next use.
    static void resetForTesting();
};

} // namespace quenvia
