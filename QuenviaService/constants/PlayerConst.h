#pragma once

namespace quenvia::PlayerConst {

// The live player's inactivity allowance in ticks of its 1-second timer; a channel
// switch sets the counter back to it, and playback stops when it runs out.
inline constexpr int maxNonActiveWatchTime = 9800;
// The on-demand player asks whether to resume only when the resume position is
// older than this many whole hours (73 and above).
inline constexpr int continueWatchHours = 72;

} // namespace quenvia::PlayerConst
