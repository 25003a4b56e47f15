#pragma once

namespace quenvia::BundleConst {

// The application's bundle identifier; the keychain service name and the
// logged-out notification name are made from it.
inline constexpr char identifier[] = "tv.quenvia.client";

} // namespace quenvia::BundleConst
