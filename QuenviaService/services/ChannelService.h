#pragma once
#include "models/ChannelGenreModel.h"
#include "models/ChannelModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <memory>
#include <vector>

namespace quenvia {

class ChannelCache;
struct ChannelDto;
struct ChannelGenreDto;

// The live channels for the TV tab and the live player. Every list read goes
// through the cache it is given (the run's, AppServices::channels): a
// stored non-empty list is served without a request; an empty one is asked
// for again. Errors of the requests reach the caller unchanged and leave the
// cache as it was.
class ChannelService
{
public:
    // With an owner, requests are aborted when the owner goes away.
    explicit ChannelService(std::shared_ptr<ChannelCache> cache, QObject *owner = nullptr);

    const QString ALL_CHANNELS_KEY = QStringLiteral("quenvia.allChannels");
    const QString POPULAR_CHANNELS_KEY = QStringLiteral("quenvia.popularChannels");
    const QString ALL_GENRES_KEY = QStringLiteral("quenvia.allGenres");

    QCoro::Task<std::vector<ChannelModelPtr>> getAllChannels() const;
    // The same request as the full list, kept under a key of its own.
    QCoro::Task<std::vector<ChannelModelPtr>> getPopularChannels() const;
    QCoro::Task<std::vector<ChannelGenreModelPtr>> getGenres() const;
    // The channel after the current one, wrapping from the last to the first;
    // the first channel when the id is not in the list; null for an empty list.
    QCoro::Task<ChannelModelPtr> getNextChannel(QUuid currentId) const;
    // The channel before the current one, wrapping from the first to the last.
    QCoro::Task<ChannelModelPtr> getPreviousChannel(QUuid currentId) const;

    static ChannelModelPtr toChannelModel(const ChannelDto &dto);
    static ChannelGenreModelPtr toGenreModel(const ChannelGenreDto &dto);

private:
    std::shared_ptr<ChannelCache> m_cache;
    QPointer<QObject> m_owner;
};

} // namespace quenvia
