#include "api/TlsTrust.h"

#include "storage/AppSettings.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <optional>

namespace quenvia {

namespace {

using Loaded = TlsTrust::Loaded;

std::shared_ptr<TlsTrust> &sharedTrust()
{
    static std::shared_ptr<TlsTrust> trust;
    return trust;
}

// The file's bytes, or nothing (with a log line) unless it is a regular file within the bound. Opened
// without blocking, so a FIFO or a device is refused instead of waited for or read without end.
std::optional<QByteArray> readBundleFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "CA bundle is not a regular file: %s\n", qPrintable(path));
    } else if (info.st_size > TlsTrust::maxBundleBytes) {
        std::fprintf(stderr, "CA bundle is larger than %lld bytes: %s\n", TlsTrust::maxBundleBytes, qPrintable(path));
    } else {
        QByteArray data;
        char buffer[64 * 1024];
        ssize_t got = 0;
        // The bound holds even for a file that grows while it is read.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && data.size() <= TlsTrust::maxBundleBytes)
            data.append(buffer, got);
        if (data.size() > TlsTrust::maxBundleBytes)
            std::fprintf(stderr, "CA bundle is larger than %lld bytes: %s\n", TlsTrust::maxBundleBytes,
                         qPrintable(path));
        else if (got == 0)
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

QList<QSslCertificate> readPem(const QString &path)
{
    const std::optional<QByteArray> bytes = readBundleFile(path);
    return bytes ? QSslCertificate::fromData(*bytes, QSsl::Pem) : QList<QSslCertificate>{};
}

Loaded load(const QString &path)
{
    Loaded loaded;
    if (path.isEmpty())
        return loaded;
    loaded.bundle = readPem(path);
    if (loaded.bundle.isEmpty()) {
        std::fprintf(stderr, "CA bundle has no readable certificate: %s\n", qPrintable(path));
        return loaded;
    }
    loaded.bundlePath = path;
    // The system store is what takes long (hundreds of files); only a bundle needs it read here.
    loaded.system = QSslConfiguration::systemCaCertificates();
    return loaded;
}

} // namespace

TlsTrust::TlsTrust() = default;

TlsTrust::~TlsTrust()
{
    // The reading thread must not outlive what it reads for.
    if (m_loaded.valid())
        m_loaded.wait();
}

std::shared_ptr<TlsTrust> TlsTrust::shared()
{
    auto &trust = sharedTrust();
    if (!trust)
        trust = std::make_shared<TlsTrust>();
    return trust;
}

void TlsTrust::useShared(std::shared_ptr<TlsTrust> trust)
{
    sharedTrust() = std::move(trust);
}

const Loaded &TlsTrust::loaded()
{
    prepare();
    return m_loaded.get();
}

void TlsTrust::prepare()
{
    if (!m_loaded.valid())
        m_loaded = std::async(std::launch::async, load, AppSettings::caBundlePath()).share();
}

QString TlsTrust::caBundlePath()
{
    return loaded().bundlePath;
}

QSslConfiguration TlsTrust::configuration()
{
    if (!m_configuration) {
        const Loaded &l = loaded();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!l.bundle.isEmpty() || !m_extra.isEmpty()) {
            const QList<QSslCertificate> system =
                l.bundle.isEmpty() ? QSslConfiguration::systemCaCertificates() : l.system;
            configuration.setCaCertificates(system + l.bundle + m_extra);
        }
        m_configuration = configuration;
    }
    return *m_configuration;
}

void TlsTrust::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extra += certificates;
    m_configuration.reset();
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
