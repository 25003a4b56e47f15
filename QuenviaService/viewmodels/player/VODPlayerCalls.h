#pragma once
#include "api/BaseApiClient.h"
#include "dto/asset/AssetDto.h"
#include "dto/asset/BookmarkDto.h"
#include "dto/enums/ComplaintType.h"

#include <QObject>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <map>
#include <vector>

namespace quenvia {

struct AppServices;

// The service and client calls the on-demand player is built from. Each takes the player as the
// owner of its request (aborted when the player goes away). from() gives the real ones; tests replace
// the parts they script (the token and subscription parts, which read the keychain).
struct VODPlayerCalls
{
    using SaveBookmark = std::function<QCoro::Task<SendResult>(QObject *owner, QUuid assetId, qint64 position)>;
    using SetWatched = std::function<QCoro::Task<bool>(QObject *owner, QUuid assetId, qint64 totalDuration)>;
    using SendComplaint = std::function<QCoro::Task<bool>(QObject *owner, QUuid itemId, ComplaintType type)>;

    // The asset record; throws ApiError.
    std::function<QCoro::Task<AssetDto>(QObject *owner, QUuid assetId)> getAsset;
    // The asset's bookmarks; throws ApiError (a failed read is not "no bookmark").
    std::function<QCoro::Task<std::vector<BookmarkDto>>(QObject *owner, QUuid assetId)> getBookmarks;
    // Whether the server took the position, refused it, or gave no answer.
    SaveBookmark saveBookmark;
    // True when the server took the report.
    SetWatched setWatched;
    // The episodes' bookmarks under a series, by episode id; empty after a failed read.
    std::function<QCoro::Task<std::map<QUuid, BookmarkDto>>(QObject *owner, QUuid serialId)> seriesBookmarks;
    // True when a 2xx answer arrived.
    SendComplaint sendComplaint;
    // Renews the token pair; the result is not used.
    std::function<QCoro::Task<bool>()> refreshToken;
    std::function<bool()> hasSubscription;

    static VODPlayerCalls from(const AppServices &services);
};

} // namespace quenvia
