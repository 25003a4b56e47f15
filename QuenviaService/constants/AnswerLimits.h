#pragma once
#include <QtGlobal>

namespace quenvia {

// The largest answer body the app takes: the HTTP session cuts a transfer that passes it, the codec and the
// disk cache refuse anything longer. One value, so nothing the codec could read is cut on the way.
inline constexpr qsizetype kMaxAnswerBytes = 64 * 1024 * 1024;

} // namespace quenvia
