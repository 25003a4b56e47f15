#pragma once
#include "viewmodels/common/QuenviaRoute.h"
#include "viewmodels/common/RowListModel.h"
#include "models/AssetModel.h"

#include <vector>

namespace quenvia {

// The episode cards of one season in the player's episodes panel.
class EpisodeCardsModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        PosterUrlRole,
        // Seconds; -1 without a bookmark.
        BookmarkPositionRole,
        // Seconds; -1 when not known.
        DurationRole,
        AvailableRole,
        // The player at the episode's resume position.
        RouteRole,
    };

    using RowListModel::RowListModel;

    int count() const override { return int(m_episodes.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<AssetModel> &episodes() const { return m_episodes; }
    // The row of the episode, -1 when it is not in this season.
    int indexOf(const QUuid &id) const;
    // The same for an id as text.
    Q_INVOKABLE int indexOf(const QString &id) const { return indexOf(QUuid::fromString(id)); }

    // The same episodes (by id) are updated in place, so the cards and their focus stay.
    void setEpisodes(std::vector<AssetModel> episodes);

private:
    std::vector<AssetModel> m_episodes;
};

} // namespace quenvia
