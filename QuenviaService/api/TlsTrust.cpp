#include "api/TlsTrust.h"

#include "storage/AppSettings.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <optional>

namespace quenvia {

namespace {

struct TrustState
{
    QList<QSslCertificate> extra;
    std::optional<QSslConfiguration> configuration;
    bool bundleRead = false;
};

TrustState &state()
{
    static TrustState s;
    return s;
}

QList<QSslCertificate> readPem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

void readBundleOnce()
{
    TrustState &s = state();
    if (s.bundleRead)
        return;
    s.bundleRead = true;
    const QString path = TlsTrust::caBundlePath();
    if (path.isEmpty())
        return;
    const QList<QSslCertificate> bundle = readPem(path);
    if (bundle.isEmpty()) {
        std::fprintf(stderr, "CA bundle has no readable certificate: %s\n", qPrintable(path));
        return;
    }
    s.extra += bundle;
}

} // namespace

QString TlsTrust::caBundlePath()
{
    return AppSettings::caBundlePath();
}

QSslConfiguration TlsTrust::configuration()
{
    TrustState &s = state();
    if (!s.configuration) {
        readBundleOnce();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!s.extra.isEmpty())
            configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + s.extra);
        s.configuration = configuration;
    }
    return *s.configuration;
}

void TlsTrust::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    readBundleOnce();
    state().extra += certificates;
    state().configuration.reset();
}

void TlsTrust::resetForTesting()
{
    state() = TrustState{};
}

bool TlsTrust::addCaCertificatesFromFile(const QString &path)
{
    const QList<QSslCertificate> certificates = readPem(path);
    if (certificates.isEmpty())
        return false;
    addCaCertificates(certificates);
    return true;
}

} // namespace quenvia
