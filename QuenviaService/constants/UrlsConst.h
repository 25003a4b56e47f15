#pragma once
#include <QLatin1String>

namespace quenvia::UrlsConst {

// The root of the service's web site (set at build time): shown as a QR code for
// managing profiles, and the subscription screen's link when it has no one-time link.
inline constexpr QLatin1String siteUrl{QUENVIA_WEB_URL};

} // namespace quenvia::UrlsConst
