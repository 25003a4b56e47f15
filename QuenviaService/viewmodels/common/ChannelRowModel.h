#pragma once
#include "viewmodels/common/QuenviaRoute.h"
#include "viewmodels/common/RowListModel.h"
#include "models/ChannelModel.h"

namespace quenvia {

// Channel cards of the TV tab, with the programme each has on air; a card opens the channel's player
// ("route").
class ChannelRowModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role { ChannelIdRole = Qt::UserRole + 1, TitleRole, HasProgramRole, ProgramTitleRole, ProgramLogoUrlRole,
                MinutesRemainingRole, RouteRole };

    using RowListModel::RowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<ChannelModelPtr> rows);

private:
    std::vector<ChannelModelPtr> m_rows;
};

} // namespace quenvia
