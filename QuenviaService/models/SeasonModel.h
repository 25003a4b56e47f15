#pragma once
#include "models/ModelIdentity.h"
#include "dto/WireCodec.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

struct AssetModel;

// One season of a series; its episodes are asset models like any playable asset.
struct SeasonModel
{
    // Keyed by id in the season lists: two seasons with the same id and different episode lists are equal.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    QString uri;
    QString title;
    // The ordinal the series screens name the season by.
    qint64 displayOrder = 0;
    // None is not the same as an empty list and is written back as no key.
    std::optional<std::vector<AssetModel>> episodes;

    SeasonModel();
    SeasonModel(QUuid id, QString uri, QString title, qint64 displayOrder,
                std::optional<std::vector<AssetModel>> episodes);
    // Out of line: episodes are asset models, which hold seasons in turn.
    SeasonModel(const SeasonModel &);
    SeasonModel(SeasonModel &&) noexcept;
    SeasonModel &operator=(const SeasonModel &);
    SeasonModel &operator=(SeasonModel &&) noexcept;
    ~SeasonModel();

    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &SeasonModel::id), wire::field("uri", &SeasonModel::uri),
                          wire::field("title", &SeasonModel::title),
                          wire::field("displayOrder", &SeasonModel::displayOrder),
                          wire::field("episodes", &SeasonModel::episodes)};
    }
};

} // namespace quenvia

#include "models/AssetModel.h"
