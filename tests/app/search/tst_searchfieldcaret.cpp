// The search field's caret under a real X server: it blinks on screen, and a blink draws no frame of
// the scene (an idle search screen costs no rendering).
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <set>

// Puts one SearchField in a bare window, then keeps two records over the same stretch of time: the
// colours seen at one screen pixel in the caret's middle, and the frames the window swaps. The
// test passes when both caret colours turn up while the frame count stays at one or less.
Q_IMPORT_QML_PLUGIN(QuenviaPlugin)

class TestSearchFieldCaret : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blinkDrawsNoSceneFrame();
};

void TestSearchFieldCaret::blinkDrawsNoSceneFrame()
{
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setColor(QColor(0x14, 0x16, 0x1c));
    view.resize(800, 200);
    view.setPosition(0, 0);
    QQmlComponent component(view.engine());
    component.setData(R"(
import QtQuick
import Quenvia
SearchField { x: 40; y: 50; width: 700; text: "бел"; caretShown: true }
)",
                      QUrl(QStringLiteral("qrc:/test/Field.qml")));
    auto *field = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(field, qPrintable(component.errorString()));
    // A created item has no visual parent, and without one it would not be part of the window's
    // scene.
    field->setParentItem(view.contentItem());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QQuickItem *caret = field->findChild<QQuickItem *>(QStringLiteral("caret"));
    QVERIFY(caret);
    // The first frames (fonts, layout) settle.
    QTest::qWait(700);

    int frames = 0;
    // Connected only after the settling wait, so start-up frames don't count.
    connect(&view, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
    const QColor lit = caret->property("color").value<QColor>();
    const QColor unlit = field->property("color").value<QColor>();
    const QPoint spot = caret->mapToGlobal(QPointF(caret->width() / 2, caret->height() / 2)).toPoint();
    std::set<QRgb> seen;
    QElapsedTimer clock;
    clock.start();
    // Three blinks and more.
    while (clock.elapsed() < 1800) {
        // Read from the screen because QQuickWindow's own grabWindow() would render the scene.
        const QImage pixel = view.screen()->grabWindow(0, spot.x(), spot.y(), 1, 1).toImage();
        // Forces full alpha so that only RGB decides a match: 0x0014161c becomes 0xff14161c.
        if (!pixel.isNull())
            seen.insert(pixel.pixel(0, 0) | 0xff000000);
        // Keeps the event loop running between samples, at most about 45 of them (1800 / 40).
        QTest::qWait(40);
    }
    QVERIFY2(seen.count(lit.rgb() | 0xff000000), "the caret was never lit on screen");
    QVERIFY2(seen.count(unlit.rgb() | 0xff000000), "the caret never went dark on screen");
    QVERIFY2(frames <= 1, qPrintable(QStringLiteral("%1 scene frames for three blinks").arg(frames)));
    delete field;
}

QTEST_MAIN(TestSearchFieldCaret)
#include "tst_searchfieldcaret.moc"
