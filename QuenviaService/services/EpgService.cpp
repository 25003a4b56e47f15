/*
 * Asks which programmes are on air on the given channels and turns the entries into models.
 * getCurrentPrograms starts from channel models and can fall back on their pictures, while
 * getOnAir has only ids and maps each entry by itself. Both ways end in buildModel, which sets the
 * remaining minutes and the fixed values alike.
 */
#include "services/EpgService.h"

#include "api/EpgApiClient.h"
#include "dto/channel/EpgDto.h"
#include "extensions/DateExtensions.h"
#include "helpers/ImageHelper.h"

namespace quenvia {

namespace {

// The pictures and the channel id are separate parameters because toEpgModels may take them from
// the channel instead of the entry. `now` comes from the caller, so the models of one answer can
// be measured against the same moment.
EpgModel buildModel(const EpgDto &entry, const std::optional<std::vector<ImageInfoDto>> &images, QUuid channelId,
                    const QDateTime &now)
{
    // The entry's own description is not shown on the channel cards or the programme bar.
    return EpgModel(entry.programID, entry.title, ImageHelper::bestImage(images, PosterSizeType::channelBanner),
                    entry.startDate, entry.endDate, DateExtensions::minutes(entry.endDate, now), channelId, std::nullopt,
                    /*isLive=*/false);
}

QCoro::Task<std::vector<EpgModel>> currentPrograms(QObject *owner, std::vector<ChannelModelPtr> channels)
{
    std::vector<QUuid> ids;
    ids.reserve(channels.size());
    // None of the channels may be null here, as each is dereferenced for its id.
    for (const auto &channel : channels)
        ids.push_back(channel->id);
    const auto entries = co_await EpgApiClient(owner).getOnAir(ids);
    co_return EpgService::toEpgModels(entries, channels);
}

QCoro::Task<std::vector<EpgModel>> onAir(QObject *owner, std::vector<QUuid> channelIds)
{
    const auto entries = co_await EpgApiClient(owner).getOnAir(channelIds);
    // Read once and only after the answer, so the time the request took is not counted as
    // remaining and the entries share one moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<EpgModel> models;
    models.reserve(entries.size());
    for (const auto &entry : entries)
        models.push_back(EpgService::toEpgModel(entry, now));
    co_return models;
}

} // namespace

EpgService::EpgService(QObject *owner) : m_owner(owner) {}

QCoro::Task<std::vector<EpgModel>> EpgService::getCurrentPrograms(std::vector<ChannelModelPtr> channels) const
{
    return currentPrograms(m_owner.data(), std::move(channels));
}

QCoro::Task<std::vector<EpgModel>> EpgService::getOnAir(std::vector<QUuid> channelIds) const
{
    return onAir(m_owner.data(), std::move(channelIds));
}

std::vector<EpgModel> EpgService::toEpgModels(const std::vector<EpgDto> &entries,
                                              const std::vector<ChannelModelPtr> &channels, const QDateTime &now)
{
    std::vector<EpgModel> models;
    models.reserve(entries.size());
    for (const auto &entry : entries) {
        ChannelModelPtr channel;
        // The first channel with the entry's id wins and null candidates are passed over;
        // `channel` stays null when none matches.
        for (const auto &candidate : channels) {
            if (candidate && candidate->id == entry.channelID) {
                channel = candidate;
                break;
            }
        }
        // The condition groups as "the entry has pictures, or there is no channel". The channel's
        // pictures therefore stand in only when the entry has none and a channel was found. An
        // entry whose list is present but empty still counts as having its own.
        const auto &images = entry.images16x9 || !channel ? entry.images16x9 : channel->images16x9;
        // Only the given channels are asked for; an entry of another channel keeps its own id.
        models.push_back(buildModel(entry, images, channel ? channel->id : entry.channelID, now));
    }
    return models;
}

// There is no channel to fall back on here, so an entry without pictures is mapped without any.
EpgModel EpgService::toEpgModel(const EpgDto &entry, const QDateTime &now)
{
    return buildModel(entry, entry.images16x9, entry.channelID, now);
}

} // namespace quenvia
