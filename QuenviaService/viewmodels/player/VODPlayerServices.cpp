/*
 * Binds the player's callables to the real API clients and services. api() fills one
 * VODPlayerServices value; the calls about an asset take an owner and pass it to a client built
 * for that one call.
 */
#include "viewmodels/player/VODPlayerServices.h"

#include "api/AssetApiClient.h"
#include "api/BookmarksApiClient.h"
#include "api/ContentComplaintApiClient.h"
#include "api/WatchedApiClient.h"
#include "services/AuthService.h"
#include "services/BookmarkService.h"

namespace quenvia {

namespace {

// Answers false when the request throws a std::exception, so the awaiting caller gets a result to
// act on instead of an exception.
QCoro::Task<bool> reportWatched(QObject *owner, QUuid assetId, qint64 totalDuration)
{
    try {
        // Awaited inside the try because a failed task rethrows at the co_await; the temporary
        // client lives until this full expression ends.
        co_await WatchedApiClient(owner).setWatched(assetId, totalDuration);
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

} // namespace

VODPlayerServices VODPlayerServices::api()
{
    VODPlayerServices services;
    services.getAsset = [](QObject *owner, QUuid id) { return AssetApiClient(owner).getAsset(id); };
    services.getBookmarks = [](QObject *owner, QUuid id) { return BookmarksApiClient(owner).getBookmark(id); };
    services.saveBookmark = [](QObject *owner, QUuid id, qint64 position) {
        return BookmarksApiClient(owner).saveBookmarkReporting(id, position);
    };
    services.setWatched = reportWatched;
    services.seriesBookmarks = [](QObject *owner, QUuid id) { return BookmarkService(owner).getAssetBookmarksMap(id); };
    services.sendComplaint = [](QObject *owner, QUuid id, ComplaintType type) {
        return ContentComplaintApiClient(owner).sendVodComplaint(id, type);
    };
    services.refreshToken = [] { return AuthService::refreshToken(); };
    services.hasSubscription = [] { return AuthService::hasSubscription(); };
    return services;
}

} // namespace quenvia
