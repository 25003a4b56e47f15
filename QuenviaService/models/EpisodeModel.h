#pragma once
#include "models/ModelIdentity.h"
#include "models/ModelJson.h"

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

    static constexpr auto jsonFields()
    {
        return std::tuple{modeljson::field("id", &EpisodeModel::id),
                          modeljson::field("uri", &EpisodeModel::uri),
                          modeljson::field("title", &EpisodeModel::title),
                          modeljson::field("displayOrder", &EpisodeModel::displayOrder),
                          modeljson::field("isAvailableForPlay", &EpisodeModel::isAvailableForPlay),
                          modeljson::field("bookmarkPosition", &EpisodeModel::bookmarkPosition)};
    }
};

} // namespace quenvia
