#pragma once
#include "viewmodels/catalogue/CatalogueCard.h"

#include <QAbstractListModel>

#include <vector>

namespace quenvia {

// The cards of one row or grid, in order. Pages are appended; a reload that brings the same cards
// again updates them in place, so the delegates (and the focus on one of them) stay.
class CardListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        // The asset, collection or person id as text; empty for a "see all" tile.
        KeyRole,
        // The values the card shows, by name (see CardData).
        ItemRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_cards.size()); }
    const std::vector<CatalogueCard> &cards() const { return m_cards; }
    // The key of the last card; the null id when there is none or it is a "see all" tile.
    QUuid lastKey() const { return m_cards.empty() ? QUuid() : m_cards.back().key(); }

    void append(std::vector<CatalogueCard> cards);
    // The leading cards that are the same cards as before are updated in place; the rest are
    // removed and the new ones inserted.
    void replace(std::vector<CatalogueCard> cards);
    void clear();

    // The item values of one card, for tests and key handlers; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    std::vector<CatalogueCard> m_cards;
};

} // namespace quenvia
