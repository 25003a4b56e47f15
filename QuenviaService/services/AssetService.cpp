/*
 * Fetches one page of assets and swaps it in as the published page. Each load takes a new
 * generation number and hands it to a static coroutine, which publishes its answer only if that
 * number is still current. A reset takes a number too, so it also overtakes loads under way.
 */
#include "services/AssetService.h"

#include "api/AssetApiClient.h"

namespace quenvia {

namespace {

ListModel<AssetModel> emptyPage()
{
    return ListModel<AssetModel>({}, 0, 0, 20);
}

} // namespace

QCoro::Task<void> AssetService::loadPage(QPointer<AssetService> service, quint64 generation,
                                         AssetListItemTypeDto type, qint64 skip, qint64 take)
{
    const auto page = co_await AssetApiClient(service.data()).getAssets(type, skip, take);
    // The guard comes first: the service may have been destroyed during the request, and its
    // generation could not be read then. With loads 4 and 5 under way, the answer to 4 finds
    // generation 5 and is dropped.
    if (!service || service->m_generation != generation)
        co_return;
    std::vector<AssetModel> models;
    models.reserve(page.items.size());
    for (const auto &item : page.items) {
        AssetModel model;
        model.id = item.id;
        model.uri = item.uri;
        model.title = item.title;
        models.push_back(std::move(model));
    }
    service->publish(ListModel<AssetModel>(std::move(models), page.totalCount, page.skip, page.take));
}

AssetService::AssetService(QObject *parent) : QObject(parent), m_assets(emptyPage()) {}

QCoro::Task<void> AssetService::loadMovies(qint64 skip, qint64 take)
{
    return loadPage(this, ++m_generation, AssetListItemTypeDto::movie, skip, take);
}

QCoro::Task<void> AssetService::loadSerials(qint64 skip, qint64 take)
{
    return loadPage(this, ++m_generation, AssetListItemTypeDto::serial, skip, take);
}

void AssetService::reset()
{
    // Raised before the empty page goes out, so a load still waiting cannot put its page over it.
    ++m_generation;
    publish(emptyPage());
}

void AssetService::publish(ListModel<AssetModel> assets)
{
    // Stored before the signal, so a directly connected listener already reads the new page from
    // assets().
    m_assets = std::move(assets);
    Q_EMIT assetsChanged();
}

} // namespace quenvia
