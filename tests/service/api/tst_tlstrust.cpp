#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ApiTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Ends a wait on a FIFO that nobody writes: after `after`, opens it for writing and closes it at
// once, so a reader blocked on it sees its end. Tells whether it had to.
class FifoUnblocker
{
public:
    FifoUnblocker(const QString &path, std::chrono::milliseconds after)
        : m_thread([this, name = QFile::encodeName(path), after] {
            const auto until = std::chrono::steady_clock::now() + after;
            while (!m_stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (m_stop)
                return;
            // Fails (no reader) unless someone is blocked reading it.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_unblocked = true;
                ::close(fd);
            }
        })
    {
    }
    ~FifoUnblocker()
    {
        m_stop = true;
        m_thread.join();
    }
    bool unblocked() const { return m_unblocked; }

private:
    std::atomic_bool m_stop = false;
    std::atomic_bool m_unblocked = false;
    std::thread m_thread;
};

} // namespace

class TstTlsTrust : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;
    QTemporaryDir m_dir;
    // Each test starts with the trust a new run of the app makes: it reads the bundle setting anew.
    std::shared_ptr<TlsTrust> m_trust;

    // A fresh session each time: a manager reuses a verified connection.
    HttpResponse get()
    {
        HttpSession session;
        session.setTrust(m_trust);
        HttpRequest request;
        request.request.setUrl(QUrl(m_server.baseUrl() + QStringLiteral("v1/ping")));
        request.description = QStringLiteral("GET v1/ping");
        return QCoro::waitFor(session.perform(request));
    }

private Q_SLOTS:
    void init()
    {
        m_server.on("GET", "/v1/ping", json("{}"));
        qunsetenv("QUENVIA_CA_BUNDLE");
        m_trust = std::make_shared<TlsTrust>();
    }
    void cleanupTestCase()
    {
        qunsetenv("QUENVIA_CA_BUNDLE");
    }

    void bundle_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("system store only") << QString() << false;
        QTest::newRow("bundle of another authority") << otherCaCertificatePath() << false;
        QTest::newRow("bundle that does not exist") << QStringLiteral("/nonexistent/ca.pem") << false;
        QTest::newRow("bundle with the server's authority") << caCertificatePath() << true;
    }
    void bundle()
    {
        QFETCH(QString, bundle);
        QFETCH(bool, trusted);
        if (!bundle.isEmpty())
            qputenv("QUENVIA_CA_BUNDLE", bundle.toLocal8Bit());
        const HttpResponse response = get();
        QCOMPARE(response.isSuccess(), trusted);
        if (!trusted) {
            QCOMPARE(response.error->kind(), ApiError::Kind::transport);
            QCOMPARE(response.networkError, QNetworkReply::SslHandshakeFailedError);
        }
    }

    // A bundle that is not a regular file within the bound is refused at once: not waited for (a FIFO),
    // not read without end (a device), not held in memory (a huge file); the player gets no bundle either.
    void bundleThatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("file over the bound, the authority at its start") << QStringLiteral("huge");
    }
    void bundleThatIsNoPlainFile()
    {
        QFETCH(QString, kind);
        QString path = m_dir.filePath(kind);
        if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || errno == EEXIST);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/null");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile ca(caCertificatePath());
            QVERIFY(ca.open(QIODevice::ReadOnly));
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
            huge.write(ca.readAll());
            // Text outside the PEM blocks is skipped by the parser, so only the size is wrong.
            huge.write(QByteArray(TlsTrust::maxBundleBytes, '\n'));
        }
        qputenv("QUENVIA_CA_BUNDLE", path.toLocal8Bit());
        const FifoUnblocker unblocker(path, std::chrono::seconds(3));
        QElapsedTimer clock;
        clock.start();
        const HttpResponse response = get();
        QVERIFY2(!unblocker.unblocked(), "waited for a writer of the FIFO");
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(!response.isSuccess());
        QCOMPARE(response.networkError, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(m_trust->caBundlePath(), QString());
    }

    void bundleWithinTheBound()
    {
        qputenv("QUENVIA_CA_BUNDLE", caCertificatePath().toLocal8Bit());
        m_trust->prepare();
        QCOMPARE(m_trust->caBundlePath(), caCertificatePath());
        QVERIFY(get().isSuccess());
    }

    void testAuthorityAddedInCode()
    {
        QVERIFY(!get().isSuccess());
        QVERIFY(m_trust->addCaCertificatesFromFile(caCertificatePath()));
        QVERIFY(get().isSuccess());
        QVERIFY(!m_trust->addCaCertificatesFromFile(QStringLiteral("/nonexistent/ca.pem")));
    }
};

QTEST_GUILESS_MAIN(TstTlsTrust)
#include "tst_tlstrust.moc"
