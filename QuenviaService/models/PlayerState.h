#pragma once

namespace quenvia {

// Whether the on-demand player's item plays or is paused.
enum class PlayerState {
    play,
    pause,
};

} // namespace quenvia
