#pragma once
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace quenvia::HistoryLists {

// Bookmark and watch-history lists, shaped for the screens.

// The page size of a history read: one per asked id, else 60.
inline qint64 takeFor(const std::optional<std::vector<QUuid>> &ids)
{
    return ids ? qint64(ids->size()) : 60;
}

// Entries keyed by one of their ids; a later entry with the same id replaces an earlier one.
template <class T>
std::map<QUuid, T> keyedBy(const std::vector<T> &entries, QUuid T::*key)
{
    std::map<QUuid, T> byId;
    for (const auto &entry : entries)
        byId.insert_or_assign(entry.*key, entry);
    return byId;
}

} // namespace quenvia::HistoryLists
