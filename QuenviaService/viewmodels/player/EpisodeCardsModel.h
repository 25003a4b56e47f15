#pragma once
#include "models/AssetModel.h"

#include <QAbstractListModel>

#include <vector>

namespace quenvia {

// The episode cards of one season in the player's episodes panel.
class EpisodeCardsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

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
    };

    explicit EpisodeCardsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_episodes.size()); }
    const std::vector<AssetModel> &episodes() const { return m_episodes; }
    // The row of the episode, -1 when it is not in this season.
    int indexOf(const QUuid &id) const;
    // The same for an id as text.
    Q_INVOKABLE int indexOf(const QString &id) const { return indexOf(QUuid::fromString(id)); }

    // The same episodes (by id) are updated in place, so the cards and their focus stay.
    void setEpisodes(std::vector<AssetModel> episodes);

Q_SIGNALS:
    void countChanged();

private:
    std::vector<AssetModel> m_episodes;
};

} // namespace quenvia
