#pragma once
#include "dto/PagedResultDto.h"

#include <QDebug>
#include <QUuid>

#include <QCoroTask>

#include <map>
#include <optional>
#include <vector>

namespace quenvia::HistoryLists {

// Bookmark and watch-history reads, shaped for the screens. A failed read
// prints its line and gives an empty result.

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

// The list a request answers, or none after printing `failureLine`.
template <class T>
QCoro::Task<std::optional<std::vector<T>>> listOrNone(QCoro::Task<std::vector<T>> request, const char *failureLine)
{
    try {
        co_return co_await std::move(request);
    } catch (const std::exception &) {
        qInfo().noquote() << failureLine;
        co_return std::nullopt;
    }
}

// The page's entries keyed by `key`, or an empty map after printing `failureLine`.
template <class T>
QCoro::Task<std::map<QUuid, T>> keyedPageOrEmpty(QCoro::Task<PagedResultDto<T>> request, QUuid T::*key,
                                                 const char *failureLine)
{
    try {
        const auto page = co_await std::move(request);
        co_return keyedBy(page.items, key);
    } catch (const std::exception &) {
        qInfo().noquote() << failureLine;
        co_return std::map<QUuid, T>{};
    }
}

} // namespace quenvia::HistoryLists
