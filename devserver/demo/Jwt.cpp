/*
 * Makes and checks signed tokens. Signing joins the encoded header and claims with a dot and
 * appends an HMAC-SHA256 of exactly that text; checking recomputes it from the received text
 * before the claims are parsed.
 */
#include "demo/Jwt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace devserver {

namespace {

std::string hmacSha256(const std::string &data, const std::string &key)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char *>(data.data()),
         data.size(), digest, &length);
    // The length is passed on because a binary digest may contain zero bytes; for SHA-256 it is
    // 32.
    return std::string(reinterpret_cast<const char *>(digest), length);
}

} // namespace

std::string signJwt(const Json &claims, const std::string &secret)
{
    const std::string header = base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
    const std::string payload = base64UrlEncode(claims.dump());
    const std::string signingInput = header + "." + payload;
    return signingInput + "." + base64UrlEncode(hmacSha256(signingInput, secret));
}

std::optional<Json> verifyJwt(const std::string &token, const std::string &secret)
{
    const auto parts = split(token, '.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto header = base64UrlDecode(parts[0]);
    if (!header)
        return std::nullopt;
    // With exceptions switched off, malformed text gives a discarded value, which fails the
    // is_object test.
    const Json headerJson = Json::parse(*header, nullptr, false);
    if (!headerJson.is_object() || headerJson.value("alg", "") != "HS256")
        return std::nullopt;
    const std::string expected = base64UrlEncode(hmacSha256(parts[0] + "." + parts[1], secret));
    // CRYPTO_memcmp takes the same time wherever the first difference lies, but needs equal
    // lengths, hence the size test first.
    if (expected.size() != parts[2].size() || CRYPTO_memcmp(expected.data(), parts[2].data(), expected.size()) != 0)
        return std::nullopt;
    const auto payload = base64UrlDecode(parts[1]);
    if (!payload)
        return std::nullopt;
    Json claims = Json::parse(*payload, nullptr, false);
    if (!claims.is_object())
        return std::nullopt;
    return claims;
}

} // namespace devserver
