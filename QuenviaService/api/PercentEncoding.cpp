/*
 * Escapes a byte string for use in a URL, leaving the choice of bytes that stay as they are to the
 * caller's keep function.
 */
#include "api/PercentEncoding.h"

namespace quenvia {

bool isUnreservedByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

QByteArray percentEncode(const QByteArray &utf8, bool (*keep)(unsigned char))
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // A plain char may be negative and would index outside the table; as unsigned, 0xC3 gives
        // hex[12] and hex[3], so "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

} // namespace quenvia
