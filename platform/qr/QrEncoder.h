#pragma once
#include <QByteArray>
#include <optional>
#include <vector>

namespace quenvia {

// A QR symbol: size × size modules, row by row, true for a dark module.
struct QrMatrix
{
    int size = 0;
    std::vector<bool> modules;

    bool isDark(int x, int y) const { return modules[static_cast<std::size_t>(y * size + x)]; }
};

// QR codes through libqrencode: byte mode, error correction level M.
class QrEncoder
{
public:
    // Nothing for empty input or data that does not fit a symbol.
    static std::optional<QrMatrix> encode(const QByteArray &bytes);
};

} // namespace quenvia
