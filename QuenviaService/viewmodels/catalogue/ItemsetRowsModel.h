#pragma once
#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/catalogue/ItemsetRowLayout.h"
#include "viewmodels/common/RowListModel.h"
#include "models/MainSectionItemsetModel.h"

#include <vector>

namespace quenvia {

// The item set rows of a catalogue tab, in order of arrival; each row holds its cards as its own list
// model, laid out by ItemsetRowLayout. Rows that draw nothing are left out. Pages are appended; a
// reload of the same rows updates them in place, so the focus stays on its card.
class ItemsetRowsModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role {
        // The item set's id as text.
        RowIdRole = Qt::UserRole + 1,
        TitleRole,
        ShowsHeaderRole,
        // The CardKind of the row's item cards (of its "see all" tile when it has no other card).
        CardKindRole,
        // The row's CardListModel.
        CardsRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    int count() const override { return static_cast<int>(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const MainSectionItemsetModel &itemset(int row) const { return m_rows[size_t(row)].itemset; }
    CardListModel *cardsAt(int row) const { return m_rows[size_t(row)].cards.get(); }
    // The id of the last row; the null id when there is none.
    QUuid lastRowId() const { return m_rows.empty() ? QUuid() : m_rows.back().itemset.id; }

    // Adds the rows that draw something and are not shown yet; returns how many.
    int append(const std::vector<MainSectionItemsetModel> &itemsets);
    // The leading rows with the same ids as before are updated in place (their card models stay); the
    // rest follow the new list (RowListModel::syncRows).
    void replace(const std::vector<MainSectionItemsetModel> &itemsets);
    void clear();

    // A row's cards, for tests and screens; null outside the list.
    Q_INVOKABLE quenvia::CardListModel *cards(int row) const;

private:
    struct Row
    {
        MainSectionItemsetModel itemset;
        bool showsHeader = false;
        CardKind::Kind cardKind = CardKind::Poster;
        Owned<CardListModel> cards;
    };

    struct LaidOut
    {
        MainSectionItemsetModel itemset;
        ItemsetRowLayout layout;
    };

    // The item sets that draw something, with their layout.
    static std::vector<LaidOut> laidOut(const std::vector<MainSectionItemsetModel> &itemsets);
    // A row for the item set, with its own card model.
    Row rowOf(LaidOut &&laidOut);

    std::vector<Row> m_rows;
};

} // namespace quenvia
