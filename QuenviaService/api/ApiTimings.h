#pragma once
#include <chrono>

namespace quenvia::ApiTimings {

// How many times one request may be sent again after a failed attempt.
inline constexpr int retryLimit = 3;
// Pause before every retry.
inline constexpr std::chrono::milliseconds retryDelay{200};
// A transfer that moves no byte for this long is aborted (both sessions).
inline constexpr std::chrono::milliseconds transferTimeout{60000};
// One attempt ends after this long however its bytes trickle in: twice the transfer time-out, so an answer
// that moves at all still gets the whole inactivity allowance, and a viewer waits two minutes at most.
inline constexpr std::chrono::milliseconds attemptDeadline{120000};

} // namespace quenvia::ApiTimings
