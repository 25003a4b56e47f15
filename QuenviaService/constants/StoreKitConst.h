#pragma once
#include <QLatin1String>

#include <array>

namespace quenvia::StoreKitConst {

// The app-store products the subscription screens ask for: the monthly plan.
inline constexpr std::array<QLatin1String, 1> productIds{QLatin1String("tv.quenvia.monthly.plan")};

} // namespace quenvia::StoreKitConst
