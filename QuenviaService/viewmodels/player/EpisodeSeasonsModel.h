#pragma once
#include "viewmodels/player/EpisodeCardsModel.h"
#include "models/SeasonModel.h"

#include <QAbstractListModel>

#include <vector>

namespace quenvia {

// The seasons of the series in the player's episodes panel: a heading and a row of episode cards each.
class EpisodeSeasonsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        // The season's EpisodeCardsModel, owned by this model.
        EpisodesRole,
    };

    explicit EpisodeSeasonsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_seasons.size()); }
    const std::vector<SeasonModel> &seasons() const { return m_seasons; }
    // The row of the season, -1 when the series has no such season.
    int indexOf(const QUuid &id) const;
    // The same for an id as text.
    Q_INVOKABLE int indexOf(const QString &id) const { return indexOf(QUuid::fromString(id)); }
    EpisodeCardsModel *episodesAt(int row) const;

    // Seasons with the same ids in the same order are updated in place (rows and focus stay);
    // another list replaces the rows.
    void setSeasons(std::vector<SeasonModel> seasons);

Q_SIGNALS:
    void countChanged();

private:
    std::vector<SeasonModel> m_seasons;
    std::vector<EpisodeCardsModel *> m_cards;
};

} // namespace quenvia
