#include "components/QrCodeImage.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <zbar.h>

#include <memory>

using quenvia::QrCodeImage;

namespace {

// The item's own drawing, on a transparent square of the given side.
QImage drawn(QrCodeImage &item, int side = 360)
{
    item.setWidth(side);
    item.setHeight(side);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    return image;
}

// The drawing as it shows on the screens' dark background, in grey levels.
QImage onScreen(const QImage &drawing)
{
    QImage screen(drawing.size(), QImage::Format_RGB32);
    screen.fill(QColor(0x15, 0x15, 0x1f));
    QPainter painter(&screen);
    painter.drawImage(0, 0, drawing);
    painter.end();
    return screen.convertToFormat(QImage::Format_Grayscale8);
}

// What a phone's scanner reads from the picture: the texts of the QR symbols found.
QStringList scanned(const QImage &grey)
{
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
        zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // Tightly packed rows, as the scanner expects them.
    QByteArray pixels;
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                  &zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()));
    zbar::zbar_image_set_data(image.get(), pixels.constData(), static_cast<unsigned long>(pixels.size()), nullptr);
    QStringList texts;
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0)
        return texts;
    for (auto *symbol = zbar::zbar_image_first_symbol(image.get()); symbol; symbol = zbar::zbar_symbol_next(symbol))
        texts << QString::fromUtf8(zbar::zbar_symbol_get_data(symbol),
                                   static_cast<int>(zbar::zbar_symbol_get_data_length(symbol)));
    return texts;
}

bool blank(const QImage &drawing)
{
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            if (qAlpha(drawing.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// The QR code of the sign-in, profile and subscription screens: what a phone reads
// from the drawn picture is the address, byte for byte.
class QrCodeImageTest : public QObject
{
    Q_OBJECT

private slots:
    void scansAsTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("side");
        QTest::newRow("device code page") << QStringLiteral("https://quenvia.example/code?code=7KQ2M9") << 360;
        QTest::newRow("one-time link, long")
            << QStringLiteral("https://quenvia.example/login/onetime?t=eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
                              "eyJzdWIiOiI1ZjBkYjM2Ni0wYjM4LTRmMzgtOWQ3Yi1hMWMyZDNlNGY1YTYifQ.c2lnbmF0dXJl"
                              "&uid=5f0db366-0b38-4f38-9d7b-a1c2d3e4f5a6&go=/subscription/")
            << 360;
        QTest::newRow("site root") << QStringLiteral("https://quenvia.example") << 360;
        QTest::newRow("query with & and =") << QStringLiteral("https://quenvia.example/a?b=1&c=%20d#e") << 360;
        // A smaller frame than the screens use still gives whole, sharp modules.
        QTest::newRow("small frame") << QStringLiteral("https://quenvia.example/code?code=7KQ2M9") << 120;
    }
    void scansAsTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(int, side);
        QrCodeImage item;
        item.setText(address);
        QVERIFY(item.isValid());
        QCOMPARE(scanned(onScreen(drawn(item, side))), QStringList{address});
    }

    // A new address replaces the code; the old one is not scanned any more.
    void followsTheText()
    {
        QrCodeImage item;
        item.setText(QStringLiteral("https://quenvia.example/code?code=AAAA"));
        const int firstModules = item.modules();
        item.setText(QStringLiteral("https://quenvia.example/login/onetime?t=0123456789abcdef0123456789abcdef"
                                    "&uid=5f0db366-0b38-4f38-9d7b-a1c2d3e4f5a6&go=/"));
        QVERIFY(item.modules() > firstModules);
        QCOMPARE(scanned(onScreen(drawn(item))),
                 QStringList{QStringLiteral("https://quenvia.example/login/onetime?t=0123456789abcdef0123456789abcdef"
                                            "&uid=5f0db366-0b38-4f38-9d7b-a1c2d3e4f5a6&go=/")});
    }

    // No code can be made (nothing to encode, or more than a QR symbol holds): the
    // cross is drawn in its place, never an empty frame or a wrong code.
    void failureDrawsTheCross_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("too long for a symbol") << QString(4000, QLatin1Char('a'));
    }
    void failureDrawsTheCross()
    {
        QFETCH(QString, text);
        QrCodeImage item;
        item.setText(QStringLiteral("https://quenvia.example"));
        item.setText(text);
        QVERIFY(!item.isValid());
        QCOMPARE(item.modules(), 0);
        const QImage picture = drawn(item);
        QVERIFY(!blank(picture));
        QVERIFY(scanned(onScreen(picture)).isEmpty());
    }
};

QTEST_MAIN(QrCodeImageTest)
#include "tst_qrcodeimage.moc"
