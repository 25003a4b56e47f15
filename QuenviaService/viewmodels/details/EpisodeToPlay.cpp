/*
 * Picks the episode a series' play button starts. The coroutine fetches the bookmarks, then the
 * history only if it is needed, and hands both to a choice that makes no requests, searches the
 * season lists in order and falls back to the first episode. The result is built from an id, a
 * label and perhaps a position, and nothing is kept between calls.
 */
#include "viewmodels/details/EpisodeToPlay.h"

#include "services/BookmarkService.h"
#include "services/WatchedService.h"

#include <QPointer>

#include <algorithm>

namespace quenvia {

namespace {

EpisodeModel chosen(const QUuid &id, QString title, std::optional<qint64> position)
{
    EpisodeModel episode;
    episode.id = id;
    episode.title = std::move(title);
    episode.bookmarkPosition = position;
    return episode;
}

const std::vector<AssetModel> &episodesOf(const SeasonModel &season)
{
    // Static, so the returned reference stays valid for a season without a list, and callers need
    // no check of their own.
    static const std::vector<AssetModel> none;
    return season.episodes ? *season.episodes : none;
}

std::optional<EpisodeModel> fromBookmark(const std::vector<SeasonModel> &seasons, const BookmarkDto &bookmark)
{
    for (const auto &season : seasons) {
        const auto &episodes = episodesOf(season);
        for (qsizetype i = 0; i < qsizetype(episodes.size()); ++i)
            if (episodes[i].id == bookmark.assetId)
                return chosen(episodes[i].id, EpisodeToPlay::label(season.displayOrder, i), bookmark.position);
    }
    return std::nullopt;
}

// The episode after the watched one, across season ends.
std::optional<EpisodeModel> afterWatched(const std::vector<SeasonModel> &seasons, const QUuid &watchedId)
{
    // The flag outlives the inner loop: with two episodes in the first season and the second one
    // watched, it is still set on entering the next season, whose first episode is returned.
    // Seasons without episodes leave it untouched.
    bool previousWasWatched = false;
    for (const auto &season : seasons) {
        const auto &episodes = episodesOf(season);
        for (qsizetype i = 0; i < qsizetype(episodes.size()); ++i) {
            if (previousWasWatched)
                return chosen(episodes[i].id, EpisodeToPlay::label(season.displayOrder, i), std::nullopt);
            previousWasWatched = episodes[i].id == watchedId;
        }
    }
    return std::nullopt;
}

} // namespace

QString EpisodeToPlay::label(qint64 displayOrder, qsizetype episodeIndex)
{
    return QStringLiteral("Сезон %1 серия %2").arg(displayOrder).arg(episodeIndex + 1);
}

std::optional<EpisodeModel> EpisodeToPlay::choose(const std::vector<SeasonModel> &seasons,
                                                  const std::vector<BookmarkDto> &bookmarks,
                                                  const std::vector<WatchedDto> &watched)
{
    std::optional<EpisodeModel> result;
    if (!bookmarks.empty()) {
        // The newest; of equally new ones the first in the answer.
        const auto newest = std::min_element(bookmarks.begin(), bookmarks.end(),
                                             [](const BookmarkDto &a, const BookmarkDto &b) {
                                                 // The comparison is reversed so that min_element
                                                 // finds the latest date; for days 3, 9 and 9 it
                                                 // returns the second entry.
                                                 return a.createdDate > b.createdDate;
                                             });
        result = fromBookmark(seasons, *newest);
    } else if (!watched.empty()) {
        result = afterWatched(seasons, watched.front().id);
    }
    return result ? result : firstEpisode(seasons);
}

std::optional<EpisodeModel> EpisodeToPlay::firstEpisode(const std::vector<SeasonModel> &seasons)
{
    // A series whose first season is still empty starts with the first episode there is.
    for (const auto &season : seasons)
        if (!episodesOf(season).empty())
            return chosen(episodesOf(season).front().id, QString(), std::nullopt);
    return std::nullopt;
}

// The series comes in by value, so the copy lives in the coroutine and its seasons are still valid
// after the awaits.
QCoro::Task<std::optional<EpisodeModel>> EpisodeToPlay::forSerial(AssetModel serial, QObject *ownerObject)
{
    if (!serial.seasons)
        co_return std::nullopt;
    // A raw pointer can't show after the await that its object was destroyed; this one turns null.
    // A null owner from the start is allowed, so the check below tells the two apart.
    const QPointer<QObject> owner(ownerObject);
    const std::vector<BookmarkDto> bookmarks = co_await BookmarkService(ownerObject).getAssetBookmarks(serial.id);
    // The page closed meanwhile: its aborted request reads as no bookmarks, and the owner is gone.
    if (ownerObject && !owner)
        co_return std::nullopt;
    std::vector<WatchedDto> watched;
    if (bookmarks.empty())
        watched = co_await WatchedService(ownerObject).getAssetWatched(serial.id);
    co_return choose(*serial.seasons, bookmarks, watched);
}

} // namespace quenvia
