#pragma once
#include "dto/WireCodec.h"

#include <QString>

#include <exception>
#include <optional>
#include <string_view>

namespace quenvia {

// Reads the claims of a JSON Web Token's payload (compact form: three base64url
// segments joined by "."). The signature is never checked and the header never
// read: whether a token can be trusted is the server's business.
//
// Pure functions, callable from any thread. Nothing is logged, and no error
// carries any part of the token.
class JwtTokenHelper
{
public:
    enum class DecodeErrors {
        // The payload segment is missing or not base64url text.
        badToken,
        // The payload is JSON whose top level is an array, not an object.
        other,
        // The payload is not JSON, or JSON with a bare value at the top level.
        invalidJson,
    };

    class DecodeError : public std::exception
    {
    public:
        explicit DecodeError(DecodeErrors kind) : m_kind(kind) {}
        DecodeErrors kind() const { return m_kind; }
        const char *what() const noexcept override;

    private:
        DecodeErrors m_kind;
    };

    // Claim name to its untyped JSON value, exactly as the payload holds it.
    using Claims = Json::object_t;

    // The claims of the token's second "."-separated piece; throws DecodeError
    // (badToken when there is no second piece).
    static Claims decode(const QString &jwt);
    // The claims of one base64url segment, with or without "=" padding; throws DecodeError.
    static Claims decodePayloadPart(const QString &segment);

    // One claim's value; none when the token does not decode or has no such claim.
    static std::optional<Json> claim(const QString &jwt, std::string_view name);
    // One claim's text; none when the token does not decode, has no such claim,
    // or the claim is not a JSON string.
    static std::optional<QString> stringClaim(const QString &jwt, std::string_view name);
};

} // namespace quenvia
