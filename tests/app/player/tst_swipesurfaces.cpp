// The pan rule as a table, and drags walked across the on-demand player's swipe surface.
#include "player/PanRule.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

using namespace quenvia;

class TestSwipeSurfaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panRule_data();
    void panRule();
    void dragWalk_data();
    void dragWalk();
};

// Qt Test pairs this with panRule by the _data suffix and runs that method once for each row.
void TestSwipeSurfaces::panRule_data()
{
    QTest::addColumn<QPointF>("translation");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<PanState>("state");
    QTest::addColumn<bool>("callback");
    QTest::addColumn<double>("reported"); // NaN: nothing reported

    // Serves as the expected value for "no report" and, in the last row, also as the input
    // velocity.
    const double none = std::nan("");
    const QPointF right(200, 10);
    QTest::newRow("fast right, ended") << right << 1500.0 << PanState::ended << true << 1500.0;
    QTest::newRow("fast left, cancelled") << QPointF(-200, 0) << -1500.0 << PanState::cancelled << true << -1500.0;
    QTest::newRow("began") << right << 1500.0 << PanState::began << true << none;
    QTest::newRow("changed") << right << 1500.0 << PanState::changed << true << none;
    // One unit more of vertical than horizontal travel is enough to reject the pan, however fast
    // it is; the next row shows that equal travel passes.
    QTest::newRow("mostly vertical, fast") << QPointF(50, -51) << 5000.0 << PanState::ended << true << none;
    QTest::newRow("tie counts as horizontal") << QPointF(80, 80) << 700.0 << PanState::ended << true << 700.0;
    QTest::newRow("exactly 600") << right << 600.0 << PanState::ended << true << none;
    QTest::newRow("600.5") << right << 600.5 << PanState::ended << true << 600.5;
    // Floats near 600 are about 0.00006 apart, so 600.00001 becomes exactly 600 and does not
    // exceed the limit, whereas 600.5 is exact in a float and does.
    QTest::newRow("just above 600 in doubles, 600 in floats") << right << 600.00001 << PanState::ended << true << none;
    QTest::newRow("-600") << right << -600.0 << PanState::ended << true << none;
    // The report is limited to 10000 in size and keeps its sign, so -25000 becomes -10000.
    QTest::newRow("25000 left") << QPointF(-300, 0) << -25000.0 << PanState::ended << true << -10000.0;
    QTest::newRow("10000 exactly") << right << 10000.0 << PanState::ended << true << 10000.0;
    QTest::newRow("12000 right") << right << 12000.0 << PanState::ended << true << 10000.0;
    // This number has no exact float form, so the expected value takes the same trip through
    // float; the plain double would not compare equal.
    QTest::newRow("32-bit precision") << right << 1234.56789 << PanState::ended << true << double(float(1234.56789));
    QTest::newRow("no callback") << right << 1500.0 << PanState::ended << false << none;
    QTest::newRow("NaN velocity") << right << none << PanState::ended << true << none;
}

void TestSwipeSurfaces::panRule()
{
    QFETCH(QPointF, translation);
    QFETCH(double, velocity);
    QFETCH(PanState, state);
    QFETCH(bool, callback);
    QFETCH(double, reported);

    const auto result = PanRule::reportedVelocity(translation, velocity, state, callback);
    if (std::isnan(reported)) {
        // The fallback 0 only keeps the failure message valid when the optional is empty, as the
        // message may be built either way.
        QVERIFY2(!result, qPrintable(QString::number(result.value_or(0))));
    } else {
        QVERIFY(result);
        QCOMPARE(*result, reported);
    }
}

void TestSwipeSurfaces::dragWalk_data()
{
    QTest::addColumn<QPoint>("step");   // per move event
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expectedSign"); // 0: nothing reported

    QTest::newRow("fast right") << QPoint(40, 0) << 20 << 10 << 1;     // 2000 points/s
    QTest::newRow("fast left") << QPoint(-40, 2) << 20 << 10 << -1;
    QTest::newRow("slow right") << QPoint(5, 0) << 20 << 20 << 0;      // 250 points/s
    QTest::newRow("fast vertical") << QPoint(2, 40) << 20 << 10 << 0;
}

void TestSwipeSurfaces::dragWalk()
{
    QFETCH(QPoint, step);
    QFETCH(int, stepMs);
    QFETCH(int, steps);
    QFETCH(int, expectedSign);

    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setInitialProperties({});
    view.setSource(QUrl(QStringLiteral("qrc:/Quenvia/player/NewSwipeView.qml")));
    // A QML loading error ends the test here, before the root object is used.
    QCOMPARE(view.status(), QQuickView::Ready);
    view.resize(1280, 720);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The signal is looked up by name at run time, hence the string form of the connection.
    QSignalSpy swiped(view.rootObject(), SIGNAL(testSwiped(double)));

    // Starting from the centre keeps the 400-point horizontal drags inside the 1280-wide window:
    // they end at 1040 or 240.
    QPoint at(640, 360);
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    for (int i = 0; i < steps; ++i) {
        at += step;
        // The delay is waited out before each move, so it sets the real pace of the drag: 40
        // points every 20 ms is 2000 points per second.
        QTest::mouseMove(&view, at, stepMs);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at, 5);

    if (expectedSign == 0) {
        QCOMPARE(swiped.size(), 0);
        return;
    }
    QCOMPARE(swiped.size(), 1);
    const double velocity = swiped.first().first().toDouble();
    // Multiplying by the sign checks direction and speed together: -2000 times -1 passes, while a
    // report in the wrong direction turns negative and fails. Only the limit is compared because
    // real timing varies from run to run.
    QVERIFY2(velocity * expectedSign > 600, qPrintable(QString::number(velocity)));
}

QTEST_MAIN(TestSwipeSurfaces)
#include "tst_swipesurfaces.moc"
