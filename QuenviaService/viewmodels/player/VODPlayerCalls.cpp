/*
 * Fills the on-demand player's call table with functions that reach the real clients and services.
 * Each request entry makes its client at the moment of the call, passes the owner on to it and
 * returns the client's task for the player to await. Only the watched report is wrapped here, to
 * turn a failure into a result.
 */
#include "viewmodels/player/VODPlayerCalls.h"

#include "api/AssetApiClient.h"
#include "api/BookmarksApiClient.h"
#include "api/ContentComplaintApiClient.h"
#include "api/WatchedApiClient.h"
#include "services/AuthService.h"
#include "services/BookmarkService.h"
#include "storage/TokenStore.h"

namespace quenvia {

namespace {

// VODPlayerProgressReporter::tick() awaits this without a catch and clears its saving flag
// afterwards. A std::exception passing through would end that tick with the flag still set, so it
// comes back as false.
QCoro::Task<bool> reportWatched(QObject *owner, QUuid assetId, qint64 totalDuration)
{
    try {
        co_await WatchedApiClient(owner).setWatched(assetId, totalDuration);
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

} // namespace

VODPlayerCalls VODPlayerCalls::from(const AppServices &)
{
    VODPlayerCalls calls;
    calls.getAsset = [](QObject *owner, QUuid id) { return AssetApiClient(owner).getAsset(id); };
    calls.getBookmarks = [](QObject *owner, QUuid id) { return BookmarksApiClient(owner).getBookmark(id); };
    calls.saveBookmark = [](QObject *owner, QUuid id, qint64 position) {
        return BookmarksApiClient(owner).saveBookmarkReporting(id, position);
    };
    calls.setWatched = reportWatched;
    calls.seriesBookmarks = [](QObject *owner, QUuid id) { return BookmarkService(owner).getAssetBookmarksMap(id); };
    calls.sendComplaint = [](QObject *owner, QUuid id, ComplaintType type) {
        return ContentComplaintApiClient(owner).sendVodComplaint(id, type);
    };
    calls.refreshToken = [] { return AuthService::refreshToken(); };
    calls.hasSubscription = [] { return TokenStore::hasSubscription(); };
    return calls;
}

} // namespace quenvia
