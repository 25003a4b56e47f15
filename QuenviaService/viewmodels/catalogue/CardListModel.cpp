#include "viewmodels/catalogue/CardListModel.h"

#include "viewmodels/catalogue/CardData.h"

namespace quenvia {

int CardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogueCard &card = m_cards[static_cast<size_t>(index.row())];
    switch (role) {
    case KindRole:
        return int(card.kind);
    case KeyRole:
        return card.key().isNull() ? QString() : card.key().toString(QUuid::WithoutBraces);
    case ItemRole:
        return CardData::of(card);
    default:
        return {};
    }
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    return {{KindRole, "kind"}, {KeyRole, "cardKey"}, {ItemRole, "item"}};
}

void CardListModel::append(std::vector<CatalogueCard> cards)
{
    if (cards.empty())
        return;
    const int first = count();
    beginInsertRows({}, first, first + int(cards.size()) - 1);
    for (auto &card : cards)
        m_cards.push_back(std::move(card));
    endInsertRows();
    Q_EMIT countChanged();
}

void CardListModel::replace(std::vector<CatalogueCard> cards)
{
    size_t same = 0;
    while (same < cards.size() && same < m_cards.size() && cards[same].isSameCard(m_cards[same]))
        ++same;
    const int before = count();
    if (m_cards.size() > same) {
        beginRemoveRows({}, int(same), before - 1);
        m_cards.resize(same);
        endRemoveRows();
    }
    for (size_t i = 0; i < same; ++i)
        m_cards[i] = std::move(cards[i]);
    if (same > 0)
        Q_EMIT dataChanged(index(0), index(int(same) - 1));
    if (cards.size() > same) {
        beginInsertRows({}, int(same), int(cards.size()) - 1);
        for (size_t i = same; i < cards.size(); ++i)
            m_cards.push_back(std::move(cards[i]));
        endInsertRows();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

void CardListModel::clear()
{
    if (m_cards.empty())
        return;
    beginResetModel();
    m_cards.clear();
    endResetModel();
    Q_EMIT countChanged();
}

QVariantMap CardListModel::get(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return CardData::of(m_cards[size_t(row)]);
}

} // namespace quenvia
