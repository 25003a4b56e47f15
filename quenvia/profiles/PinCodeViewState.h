#pragma once

namespace quenvia {

// The PIN code screen's mode.
enum class PinCodeViewState { check = 0, setNew = 1, reminder = 2 };

} // namespace quenvia
