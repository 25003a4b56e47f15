/*
 * Turns bookmark answers into a list, a map by asset id, and the cards of the continue-watching
 * list. The per-asset reads and the cards run in free coroutines that get the owner and plain
 * values, so they do not depend on the BookmarkService object while a request is under way. The
 * cards need two requests, first a page of bookmarks and then the assets these name, and the two
 * answers are joined by id.
 */
#include "services/BookmarkService.h"

#include "services/HistoryLists.h"
#include "api/AssetApiClient.h"
#include "api/BookmarksApiClient.h"
#include "helpers/ImageHelper.h"

#include <set>

namespace quenvia {

namespace {

constexpr const char *oneAssetFailureLine = "Error when load bookmark";

// Share of an asset's duration beyond which the continue-watching list leaves it out.
constexpr double percentOfWatched = 0.95;

QCoro::Task<std::vector<BookmarkDto>> assetBookmarkList(QObject *owner, QUuid assetId)
{
    auto bookmarks =
        co_await HistoryLists::listOrNone(BookmarksApiClient(owner).getBookmark(assetId), oneAssetFailureLine);
    // A failed read and an asset without bookmarks look the same to the caller: an empty list.
    co_return bookmarks.value_or(std::vector<BookmarkDto>{});
}

QCoro::Task<std::map<QUuid, BookmarkDto>> assetBookmarkMap(QObject *owner, QUuid assetId)
{
    const auto bookmarks =
        co_await HistoryLists::listOrNone(BookmarksApiClient(owner).getBookmark(assetId), oneAssetFailureLine);
    if (!bookmarks)
        co_return std::map<QUuid, BookmarkDto>{};
    co_return HistoryLists::keyedBy(*bookmarks, &BookmarkDto::assetId);
}

// Bookmarks of one series are keyed by the series and keep the most recent
// one (the first of equal dates); others are keyed by the asset, last wins.
std::map<QUuid, BookmarkDto> groupForContinueWatching(const std::vector<BookmarkDto> &bookmarks)
{
    std::map<QUuid, BookmarkDto> grouped;
    for (const auto &bookmark : bookmarks) {
        if (bookmark.serialId) {
            // try_emplace leaves an entry that is already there alone and reports it through
            // `inserted`. Only a strictly newer bookmark then replaces it: of three for one series
            // dated the 3rd, 5th and 5th, the second displaces the first and the third changes
            // nothing.
            const auto [it, inserted] = grouped.try_emplace(*bookmark.serialId, bookmark);
            if (!inserted && bookmark.createdDate > it->second.createdDate)
                it->second = bookmark;
        } else {
            grouped.insert_or_assign(bookmark.assetId, bookmark);
        }
    }
    return grouped;
}

// The share must be passed, not just reached: with a duration of 1000 and a share of 0.95,
// position 950 keeps the asset in the list and 951 takes it out. Without a duration or a bookmark
// the answer is false, so the asset stays. The casts matter, as a whole-number division would give
// 0 for 951 / 1000.
bool watchedNearlyToTheEnd(const std::optional<qint64> &duration, const BookmarkDto *bookmark, double share)
{
    return duration && bookmark && double(bookmark->position) / double(*duration) > share;
}

// The result points into the map, so it is valid only as long as `grouped` lives and is not
// changed; null when the id has no entry.
const BookmarkDto *entryFor(const std::map<QUuid, BookmarkDto> &grouped, const QUuid &id)
{
    const auto it = grouped.find(id);
    return it == grouped.end() ? nullptr : &it->second;
}

// `item` is what the card opens and `pictureFrom` is whose background it shows: a film passes
// itself for both, an episode passes its series as the second. Without a bookmark the position
// keeps the model's default.
AssetModel continueCard(const AssetListItemDto &item, const AssetListItemDto &pictureFrom, QString title,
                        std::optional<QString> subTitle, const BookmarkDto *bookmark)
{
    AssetModel model;
    model.id = item.id;
    model.uri = item.uri;
    model.title = std::move(title);
    model.subTitle = std::move(subTitle);
    model.poster = ImageHelper::bestImage(pictureFrom.backgrounds, PosterSizeType::continueWatch);
    model.duration = item.duration;
    if (bookmark)
        model.bookmarkPosition = bookmark->position;
    // Both films and episodes open as a film from this list.
    model.assetType = AssetType::movie;
    return model;
}

QCoro::Task<std::optional<std::vector<AssetModel>>> continueWatching(QObject *ownerObject, double share)
{
    // Taken before the first request, because afterwards the raw pointer cannot tell whether the
    // owner still exists.
    const QPointer<QObject> owner(ownerObject);
    const auto page = co_await BookmarksApiClient(ownerObject).getBookmarks(std::nullopt, false, 0, 60);
    if (page.items.empty())
        co_return std::nullopt;
    const auto grouped = groupForContinueWatching(page.items);

    // A series entry brings in two ids: the series, for title and picture, and the episode of its
    // newest bookmark. Two series and one film thus give five ids, which is also the size of the
    // page asked for below. The set keeps an id from being sent twice.
    std::set<QUuid> wanted;
    for (const auto &[key, bookmark] : grouped) {
        wanted.insert(key);
        if (bookmark.serialId)
            wanted.insert(bookmark.assetId);
    }
    const std::vector<QUuid> ids(wanted.begin(), wanted.end());
    // If the owner went away during the first request, `ownerObject` dangles and must not reach
    // the second client. Having had no owner from the start is not a cancellation, hence the test
    // of both pointers.
    if (ownerObject && !owner)
        throw ApiError::cancelled(QStringLiteral("GET v1/assets"));
    const auto assets = co_await AssetApiClient(ownerObject)
                            .getAssets(std::nullopt, 0, qint64(ids.size()), std::nullopt, std::nullopt, ids);
    if (assets.items.empty())
        co_return std::nullopt;

    std::vector<AssetModel> cards;
    for (const auto &asset : assets.items) {
        if (asset.type == AssetType::movie) {
            const BookmarkDto *bookmark = entryFor(grouped, asset.id);
            if (watchedNearlyToTheEnd(asset.duration, bookmark, share))
                continue;
            cards.push_back(continueCard(asset, asset, asset.title, std::nullopt, bookmark));
        } else if (asset.type == AssetType::episode) {
            // The link from an episode to its series is taken from the episode's bookmark, not
            // from the asset. An episode without such a bookmark, or whose bookmark names no
            // series, gets no card.
            const auto own = std::find_if(page.items.begin(), page.items.end(),
                                          [&](const BookmarkDto &b) { return b.assetId == asset.id; });
            if (own == page.items.end() || !own->serialId)
                continue;
            // The series has to be among the fetched assets, since the card takes its title and
            // picture from it; otherwise the episode is left out.
            const auto series = std::find_if(assets.items.begin(), assets.items.end(),
                                             [&](const AssetListItemDto &a) { return a.id == *own->serialId; });
            if (series == assets.items.end())
                continue;
            // Looked up by the series id, because that is the key groupForContinueWatching gave to
            // bookmarks of a series.
            const BookmarkDto *bookmark = entryFor(grouped, series->id);
            if (watchedNearlyToTheEnd(asset.duration, bookmark, share))
                continue;
            cards.push_back(continueCard(asset, *series, series->title, asset.title, bookmark));
        }
        // Series and seasons are not cards of this list.
    }
    co_return cards;
}

} // namespace

BookmarkService::BookmarkService(QObject *owner) : m_owner(owner) {}

QCoro::Task<std::vector<BookmarkDto>> BookmarkService::getAssetBookmarks(QUuid assetId) const
{
    return assetBookmarkList(m_owner.data(), assetId);
}

QCoro::Task<std::map<QUuid, BookmarkDto>> BookmarkService::getAssetBookmarksMap(QUuid assetId) const
{
    return assetBookmarkMap(m_owner.data(), assetId);
}

QCoro::Task<std::map<QUuid, BookmarkDto>> BookmarkService::getBookmarks(std::optional<std::vector<QUuid>> ids,
                                                                       std::optional<bool> groupBySerials) const
{
    // Must be worked out before the call below moves `ids` away.
    const qint64 take = HistoryLists::takeFor(ids);
    return HistoryLists::keyedPageOrEmpty(
        BookmarksApiClient(m_owner.data()).getBookmarks(std::move(ids), groupBySerials, 0, take),
        &BookmarkDto::assetId, "Error when load bookmarks");
}

QCoro::Task<std::optional<std::vector<AssetModel>>> BookmarkService::getContinueWatching() const
{
    return continueWatching(m_owner.data(), percentOfWatched);
}

} // namespace quenvia
