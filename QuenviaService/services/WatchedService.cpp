/*
 * Turns watch-history requests into lists and maps that are empty on failure. The HistoryLists
 * helpers await the requests and catch their errors, so the functions here need no handling of
 * their own.
 */
#include "services/WatchedService.h"

#include "services/HistoryLists.h"
#include "api/WatchedApiClient.h"

namespace quenvia {

namespace {

constexpr const char *failureLine = "Error when load watched";

QCoro::Task<std::vector<WatchedDto>> assetWatched(QObject *owner, QUuid assetId)
{
    auto entries = co_await HistoryLists::listOrNone(WatchedApiClient(owner).getWatched(assetId), failureLine);
    // A failed read and an empty history look the same to the caller from here on.
    co_return entries.value_or(std::vector<WatchedDto>{});
}

QCoro::Task<std::map<QUuid, WatchedDto>> assetWatchedMap(QObject *owner, QUuid assetId)
{
    const auto entries = co_await assetWatched(owner, assetId);
    // A failed read arrives as an empty list and so becomes an empty map.
    co_return HistoryLists::keyedBy(entries, &WatchedDto::id);
}

} // namespace

WatchedService::WatchedService(QObject *owner) : m_owner(owner) {}

QCoro::Task<std::vector<WatchedDto>> WatchedService::getAssetWatched(QUuid assetId) const
{
    return assetWatched(m_owner.data(), assetId);
}

QCoro::Task<std::map<QUuid, WatchedDto>> WatchedService::getAssetWatchedMap(QUuid assetId) const
{
    return assetWatchedMap(m_owner.data(), assetId);
}

QCoro::Task<std::map<QUuid, WatchedDto>> WatchedService::getWatchedMap(std::optional<std::vector<QUuid>> ids,
                                                                      std::optional<bool> groupBySerials) const
{
    // Must be computed before ids is moved into the request: three ids give 3, no list gives 60.
    const qint64 take = HistoryLists::takeFor(ids);
    return HistoryLists::keyedPageOrEmpty(
        WatchedApiClient(m_owner.data()).getWatchedList(std::move(ids), groupBySerials, 0, take), &WatchedDto::id,
        failureLine);
}

} // namespace quenvia
