#pragma once
#include <QLatin1String>

// The ids of the main-page sections that the tabs load.
namespace quenvia::MainSectionConst {

inline constexpr QLatin1String main{"main"};
inline constexpr QLatin1String movies{"movies"};
inline constexpr QLatin1String serials{"serials"};
inline constexpr QLatin1String kids{"kids"};
// A main section with this uri means the TV tab exists.
inline constexpr QLatin1String tv{"tv"};
inline constexpr QLatin1String personal{"personal"};
inline constexpr QLatin1String search{"search"};

} // namespace quenvia::MainSectionConst
