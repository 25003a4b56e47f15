#include "viewmodels/common/ChannelRowModel.h"

#include "viewmodels/common/RowSync.h"

namespace quenvia {

QVariant ChannelRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const ChannelModel &channel = *m_rows[size_t(index.row())];
    const auto &program = channel.currentProgram;
    switch (role) {
    case ChannelIdRole: return channel.id.toString(QUuid::WithoutBraces);
    case TitleRole: return channel.title;
    case HasProgramRole: return program.has_value();
    case ProgramTitleRole: return program ? program->title : QString();
    case ProgramLogoUrlRole: return program && program->logo ? program->logo->url.toString() : QString();
    case MinutesRemainingRole: return program ? int(program->minutesRemaining) : 0;
    default: return {};
    }
}

QHash<int, QByteArray> ChannelRowModel::roleNames() const
{
    return {{ChannelIdRole, "channelId"},         {TitleRole, "title"},
            {HasProgramRole, "hasProgram"},       {ProgramTitleRole, "programTitle"},
            {ProgramLogoUrlRole, "programLogoUrl"}, {MinutesRemainingRole, "minutesRemaining"}};
}

void ChannelRowModel::setRows(std::vector<ChannelModelPtr> rows)
{
    RowSync::replace(*this, m_rows, std::move(rows), [](const ChannelModelPtr &channel) { return channel->id; });
}

} // namespace quenvia
