#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/BookmarkDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Resume positions of on-demand assets.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class BookmarksApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<bool> saveBookmark(const QUuid &assetId, qint64 position) const;
    // The same save, telling a refusal from a save that got no answer.
    QCoro::Task<SendResult> saveBookmarkReporting(const QUuid &assetId, qint64 position) const;
    QCoro::Task<std::vector<BookmarkDto>> getBookmark(const QUuid &assetId) const;
    QCoro::Task<PagedResultDto<BookmarkDto>> getBookmarks(std::optional<std::vector<QUuid>> ids = {},
        std::optional<bool> groupBySerials = {}, std::optional<qint64> skip = {}, std::optional<qint64> take = {}) const;
};

} // namespace quenvia
