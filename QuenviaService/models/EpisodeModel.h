#pragma once
#include "models/ModelIdentity.h"
#include "dto/WireCodec.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quenvia {

// The episode a series' play button starts, with the position playback resumes at.
struct EpisodeModel
{
    // Keyed by id in the season and episode lists.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    QString uri;
    QString title;
    qint64 displayOrder = 0;
    bool isAvailableForPlay = false;
    // Seconds; 0 is a position, unlike none.
    std::optional<qint64> bookmarkPosition;

    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &EpisodeModel::id),
                          wire::field("uri", &EpisodeModel::uri),
                          wire::field("title", &EpisodeModel::title),
                          wire::field("displayOrder", &EpisodeModel::displayOrder),
                          wire::field("isAvailableForPlay", &EpisodeModel::isAvailableForPlay),
                          wire::field("bookmarkPosition", &EpisodeModel::bookmarkPosition)};
    }
};

} // namespace quenvia
