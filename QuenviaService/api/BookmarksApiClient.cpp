/*
 * Saves and reads playback positions under v1/bookmarks/assets. Saving and reading one asset use
 * the same path and differ in the method, POST or GET. The list call takes ids, grouping and
 * paging as query parameters.
 */
#include "api/BookmarksApiClient.h"

namespace quenvia {

QCoro::Task<bool> BookmarksApiClient::saveBookmark(const QUuid &assetId, qint64 position) const
{
    return send(ApiPath("v1/bookmarks/assets/").segment(assetId), HttpMethod::post, ApiParameters().set("position", position));
}

QCoro::Task<SendResult> BookmarksApiClient::saveBookmarkReporting(const QUuid &assetId, qint64 position) const
{
    // Sends the same request as saveBookmark(); the SendResult lets a caller repeat a save that
    // may succeed later and drop one that was refused.
    return sendReporting(ApiPath("v1/bookmarks/assets/").segment(assetId), HttpMethod::post,
                         ApiParameters().set("position", position));
}

QCoro::Task<std::vector<BookmarkDto>> BookmarksApiClient::getBookmark(const QUuid &assetId) const
{
    // The answer is a list even for one asset, so callers have to handle an empty one.
    return request<std::vector<BookmarkDto>>(ApiPath("v1/bookmarks/assets/").segment(assetId), HttpMethod::get);
}

QCoro::Task<PagedResultDto<BookmarkDto>> BookmarksApiClient::getBookmarks(std::optional<std::vector<QUuid>> ids,
    std::optional<bool> groupBySerials, std::optional<qint64> skip, std::optional<qint64> take) const
{
    ApiParameters parameters;
    parameters.setIds("ids", ids).set("groupBySerials", groupBySerials).set("skip", skip).set("take", take);
    return request<PagedResultDto<BookmarkDto>>("v1/bookmarks/assets", HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
