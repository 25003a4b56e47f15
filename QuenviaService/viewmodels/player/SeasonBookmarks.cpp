/*
 * Copies bookmark positions into the matching episodes by looking up each episode's id in the map.
 */
#include "viewmodels/player/SeasonBookmarks.h"

#include <QDebug>

namespace quenvia {

bool applySeasonBookmarks(std::vector<SeasonModel> &seasons, const std::map<QUuid, BookmarkDto> &bookmarks)
{
    bool any = false;
    for (auto &season : seasons) {
        // The episode list is optional; a season without one has no cards to mark.
        if (!season.episodes)
            continue;
        for (auto &episode : *season.episodes) {
            const auto found = bookmarks.find(episode.id);
            if (found == bookmarks.end())
                continue;
            episode.bookmarkPosition = found->second.position;
            qInfo().noquote() << "asset id = " + QString::fromStdString(toJsonValue(episode).dump());
            // Set by a match alone, even when the position equals the old one.
            any = true;
        }
    }
    return any;
}

} // namespace quenvia
