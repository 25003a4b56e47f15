#pragma once
#include "dto/asset/BookmarkDto.h"
#include "models/SeasonModel.h"

#include <QUuid>

#include <map>
#include <vector>

namespace quenvia {

// Puts the series' bookmarks onto the episode cards of its seasons: each bookmarked episode takes its
// bookmark's position (logged "asset id = " with the card); the others keep theirs. True when any card
// got one. For the seasons screen and the player's episodes panel alike.
bool applySeasonBookmarks(std::vector<SeasonModel> &seasons, const std::map<QUuid, BookmarkDto> &bookmarks);

} // namespace quenvia
