/*
 * Serves channel and genre lists from a cache shared by key, and steps from one channel to its
 * neighbour. The list reads go through cachedList, which looks under the lock, sends the request
 * without it on a miss, and takes it again to store the mapped models. Next and previous load the
 * full list in the same way and then search it by id. The members hand the cache and the owner to
 * free coroutines, so a read under way does not need the ChannelService object.
 */
#include "services/ChannelService.h"

#include "services/ChannelCache.h"

#include "api/BaseApiClient.h"
#include "dto/ApiListResponse.h"
#include "dto/channel/ChannelDto.h"
#include "dto/channel/ChannelGenreDto.h"
#include "helpers/ImageHelper.h"

#include <QDebug>
#include <QMutexLocker>

namespace quenvia {

namespace {

// Picks the map by model type at compile time, so that one cachedList serves both kinds. The
// reference leads straight into the shared cache, so the caller must hold its mutex for as long as
// it uses the result.
template <class Model>
QHash<QString, std::vector<std::shared_ptr<Model>>> &listsOf(ChannelCache &cache)
{
    if constexpr (std::is_same_v<Model, ChannelModel>)
        return cache.channels;
    else
        return cache.genres;
}

template <class Model, class Dto>
QCoro::Task<std::vector<std::shared_ptr<Model>>> cachedList(std::shared_ptr<ChannelCache> store, QString key,
                                                            const char *path, QObject *owner,
                                                            std::shared_ptr<Model> (*map)(const Dto &))
{
    // `store` belongs to the coroutine, so this reference stays valid across the request even if
    // the service drops its own pointer.
    ChannelCache &cache = *store;
    {
        // The block releases the lock before the request. Held across the await, it would stop
        // other readers for the whole request, and a second read on the same thread would
        // deadlock, as QMutex is not recursive.
        QMutexLocker lock(&cache.mutex);
        const auto &lists = listsOf<Model>(cache);
        const auto found = lists.constFind(key);
        // The list is copied while the lock is still held, but the models in it are shared: a
        // change made to one through a returned pointer also shows in the cache.
        if (found != lists.cend() && !found->empty())
            co_return *found;
    }
    const auto answer = co_await BaseApiClient(owner).request<ApiListResponse<Dto>>(ApiPath(path), HttpMethod::get);
    std::vector<std::shared_ptr<Model>> models;
    models.reserve(answer.items.size());
    for (const auto &dto : answer.items)
        models.push_back(map(dto));
    QMutexLocker lock(&cache.mutex);
    // Replaces whatever another read stored in the meantime. Two misses at the same time both send
    // a request, and the answer that arrives last stays.
    listsOf<Model>(cache).insert(key, models);
    co_return models;
}

QCoro::Task<std::vector<ChannelModelPtr>> allChannels(std::shared_ptr<ChannelCache> cache, QString key, QObject *owner)
{
    return cachedList<ChannelModel, ChannelDto>(std::move(cache), std::move(key), "v1/channels", owner,
                                                &ChannelService::toChannelModel);
}

// Gives the first position with the id. Having no value is distinct from position 0, so callers
// can tell an unknown id from the first channel. The pointers are dereferenced unchecked, so the
// list must hold no null.
std::optional<size_t> indexOf(const std::vector<ChannelModelPtr> &channels, const QUuid &id)
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i]->id == id)
            return i;
    return std::nullopt;
}

QCoro::Task<ChannelModelPtr> nextChannel(std::shared_ptr<ChannelCache> cache, QString key, QObject *owner,
                                         QUuid currentId)
{
    const auto channels = co_await allChannels(std::move(cache), std::move(key), owner);
    if (channels.empty())
        co_return ChannelModelPtr{};
    const auto index = indexOf(channels, currentId);
    if (!index)
        co_return channels.front();
    // With three channels, index 1 leads to 2; index 2 would lead to 3, which is not below the
    // size, so the first channel follows.
    co_return *index + 1 < channels.size() ? channels[*index + 1] : channels.front();
}

QCoro::Task<ChannelModelPtr> previousChannel(std::shared_ptr<ChannelCache> cache, QString key, QObject *owner,
                                             QUuid currentId)
{
    const auto channels = co_await allChannels(std::move(cache), std::move(key), owner);
    if (channels.empty())
        co_return ChannelModelPtr{};
    const auto index = indexOf(channels, currentId);
    // An unknown id leads to the first channel here as well, not to the last.
    if (!index)
        co_return channels.front();
    qInfo().noquote() << QStringLiteral("===========   currentChannelIndex = %1").arg(*index);
    // Tested before subtracting because the index is unsigned, and 0 - 1 would wrap to a huge
    // number. With three channels, index 2 gives 1 and index 0 gives 2. The size is at least 1
    // here, since an empty list has already returned.
    const size_t result = *index >= 1 ? *index - 1 : channels.size() - 1;
    // "next" in both labels, as the lines have always read.
    qInfo().noquote() << QStringLiteral("===========   nextChannelIndex = %1").arg(result);
    qInfo().noquote() << QStringLiteral("===========   nextChannel = ") + channels[result]->title;
    co_return channels[result];
}

} // namespace

ChannelService::ChannelService(std::shared_ptr<ChannelCache> cache, QObject *owner)
    : m_cache(std::move(cache)), m_owner(owner)
{
}

QCoro::Task<std::vector<ChannelModelPtr>> ChannelService::getAllChannels() const
{
    return allChannels(m_cache, ALL_CHANNELS_KEY, m_owner.data());
}

QCoro::Task<std::vector<ChannelModelPtr>> ChannelService::getPopularChannels() const
{
    return cachedList<ChannelModel, ChannelDto>(m_cache, POPULAR_CHANNELS_KEY, "v1/channels", m_owner.data(),
                                                &ChannelService::toChannelModel);
}

QCoro::Task<std::vector<ChannelGenreModelPtr>> ChannelService::getGenres() const
{
    return cachedList<ChannelGenreModel, ChannelGenreDto>(m_cache, ALL_GENRES_KEY, "v1/channels/genres",
                                                          m_owner.data(), &ChannelService::toGenreModel);
}

QCoro::Task<ChannelModelPtr> ChannelService::getNextChannel(QUuid currentId) const
{
    return nextChannel(m_cache, ALL_CHANNELS_KEY, m_owner.data(), currentId);
}

QCoro::Task<ChannelModelPtr> ChannelService::getPreviousChannel(QUuid currentId) const
{
    return previousChannel(m_cache, ALL_CHANNELS_KEY, m_owner.data(), currentId);
}

// A channel without a stream address gets an empty string, so code that plays it has to test for
// empty rather than for a missing value. The logo is picked from the 16x9 pictures.
ChannelModelPtr ChannelService::toChannelModel(const ChannelDto &dto)
{
    // The list carries no time-shift offer; the programme on air is filled in later by the TV tab.
    return std::make_shared<ChannelModel>(dto.id, dto.title,
                                          ImageHelper::bestImage(dto.images16x9, PosterSizeType::channelLogoXS),
                                          dto.images16x9, dto.images3x1, dto.streamURL.value_or(QString()),
                                          /*isDVR=*/false);
}

ChannelGenreModelPtr ChannelService::toGenreModel(const ChannelGenreDto &dto)
{
    std::optional<QString> logoURL;
    // Both tests are needed: the pictures may be absent, or present as an empty list, on which
    // front() is undefined. In either case the genre has no logo.
    if (dto.images && !dto.images->empty())
        logoURL = dto.images->front().url;
    return std::make_shared<ChannelGenreModel>(dto.id, dto.title, std::move(logoURL));
}

} // namespace quenvia
