#pragma once
#include <chrono>

namespace quenvia::ApiTimings {

// How many times one request may be sent again after a failed attempt.
inline constexpr int retryLimit = 3;
// Pause before every retry.
inline constexpr std::chrono::milliseconds retryDelay{200};
// A transfer that moves no byte for this long is aborted (both sessions).
inline constexpr std::chrono::milliseconds transferTimeout{60000};

} // namespace quenvia::ApiTimings
