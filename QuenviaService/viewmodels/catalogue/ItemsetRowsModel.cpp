/*
 * Keeps the item set rows of a tab as a list model, each row with a card model of its own. Both
 * append and replace pass their input through laidOut, which drops item sets that draw nothing,
 * and build new rows with rowOf. They differ in what happens to known ids: append skips them,
 * replace may refresh the existing row.
 */
#include "viewmodels/catalogue/ItemsetRowsModel.h"

#include <algorithm>

namespace quenvia {

QVariant ItemsetRowsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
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
        // The pointer is borrowed: the row keeps the model in its Owned member, so it must not be
        // used after the row is gone.
        return QVariant::fromValue(row.cards.get());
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
    // The first card speaks for the row, so the kind of a closing tile counts only when it stands
    // alone. A row with just a header falls back to Poster.
    return layout.cards.empty() ? CardKind::Poster : layout.cards.front().kind;
}

} // namespace

ItemsetRowsModel::Row ItemsetRowsModel::rowOf(LaidOut &&laidOut)
{
    // Read before the cards move out of the layout.
    const CardKind::Kind kind = cardKindOf(laidOut.layout);
    Owned<CardListModel> cards(new CardListModel(this));
    cards->append(std::move(laidOut.layout.cards));
    return Row{std::move(laidOut.itemset), laidOut.layout.showsHeader, kind, std::move(cards)};
}

int ItemsetRowsModel::append(const std::vector<MainSectionItemsetModel> &itemsets)
{
    std::vector<LaidOut> laid = laidOut(itemsets);
    // An item set shown already (a later page repeating it) is not shown twice.
    std::erase_if(laid, [this](const LaidOut &row) {
        return std::any_of(m_rows.begin(), m_rows.end(), [&](const Row &shown) { return shown.itemset.id == row.itemset.id; });
    });
    std::vector<Row> rows;
    for (LaidOut &row : laid)
        rows.push_back(rowOf(std::move(row)));
    // Counted before the vector is moved away. Of five item sets, one drawing nothing and one
    // already shown, 3 are added; SectionViewModel reads 0 as a page with nothing to show.
    const int added = int(rows.size());
    appendRows(m_rows, std::move(rows));
    return added;
}

void ItemsetRowsModel::replace(const std::vector<MainSectionItemsetModel> &itemsets)
{
    syncRows(
        m_rows, laidOut(itemsets),
        [](const Row &row, const LaidOut &next) { return row.itemset.id == next.itemset.id; },
        // The kept rows keep their card models, so a focused card stays where it is.
        [](Row &kept, LaidOut &&next) {
            kept.showsHeader = next.layout.showsHeader;
            // The kind comes from the first card, so it has to be read before the cards are moved
            // out below.
            kept.cardKind = cardKindOf(next.layout);
            kept.itemset = std::move(next.itemset);
            // The card model is refilled, not exchanged. Its pointer stays the same, which is why
            // CardsRole is absent from the roles passed below.
            kept.cards->replace(std::move(next.layout.cards));
        },
        [this](LaidOut &&next) { return rowOf(std::move(next)); }, {RowIdRole, TitleRole, ShowsHeaderRole, CardKindRole});
}

void ItemsetRowsModel::clear()
{
    clearRows(m_rows);
}

CardListModel *ItemsetRowsModel::cards(int row) const
{
    // itemset() and cardsAt() index without this check and need a valid row.
    return row >= 0 && row < count() ? m_rows[size_t(row)].cards.get() : nullptr;
}

} // namespace quenvia
