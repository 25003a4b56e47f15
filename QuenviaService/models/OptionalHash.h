#pragma once
#include <QHashFunctions>

#include <optional>

namespace quenvia {

// Feeds an optional into a running hash: absent and present hash apart, so that an absent text and an
// empty one can differ.
template <class T>
size_t hashOptional(size_t seed, const std::optional<T> &value) noexcept
{
    using ::qHash;
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

} // namespace quenvia
