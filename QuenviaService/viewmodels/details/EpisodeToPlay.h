#pragma once
#include "dto/asset/BookmarkDto.h"
#include "dto/asset/WatchedDto.h"
#include "models/AssetModel.h"
#include "models/EpisodeModel.h"

#include <QObject>

#include <QCoroTask>

#include <optional>
#include <vector>

namespace quenvia {

// Which episode a series' play button starts: the newest bookmarked one (with its position),
// else the one after the first entry of the watch history, else the first episode.
struct EpisodeToPlay
{
    // "Сезон N серия M": the season's display order and the 1-based place in its list.
    static QString label(qint64 displayOrder, qsizetype episodeIndex);

    // The choice for the lists already fetched; `watched` is only read when there are no
    // bookmarks. A bookmark of an episode the series does not list, a watched last episode or
    // an unknown watched id fall back to the first episode.
    static std::optional<EpisodeModel> choose(const std::vector<SeasonModel> &seasons,
                                              const std::vector<BookmarkDto> &bookmarks,
                                              const std::vector<WatchedDto> &watched);
    // The first episode of the first season that has any, unlabelled; none without episodes.
    static std::optional<EpisodeModel> firstEpisode(const std::vector<SeasonModel> &seasons);

    // Fetches the series' bookmarks and, only without any, its watch history, then chooses.
    // No season list: none, and nothing is asked. Never throws; requests are aborted when
    // `owner` goes away, and nothing more is asked then.
    static QCoro::Task<std::optional<EpisodeModel>> forSerial(AssetModel serial, QObject *owner);
};

} // namespace quenvia
