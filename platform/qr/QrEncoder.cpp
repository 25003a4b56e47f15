/*
 * Turns bytes into a module matrix with libqrencode, where version 0 lets the library choose the
 * smallest symbol that fits.
 */
#include "platform/qr/QrEncoder.h"

#include <qrencode.h>

#include <memory>

namespace quenvia {

std::optional<QrMatrix> QrEncoder::encode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // The library allocates the result, so the pointer frees it with QRcode_free on every return
    // path.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    const auto count = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    // The smallest symbol is 21 modules wide, which makes 441 entries.
    matrix.modules.resize(count);
    // The lowest bit of each byte tells a dark module.
    for (std::size_t i = 0; i < count; ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

} // namespace quenvia
