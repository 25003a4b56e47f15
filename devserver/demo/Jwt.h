#pragma once
#include "demo/Util.h"

namespace devserver {

// HS256 JSON Web Tokens signed with the back end's own secret.
std::string signJwt(const Json &claims, const std::string &secret);
// The claims of a token whose signature holds; expiry is the caller's to check.
std::optional<Json> verifyJwt(const std::string &token, const std::string &secret);

} // namespace devserver
