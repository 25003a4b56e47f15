#pragma once
#include <QAbstractListModel>

#include <vector>

namespace quenvia::RowSync {

// Brings a list model's rows in line with a new list without disturbing the view more than it must:
// the same ids in the same order only refresh the rows' data, a list that extends the old one
// appends, anything else resets. `Access` is the model's friend that reaches begin/end calls.
template <class Model, class Row, class IdOf>
void replace(Model &model, std::vector<Row> &rows, std::vector<Row> next, IdOf idOf)
{
    const auto sameUpTo = [&](size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (idOf(rows[i]) != idOf(next[i]))
                return false;
        return true;
    };
    if (next.size() >= rows.size() && sameUpTo(rows.size())) {
        const size_t old = rows.size();
        for (size_t i = 0; i < old; ++i)
            rows[i] = next[i];
        if (old > 0)
            model.rowsRefreshed(0, int(old) - 1);
        if (next.size() > old) {
            model.appendBegin(int(old), int(next.size()) - 1);
            rows.insert(rows.end(), std::make_move_iterator(next.begin() + qsizetype(old)),
                        std::make_move_iterator(next.end()));
            model.appendEnd();
        }
        return;
    }
    model.resetBegin();
    rows = std::move(next);
    model.resetEnd();
}

} // namespace quenvia::RowSync
