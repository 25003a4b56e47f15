// The start-up load's real requests end with their owner.
#include "ServerTestCase.h"

#include "services/AppServices.h"
#include "viewmodels/shell/AppCalls.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace quenvia;
using namespace quenvia::test;

class AppCallsTest : public ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void ownerGoneAbortsTheRequests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("sections") << "/v1/main-sections/";
        QTest::newRow("profiles") << "/v1/account/profiles";
    }

    void ownerGoneAbortsTheRequests()
    {
        QFETCH(QString, path);
        ScriptedAnswer slow = json("[]");
        // Far longer than the owner lives, so an early end can come only from the request being
        // given up.
        slow.delayMs = 3000;
        m_server.on("GET", path.toStdString(), slow);
        const AppCalls calls = AppCalls::from(AppServices::current());
        auto *owner = new QObject;
        // The owner is deleted from the event loop, while outcomeOf is still waiting for the
        // answer.
        QTimer::singleShot(100, owner, [owner] { owner->deleteLater(); });
        QElapsedTimer clock;
        clock.start();
        std::optional<ApiError> error;
        // The path column also chooses the call, so the delayed path and the request sent belong
        // together.
        if (path.contains(QStringLiteral("sections")))
            error = outcomeOf(calls.getSections(owner)).error;
        else
            error = outcomeOf(calls.getProfiles(owner)).error;
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::cancelled);
        // The bound lies between the 100 ms at which the owner goes and the 3000 ms of the answer:
        // a call that waited for the answer would exceed it.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(AppCallsTest)
#include "tst_appcalls.moc"
