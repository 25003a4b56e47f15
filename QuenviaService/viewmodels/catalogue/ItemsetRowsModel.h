#pragma once
#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/catalogue/ItemsetRowLayout.h"
#include "models/MainSectionItemsetModel.h"

#include <QAbstractListModel>

#include <vector>

namespace quenvia {

// The item set rows of a catalogue tab, in order of arrival; each row holds its cards as its own list
// model, laid out by ItemsetRowLayout. Rows that draw nothing are left out. Pages are appended; a
// reload of the same rows updates them in place, so the focus stays on its card.
class ItemsetRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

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

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const MainSectionItemsetModel &itemset(int row) const { return m_rows[size_t(row)].itemset; }
    CardListModel *cardsAt(int row) const { return m_rows[size_t(row)].cards; }
    // The id of the last row; the null id when there is none.
    QUuid lastRowId() const { return m_rows.empty() ? QUuid() : m_rows.back().itemset.id; }

    // Adds the rows that draw something and are not shown yet; returns how many.
    int append(const std::vector<MainSectionItemsetModel> &itemsets);
    // The leading rows with the same ids as before are updated in place; the rest are removed and the
    // new ones inserted.
    void replace(const std::vector<MainSectionItemsetModel> &itemsets);
    void clear();

    // A row's cards, for tests and screens; null outside the list.
    Q_INVOKABLE quenvia::CardListModel *cards(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        MainSectionItemsetModel itemset;
        bool showsHeader = false;
        CardKind::Kind cardKind = CardKind::Poster;
        CardListModel *cards = nullptr;
    };

    struct LaidOut
    {
        MainSectionItemsetModel itemset;
        ItemsetRowLayout layout;
    };

    // The item sets that draw something, with their layout.
    static std::vector<LaidOut> laidOut(const std::vector<MainSectionItemsetModel> &itemsets);
    // Appends rows for the item sets from `first` on, each with its own card model.
    void insertRows(std::vector<LaidOut> &rows, size_t first);

    std::vector<Row> m_rows;
};

} // namespace quenvia
