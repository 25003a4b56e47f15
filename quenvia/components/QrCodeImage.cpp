/*
 * Turns text into a small image once, when the text changes, and scales that image on each paint.
 * A null m_code means encoding failed and selects the fallback picture.
 */
#include "components/QrCodeImage.h"

#include "platform/qr/QrEncoder.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quenvia {

namespace {

// One pixel per module, dark on white, with a quiet zone of the given width in modules.
QImage imageOf(const QrMatrix &matrix, int quietZone = 4)
{
    // The quiet zone lies on both sides: 21 modules with a zone of 4 give 29 pixels.
    const int side = matrix.size + 2 * quietZone;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < matrix.size; ++y) {
        uchar *line = image.scanLine(y + quietZone);
        for (int x = 0; x < matrix.size; ++x) {
            if (matrix.isDark(x, y))
                line[x + quietZone] = 0;
        }
    }
    return image;
}

} // namespace

QrCodeImage::QrCodeImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setSmooth(false);
}

void QrCodeImage::setText(const QString &text)
{
    // A null QString equals an empty one, so the null check lets a first empty text through to be
    // encoded instead of being taken for no change.
    if (text == m_text && !m_text.isNull())
        return;
    m_text = text;
    const auto matrix = QrEncoder::encode(text.toUtf8());
    m_code = matrix ? imageOf(*matrix) : QImage();
    Q_EMIT textChanged();
    update();
}

void QrCodeImage::paint(QPainter *painter)
{
    // The largest centred square: an item of 200 × 100 gets a side of 100 at offset (50, 0).
    const qreal side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_code.isNull()) {
        QSvgRenderer cross(QStringLiteral(":/Quenvia/assets/xmark-circle.svg"));
        if (cross.isValid())
            cross.render(painter, target);
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target, m_code);
}

} // namespace quenvia
