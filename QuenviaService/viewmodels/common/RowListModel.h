#pragma once
#include <QAbstractListModel>
#include <QList>

#include <iterator>
#include <memory>
#include <vector>

namespace quenvia {

// The base of the list models the screens show: `count` for QML, and the one way rows follow the
// view model's state. The model keeps its rows (a vector) and hands them to these calls, which
// tell the views what changed:
// - appendRows adds rows at the end (a page that arrived), clearRows empties the list;
// - syncRows brings the rows in line with a new list: the rows at the head that are the same rows
//   as before stay and are refreshed in place (their delegates, and the focus on one of them,
//   stay); the old rows after them go and the new ones after them are appended. A list that
//   shares no head with the rows shown replaces them whole, and so does an empty one.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const final { return parent.isValid() ? 0 : count(); }
    virtual int count() const = 0;

Q_SIGNALS:
    void countChanged();

protected:
    // A list model a row owns (its cards): it goes with its row, later, as a view may still hold it.
    struct DeleteLater
    {
        void operator()(QObject *object) const { object->deleteLater(); }
    };
    template <class Model>
    using Owned = std::unique_ptr<Model, DeleteLater>;

    // Rows that are the same rows: the same id.
    static constexpr auto sameId = [](const auto &row, const auto &next) { return row.id == next.id; };

    // Whether the index names one of the rows.
    bool isRow(const QModelIndex &index) const
    {
        return index.isValid() && !index.parent().isValid() && index.row() >= 0 && index.row() < count();
    }

    template <class Row>
    void appendRows(std::vector<Row> &rows, std::vector<Row> more)
    {
        if (more.empty())
            return;
        const int first = int(rows.size());
        beginInsertRows({}, first, first + int(more.size()) - 1);
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        endInsertRows();
        Q_EMIT countChanged();
    }

    // Empties the list (a reset).
    template <class Row>
    void clearRows(std::vector<Row> &rows)
    {
        if (rows.empty())
            return;
        beginResetModel();
        rows.clear();
        endResetModel();
        Q_EMIT countChanged();
    }

    // `same(row, next)` tells the same rows apart; `refresh(row, next)` updates a row that stays;
    // `make(next)` makes a new row. `roles`: the roles a refresh may change (empty: all).
    template <class Row, class Next, class Same, class Refresh, class Make>
    void syncRows(std::vector<Row> &rows, std::vector<Next> next, Same same, Refresh refresh, Make make,
                  const QList<int> &roles = {})
    {
        const size_t before = rows.size();
        size_t head = 0;
        while (head < rows.size() && head < next.size() && same(rows[head], next[head]))
            ++head;
        if (head == 0 && !rows.empty()) {
            beginResetModel();
            rows.clear();
            for (Next &row : next)
                rows.push_back(make(std::move(row)));
            endResetModel();
        } else {
            if (rows.size() > head) {
                beginRemoveRows({}, int(head), int(rows.size()) - 1);
                rows.erase(rows.begin() + qsizetype(head), rows.end());
                endRemoveRows();
            }
            for (size_t i = 0; i < head; ++i)
                refresh(rows[i], std::move(next[i]));
            if (head > 0)
                Q_EMIT dataChanged(index(0), index(int(head) - 1), roles);
            if (next.size() > head) {
                beginInsertRows({}, int(head), int(next.size()) - 1);
                for (size_t i = head; i < next.size(); ++i)
                    rows.push_back(make(std::move(next[i])));
                endInsertRows();
            }
        }
        if (rows.size() != before)
            Q_EMIT countChanged();
    }

    // A row that owns a list model of its own (a season and its episode cards).
    template <class Value, class List>
    struct RowWithList
    {
        Value value;
        Owned<List> list;
    };

    // Rows with a list each, the same rows by id: a row that stays keeps its list (and the focus in
    // it), a new row gets one from `makeList()`; `fill(list, value)` gives a list its entries.
    template <class Value, class List, class MakeList, class Fill>
    void syncRowsWithLists(std::vector<RowWithList<Value, List>> &rows, std::vector<Value> next, MakeList makeList,
                           Fill fill, const QList<int> &roles = {})
    {
        using Row = RowWithList<Value, List>;
        syncRows(
            rows, std::move(next), [](const Row &row, const Value &value) { return row.value.id == value.id; },
            [&](Row &row, Value &&value) {
                fill(*row.list, value);
                row.value = std::move(value);
            },
            [&](Value &&value) {
                Row row{std::move(value), Owned<List>(makeList())};
                fill(*row.list, row.value);
                return row;
            },
            roles);
    }

    // Rows that are their own values: a row that stays takes the new value.
    template <class Row, class Same>
    void syncRows(std::vector<Row> &rows, std::vector<Row> next, Same same)
    {
        syncRows(
            rows, std::move(next), same, [](Row &row, Row &&fresh) { row = std::move(fresh); },
            [](Row &&fresh) { return std::move(fresh); });
    }
};

} // namespace quenvia
