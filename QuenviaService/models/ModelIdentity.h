#pragma once
// Identity of the models that lists and grids key by their id.
//
// A model opts in with `using IdentifiedById = void;`. Two such values are then
// the same item exactly when their ids are equal, whatever their other fields
// hold: a card rebuilt with a new title or favourite flag is still the same
// card. Equality and hashing both look at the id alone, so that sets and hashes
// stay consistent with ==.

#include <QHashFunctions>

#include <cstddef>
#include <functional>

namespace quenvia {

template <class T>
concept IdentifiedById = requires(const T &t) {
    typename T::IdentifiedById;
    t.id;
};

template <IdentifiedById T>
bool operator==(const T &a, const T &b)
{
    return a.id == b.id;
}

template <IdentifiedById T>
size_t qHash(const T &model, size_t seed = 0) noexcept
{
    using ::qHash;
    return qHash(model.id, seed);
}

} // namespace quenvia

template <quenvia::IdentifiedById T>
struct std::hash<T>
{
    size_t operator()(const T &model) const noexcept { return quenvia::qHash(model); }
};
