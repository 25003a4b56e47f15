/*
 * Builds the paths of the generated certificates, keys and media under one common folder.
 */
#include "TestPaths.h"

#include <QDir>

namespace quenvia::test {

QString generatedDir()
{
    // The variable is read on each call, so a change shows in later paths. Set but empty counts as
    // unset and gives the built-in default.
    const QByteArray fromEnv = qgetenv("QUENVIA_GENERATED_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(QUENVIA_GENERATED_DIR_DEFAULT) : QString::fromLocal8Bit(fromEnv);
}

QString caCertificatePath() { return generatedDir() + QStringLiteral("/pki/ca.pem"); }
QString otherCaCertificatePath() { return generatedDir() + QStringLiteral("/pki/other-ca.pem"); }
QString serverCertificatePath() { return generatedDir() + QStringLiteral("/pki/server.pem"); }
QString serverKeyPath() { return generatedDir() + QStringLiteral("/pki/server-key.pem"); }
QString mediaDir() { return generatedDir() + QStringLiteral("/media"); }

} // namespace quenvia::test
