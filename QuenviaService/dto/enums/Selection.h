#pragma once

namespace quenvia {

// The tabs of the content root, in tab order. Never on the wire.
enum class Selection { home, movies, serials, tv, kids, my, search };

} // namespace quenvia
