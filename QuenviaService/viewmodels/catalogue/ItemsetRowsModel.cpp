#include "viewmodels/catalogue/ItemsetRowsModel.h"

#include <algorithm>

namespace quenvia {

int ItemsetRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ItemsetRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case RowIdRole:
        return row.itemset.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        return row.itemset.title;
    case ShowsHeaderRole:
        return row.showsHeader;
    case CardKindRole:
        return int(row.cardKind);
    case CardsRole:
        return QVariant::fromValue(row.cards);
    default:
        return {};
    }
}

QHash<int, QByteArray> ItemsetRowsModel::roleNames() const
{
    return {{RowIdRole, "rowId"},
            {TitleRole, "title"},
            {ShowsHeaderRole, "showsHeader"},
            {CardKindRole, "cardKind"},
            {CardsRole, "cards"}};
}

std::vector<ItemsetRowsModel::LaidOut> ItemsetRowsModel::laidOut(const std::vector<MainSectionItemsetModel> &itemsets)
{
    std::vector<LaidOut> rows;
    for (const auto &itemset : itemsets) {
        ItemsetRowLayout layout = ItemsetRowLayout::of(itemset);
        if (layout.isDrawn())
            rows.push_back({itemset, std::move(layout)});
    }
    return rows;
}

namespace {

CardKind::Kind cardKindOf(const ItemsetRowLayout &layout)
{
    return layout.cards.empty() ? CardKind::Poster : layout.cards.front().kind;
}

} // namespace

void ItemsetRowsModel::insertRows(std::vector<LaidOut> &rows, size_t first)
{
    if (first >= rows.size())
        return;
    const int at = count();
    beginInsertRows({}, at, at + int(rows.size() - first) - 1);
    for (size_t i = first; i < rows.size(); ++i) {
        LaidOut &row = rows[i];
        // Read before the cards move out of the layout.
        const CardKind::Kind kind = cardKindOf(row.layout);
        auto *cards = new CardListModel(this);
        cards->append(std::move(row.layout.cards));
        m_rows.push_back(Row{std::move(row.itemset), row.layout.showsHeader, kind, cards});
    }
    endInsertRows();
}

int ItemsetRowsModel::append(const std::vector<MainSectionItemsetModel> &itemsets)
{
    std::vector<LaidOut> rows = laidOut(itemsets);
    // An item set shown already (a later page repeating it) is not shown twice.
    std::erase_if(rows, [this](const LaidOut &row) {
        return std::any_of(m_rows.begin(), m_rows.end(), [&](const Row &shown) { return shown.itemset.id == row.itemset.id; });
    });
    insertRows(rows, 0);
    if (!rows.empty())
        Q_EMIT countChanged();
    return int(rows.size());
}

void ItemsetRowsModel::replace(const std::vector<MainSectionItemsetModel> &itemsets)
{
    std::vector<LaidOut> rows = laidOut(itemsets);
    size_t same = 0;
    while (same < rows.size() && same < m_rows.size() && rows[same].itemset.id == m_rows[same].itemset.id)
        ++same;
    const int before = count();
    if (m_rows.size() > same) {
        beginRemoveRows({}, int(same), before - 1);
        for (size_t i = same; i < m_rows.size(); ++i)
            m_rows[i].cards->deleteLater();
        m_rows.resize(same);
        endRemoveRows();
    }
    // The kept rows keep their card models, so a focused card stays where it is.
    for (size_t i = 0; i < same; ++i) {
        Row &kept = m_rows[i];
        kept.showsHeader = rows[i].layout.showsHeader;
        kept.cardKind = cardKindOf(rows[i].layout);
        kept.itemset = std::move(rows[i].itemset);
        kept.cards->replace(std::move(rows[i].layout.cards));
    }
    if (same > 0)
        Q_EMIT dataChanged(index(0), index(int(same) - 1), {RowIdRole, TitleRole, ShowsHeaderRole, CardKindRole});
    insertRows(rows, same);
    if (count() != before)
        Q_EMIT countChanged();
}

void ItemsetRowsModel::clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    for (auto &row : m_rows)
        row.cards->deleteLater();
    m_rows.clear();
    endResetModel();
    Q_EMIT countChanged();
}

CardListModel *ItemsetRowsModel::cards(int row) const
{
    return row >= 0 && row < count() ? m_rows[size_t(row)].cards : nullptr;
}

} // namespace quenvia
