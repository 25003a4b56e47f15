#pragma once
#include "dto/asset/BookmarkDto.h"
#include "models/AssetModel.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <map>
#include <optional>
#include <vector>

namespace quenvia {

// The profile's bookmarks (resume positions) in the shapes the screens need.
// The list and map reads never throw: a failed read prints one line and gives
// an empty result. The continue-watching list passes errors on.
class BookmarkService
{
public:
    // With an owner, requests are aborted when the owner goes away.
    explicit BookmarkService(QObject *owner = nullptr);

    // The asset's bookmarks in the answer's order; "Error when load bookmark" and none on failure.
    QCoro::Task<std::vector<BookmarkDto>> getAssetBookmarks(QUuid assetId) const;
    // The same keyed by asset id (the later of equal ids).
    QCoro::Task<std::map<QUuid, BookmarkDto>> getAssetBookmarksMap(QUuid assetId) const;
    // The first page (one per asked id, else 60) keyed by asset id; "Error when load bookmarks" on failure.
    QCoro::Task<std::map<QUuid, BookmarkDto>> getBookmarks(std::optional<std::vector<QUuid>> ids,
                                                          std::optional<bool> groupBySerials) const;
    // Films and episodes to go on with, newest bookmark per series; none when
    // there are no bookmarks or no assets for them. Throws ApiError.
    QCoro::Task<std::optional<std::vector<AssetModel>>> getContinueWatching() const;

private:
    QPointer<QObject> m_owner;
};

} // namespace quenvia
