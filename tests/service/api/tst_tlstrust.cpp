#include <QTest>

#include "ApiTestSupport.h"

using namespace quenvia;
using namespace quenvia::test;

class TstTlsTrust : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;

    // A fresh session each time: a manager reuses a verified connection.
    HttpResponse get()
    {
        HttpSession session;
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
        TlsTrust::resetForTesting();
    }
    void cleanupTestCase()
    {
        qunsetenv("QUENVIA_CA_BUNDLE");
        TlsTrust::resetForTesting();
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

    void testAuthorityAddedInCode()
    {
        QVERIFY(!get().isSuccess());
        QVERIFY(TlsTrust::addCaCertificatesFromFile(caCertificatePath()));
        QVERIFY(get().isSuccess());
        QVERIFY(!TlsTrust::addCaCertificatesFromFile(QStringLiteral("/nonexistent/ca.pem")));
    }
};

QTEST_GUILESS_MAIN(TstTlsTrust)
#include "tst_tlstrust.moc"
