/*
 * Reads claims from a JWT's payload. The middle piece is cut out, turned from base64url into
 * standard base64, decoded and parsed as a JSON object. The decoding functions throw a DecodeError
 * that tells which step failed, while the claim getters turn it into none.
 */
#include "storage/JwtTokenHelper.h"

#include <QByteArray>

namespace quenvia {

const char *JwtTokenHelper::DecodeError::what() const noexcept
{
    switch (m_kind) {
    case DecodeErrors::badToken:
        return "token payload is not base64url";
    case DecodeErrors::other:
        return "token payload is not a JSON object";
    case DecodeErrors::invalidJson:
        return "token payload is not JSON";
    }
    return "token payload does not decode";
}

JwtTokenHelper::Claims JwtTokenHelper::decode(const QString &jwt)
{
    // Splitting at every "." keeps empty pieces, so "a..b" has an empty payload.
    const qsizetype first = jwt.indexOf(QLatin1Char('.'));
    if (first < 0)
        throw DecodeError(DecodeErrors::badToken);
    // Without a second dot the payload runs to the end. In "ab.cde.f" the dots are at 2 and 6, so
    // three characters from index 3 are taken: "cde".
    const qsizetype second = jwt.indexOf(QLatin1Char('.'), first + 1);
    const qsizetype end = second < 0 ? jwt.size() : second;
    return decodePayloadPart(jwt.mid(first + 1, end - first - 1));
}

JwtTokenHelper::Claims JwtTokenHelper::decodePayloadPart(const QString &segment)
{
    // The length rounded up to a multiple of 4, as padded base64 needs: 6 characters give 8, so
    // two "=" are added, while 8 stays 8.
    const qsizetype target = (segment.size() + 3) / 4 * 4;
    QByteArray text;
    text.reserve(target);
    for (const QChar c : segment) {
        // Checked before narrowing to char, which would keep only the low byte and turn U+0141
        // into "A".
        if (c.unicode() > 0x7f)
            throw DecodeError(DecodeErrors::badToken);
        const char ascii = char(c.unicode());
        text.append(ascii == '-' ? '+' : ascii == '_' ? '/' : ascii);
    }
    while (text.size() < target)
        text.append('=');
    // Strict: any character outside the alphabet, or misplaced padding, fails.
    const auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        throw DecodeError(DecodeErrors::badToken);

    Json root;
    try {
        root = wire::parseBytes(decoded.decoded);
    } catch (const DecodingError &) {
        throw DecodeError(DecodeErrors::invalidJson);
    }
    // An array is reported as other, but a bare text, number, Boolean or null as invalidJson,
    // although it parsed.
    if (root.is_object())
        return root.get<Claims>();
    if (root.is_array())
        throw DecodeError(DecodeErrors::other);
    throw DecodeError(DecodeErrors::invalidJson);
}

std::optional<Json> JwtTokenHelper::claim(const QString &jwt, std::string_view name)
{
    try {
        const Claims claims = decode(jwt);
        const auto it = claims.find(name);
        if (it == claims.end())
            return std::nullopt;
        // A claim that is present but null is returned as a JSON null, not as none.
        return it->second;
    } catch (const DecodeError &) {
        return std::nullopt;
    }
}

std::optional<QString> JwtTokenHelper::stringClaim(const QString &jwt, std::string_view name)
{
    const auto value = claim(jwt, name);
    // A claim of another type gives none; a number is not converted to text.
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

} // namespace quenvia
