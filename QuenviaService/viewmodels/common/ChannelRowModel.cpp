/*
 * Serves a list of channel pointers as rows for views. setRows hands the new list to the base's
 * syncRows, which swaps it in and tells the views; data then reads each role from the stored
 * channel on request.
 */
#include "viewmodels/common/ChannelRowModel.h"

namespace quenvia {

QVariant ChannelRowModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    // Dereferenced without a check, here and in the id comparison of setRows, so the list must
    // hold no null pointer.
    const ChannelModel &channel = *m_rows[size_t(index.row())];
    const auto &program = channel.currentProgram;
    switch (role) {
    case ChannelIdRole: return channel.id.toString(QUuid::WithoutBraces);
    case TitleRole: return channel.title;
    case HasProgramRole: return program.has_value();
    case ProgramTitleRole: return program ? program->title : QString();
    case ProgramLogoUrlRole: return program && program->logo ? program->logo->url.toString() : QString();
    // 0 also stands for no programme; HasProgramRole tells the two apart.
    case MinutesRemainingRole: return program ? int(program->minutesRemaining) : 0;
    case RouteRole: return QVariant::fromValue(QuenviaRoute::tvPlayer(channel.id));
    default: return {};
    }
}

QHash<int, QByteArray> ChannelRowModel::roleNames() const
{
    return {{ChannelIdRole, "channelId"},         {TitleRole, "title"},
            {HasProgramRole, "hasProgram"},       {ProgramTitleRole, "programTitle"},
            {ProgramLogoUrlRole, "programLogoUrl"}, {MinutesRemainingRole, "minutesRemaining"},
            {RouteRole, "route"}};
}

void ChannelRowModel::setRows(std::vector<ChannelModelPtr> rows)
{
    // Rows are pointers, so the base's sameId, which reads row.id, doesn't fit. Going from ids A,
    // B, C to A, B, D keeps two rows, removes C and appends D.
    syncRows(m_rows, std::move(rows),
             [](const ChannelModelPtr &channel, const ChannelModelPtr &next) { return channel->id == next->id; });
}

} // namespace quenvia
