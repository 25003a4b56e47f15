#include "platform/qr/QrEncoder.h"

#include <qrencode.h>

#include <memory>

namespace quenvia {

std::optional<QrMatrix> QrEncoder::encode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    const auto count = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    matrix.modules.resize(count);
    // The lowest bit of each byte tells a dark module.
    for (std::size_t i = 0; i < count; ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

QImage QrEncoder::toImage(const QrMatrix &matrix, int quietZone)
{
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

} // namespace quenvia
