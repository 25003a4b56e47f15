#pragma once
#include "viewmodels/player/EpisodeCardsModel.h"
#include "viewmodels/common/RowListModel.h"
#include "models/SeasonModel.h"

#include <vector>

namespace quenvia {

// The seasons of the series in the player's episodes panel: a heading and a row of episode cards each.
class EpisodeSeasonsModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        // The season's EpisodeCardsModel, owned by this model.
        EpisodesRole,
    };

    using RowListModel::RowListModel;

    int count() const override { return int(m_seasons.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the season, -1 when the series has no such season.
    int indexOf(const QUuid &id) const;
    // The same for an id as text.
    Q_INVOKABLE int indexOf(const QString &id) const { return indexOf(QUuid::fromString(id)); }
    EpisodeCardsModel *episodesAt(int row) const;

    // The leading seasons with the same ids as before are updated in place (their rows and the focus
    // stay); the rest follow the new list (RowListModel::syncRows).
    void setSeasons(std::vector<SeasonModel> seasons);

private:
    std::vector<RowWithList<SeasonModel, EpisodeCardsModel>> m_seasons;
};

} // namespace quenvia
