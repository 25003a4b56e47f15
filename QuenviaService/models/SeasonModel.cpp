/*
 * Defines a season's construction, copying and destruction where the asset type is complete, which
 * its episode list needs.
 */
#include "models/SeasonModel.h"

namespace quenvia {

SeasonModel::SeasonModel() = default;

SeasonModel::SeasonModel(QUuid id, QString uri, QString title, qint64 displayOrder,
                         std::optional<std::vector<AssetModel>> episodes)
    : id(id), uri(std::move(uri)), title(std::move(title)), displayOrder(displayOrder), episodes(std::move(episodes))
{
}

// Copies the whole episode list, so a change to one season's episodes leaves the other's alone.
SeasonModel::SeasonModel(const SeasonModel &) = default;
SeasonModel::SeasonModel(SeasonModel &&) noexcept = default;
SeasonModel &SeasonModel::operator=(const SeasonModel &) = default;
SeasonModel &SeasonModel::operator=(SeasonModel &&) noexcept = default;
SeasonModel::~SeasonModel() = default;

} // namespace quenvia
