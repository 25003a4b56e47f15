#pragma once
#include "models/ChannelModel.h"
#include "models/EpgModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <vector>

namespace quenvia {

struct EpgDto;

// Turns the programmes on air now into programme models. No state, no cache;
// errors of the guide request reach the caller unchanged.
class EpgService
{
public:
    // With an owner, requests are aborted when the owner goes away.
    explicit EpgService(QObject *owner = nullptr);

    // The programmes on air on the given channels, in the answer's order; an
    // entry without pictures of its own shows its channel's 16:9 pictures.
    QCoro::Task<std::vector<EpgModel>> getCurrentPrograms(std::vector<ChannelModelPtr> channels) const;
    // The programmes on air on the given channels, with the entries' own pictures only.
    QCoro::Task<std::vector<EpgModel>> getOnAir(std::vector<QUuid> channelIds) const;

    // The channel-aware conversion, also used by the TV tab for its own on-air answer.
    // minutesRemaining counts from `now`.
    static std::vector<EpgModel> toEpgModels(const std::vector<EpgDto> &entries,
                                             const std::vector<ChannelModelPtr> &channels,
                                             const QDateTime &now = QDateTime::currentDateTimeUtc());
    static EpgModel toEpgModel(const EpgDto &entry, const QDateTime &now = QDateTime::currentDateTimeUtc());

private:
    QPointer<QObject> m_owner;
};

} // namespace quenvia
