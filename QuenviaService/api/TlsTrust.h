#pragma once
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

#include <future>
#include <memory>
#include <optional>

namespace quenvia {

// Which certificate authorities HTTPS connections trust: the system store,
// plus the optional CA bundle an operator configures (read once, by the first
// prepare() or use), plus any CA added. Verification is never turned off. The
// bundle must be a regular file of at most maxBundleBytes; anything else is
// refused with a log line and only the system store is trusted. Main thread
// only; the files are read on a thread of their own.
class TlsTrust
{
public:
    static constexpr qint64 maxBundleBytes = 4LL * 1024 * 1024;

    TlsTrust();
    ~TlsTrust();
    TlsTrust(const TlsTrust &) = delete;
    TlsTrust &operator=(const TlsTrust &) = delete;

    // The trust of the app's connections: the one the composition root gave
    // (AppServices), else one made on first use.
    static std::shared_ptr<TlsTrust> shared();
    static void useShared(std::shared_ptr<TlsTrust> trust);

    // Starts reading the CA bundle and the system store beside the GUI thread,
    // so that the first connection finds them ready. Later calls do nothing.
    void prepare();
    // The TLS configuration every request uses (waits for prepare()'s read).
    QSslConfiguration configuration();
    // The configured CA bundle file when it was accepted (empty when none is
    // set or it was refused). The image loader and the player use the same file.
    QString caBundlePath();
    // Trusts more authorities from now on (tests add their CA this way).
    void addCaCertificates(const QList<QSslCertificate> &certificates);
    // Reads PEM certificates from a file (a regular file within the bound); false when it holds none.
    bool addCaCertificatesFromFile(const QString &path);

    struct Loaded
    {
        QString bundlePath; // empty when none is set or it was refused
        QList<QSslCertificate> bundle;
        QList<QSslCertificate> system; // read only when a bundle is used
    };

private:
    const Loaded &loaded();

    std::shared_future<Loaded> m_loaded;
    QList<QSslCertificate> m_extra;
    std::optional<QSslConfiguration> m_configuration;
};

} // namespace quenvia
