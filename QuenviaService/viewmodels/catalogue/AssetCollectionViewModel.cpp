/*
 * Loads one collection's assets page by page into the card list as poster cards. loadAssets checks
 * whether a load may start and launches fetch, which awaits the API client and then updates the
 * paging state; loadMoreIfNeeded, retry and appear reach the network only through loadAssets. Each
 * fetch holds a ticket from the request slot and drops its answer once that ticket is no longer
 * current.
 */
#include "viewmodels/catalogue/AssetCollectionViewModel.h"

#include "api/AssetCollectionApiClient.h"
#include "helpers/ImageHelper.h"
#include "storage/IdentityChanges.h"
#include "storage/TokenStore.h"

#include <QPointer>

namespace quenvia {

namespace {

AssetModel assetOf(const AssetShortDto &dto)
{
    AssetModel asset;
    asset.id = dto.id;
    asset.uri = dto.uri;
    asset.title = dto.title;
    asset.poster = ImageHelper::bestImage(dto.posters, 215, 325, ImageFormatDto::jpg);
    asset.kinopoiskRating = dto.kinopoiskRating;
    asset.assetType = dto.type;
    return asset;
}

} // namespace

AssetCollectionViewModel::AssetCollectionViewModel(QObject *parent)
    : QObject(parent)
    , m_assets(new CardListModel(this))
    , m_request(this)
    , m_identityGeneration(TokenStore::identityGeneration())
{
    // Only passes the news on; the old cards stay in the list until appear() is called.
    connect(&IdentityChanges::instance(), &IdentityChanges::identityChanged, this,
            [this](const IdentityChange &change) {
                if (IdentityChanges::concerns(change, m_identityGeneration))
                    Q_EMIT identityChanged();
            });
}

void AssetCollectionViewModel::setUri(const QString &uri)
{
    if (uri == m_uri)
        return;
    m_uri = uri;
    Q_EMIT uriChanged();
}

void AssetCollectionViewModel::setStatus(ViewModelStatus::Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void AssetCollectionViewModel::setPageFailed(bool failed)
{
    if (failed == m_pageFailed)
        return;
    m_pageFailed = failed;
    Q_EMIT pageFailedChanged();
}

void AssetCollectionViewModel::loadAssets()
{
    // With a total of 85 the skip runs 0, 40, 80 and then 120, where this check stops further
    // loads.
    if (m_request.isBusy() || m_endReached || m_skip >= m_totalCount)
        return;
    // A later page leaves the status at Loaded, which is how fetch tells a failed later page from
    // a failed first one.
    if (m_status == ViewModelStatus::Idle || m_status == ViewModelStatus::Failed)
        setStatus(ViewModelStatus::Loading);
    // Later pages keep the first page's generation, so appear() still notices a change of identity
    // that came between two pages.
    if (m_skip == 0)
        m_identityGeneration = TokenStore::identityGeneration();
    setPageFailed(false);
    fetch(m_uri, m_skip);
}

void AssetCollectionViewModel::loadMoreIfNeeded(const QString &assetId)
{
    // After a failed page, scrolling does not ask again; only retry() does. The empty list is
    // ruled out because its null last key would equal the null id an unparsable text gives.
    if (m_status != ViewModelStatus::Loaded || m_pageFailed || m_assets->count() == 0)
        return;
    if (QUuid::fromString(assetId) == m_assets->lastKey())
        loadAssets();
}

void AssetCollectionViewModel::retry()
{
    if (m_status == ViewModelStatus::Failed)
        setStatus(ViewModelStatus::Idle);
    loadAssets();
}

void AssetCollectionViewModel::appear()
{
    if (m_identityGeneration == TokenStore::identityGeneration())
        return;
    m_identityGeneration = TokenStore::identityGeneration();
    // The running load is given up first, since loadAssets below returns early while the slot is
    // busy.
    m_request.cancel();
    m_assets->clear();
    m_error = nullptr;
    m_skip = 0;
    // Back to the starting value: a total of 0 left from the last load would make loadAssets
    // return at once.
    m_totalCount = 100;
    m_endReached = false;
    setPageFailed(false);
    setStatus(ViewModelStatus::Idle);
    loadAssets();
}

// The uri is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle across the co_await.
QCoro::Task<> AssetCollectionViewModel::fetch(QString uri, qint64 skip)
{
    const RequestSlot::Ticket ticket = m_request.start();
    // The view model may be destroyed while the request is awaited, so self is tested before any
    // member is touched.
    QPointer<AssetCollectionViewModel> self(this);
    PagedResultDto<AssetShortDto> page;
    try {
        page = co_await AssetCollectionApiClient(ticket.scope).getCollectionContentByKey(uri, std::nullopt, skip, m_take);
    } catch (...) {
        if (!self || !m_request.isCurrent(ticket))
            co_return;
        m_request.finish(ticket);
        qInfo().noquote() << "Error when load assets";
        if (m_status == ViewModelStatus::Loaded) {
            // The cards on show stay; the page that failed is asked for again on retry.
            setPageFailed(true);
        } else {
            m_error = std::current_exception();
            setStatus(ViewModelStatus::Failed);
        }
        co_return;
    }
    if (!self || !m_request.isCurrent(ticket))
        co_return;
    m_request.finish(ticket);

    m_totalCount = page.totalCount;
    // An empty page ends the paging even when the reported total promises more.
    if (page.items.empty()) {
        m_endReached = true;
    } else {
        m_skip = skip + m_take;
        std::vector<CatalogueCard> cards;
        cards.reserve(page.items.size());
        for (const AssetShortDto &dto : page.items)
            cards.push_back(CatalogueCard::ofAsset(CardKind::Poster, assetOf(dto)));
        m_assets->append(std::move(cards));
    }
    setStatus(ViewModelStatus::Loaded);
}

} // namespace quenvia
