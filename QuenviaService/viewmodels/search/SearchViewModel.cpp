/*
 * Runs text searches and splits the hits into two card rows, letting the latest request win.
 * setQuery() either starts fetch() or empties the rows; m_request hands out a ticket at each
 * start, and fetch() drops its answer when that ticket is no longer current. The busy state behind
 * searching() lives in the same slot, so searchingChanged has to be emitted by hand around it.
 */
#include "viewmodels/search/SearchViewModel.h"

#include "api/SearchApiClient.h"
#include "helpers/ImageHelper.h"

#include <QPointer>

namespace quenvia {

namespace {

constexpr qint64 pageSize = 40;

std::optional<ImageModel> pictureOf(const SearchResultDto &hit)
{
    return ImageHelper::bestImage(hit.images, 215, 325, ImageFormatDto::jpg);
}

AssetModel assetOf(const SearchResultDto &hit)
{
    AssetModel asset;
    asset.id = hit.id;
    asset.uri = hit.uri;
    asset.title = hit.title;
    asset.poster = pictureOf(hit);
    asset.kinopoiskRating = hit.kinopoiskRating;
    // Serial is the one special case; any other kind would become a movie, so the caller passes
    // films and serials only.
    asset.assetType = hit.type == SearchType::serial ? AssetType::serial : AssetType::movie;
    return asset;
}

PersonModel personOf(const SearchResultDto &hit)
{
    PersonModel person;
    person.id = hit.id;
    person.uri = hit.uri;
    // The hit's title is the whole name.
    person.firstName = hit.title;
    person.photoVertical = pictureOf(hit);
    return person;
}

} // namespace

SearchViewModel::SearchViewModel(QObject *parent)
    : QObject(parent)
    , m_assets(new CardListModel(this))
    , m_persons(new CardListModel(this))
    , m_request(this)
{
}

void SearchViewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    if (m_query.isEmpty())
        clearResults();
    else
        search();
}

void SearchViewModel::search()
{
    // fetch() runs up to its first wait before returning, so the slot is already busy when the
    // signal goes out.
    fetch(m_query);
    Q_EMIT searchingChanged();
}

void SearchViewModel::clearResults()
{
    // Read before cancel(), which ends the busy state the signal reports.
    const bool wasSearching = m_request.isBusy();
    m_request.cancel();
    m_assets->clear();
    m_persons->clear();
    if (wasSearching)
        Q_EMIT searchingChanged();
}

// Holds its own copy of the text, as m_query may change while the request is waiting.
QCoro::Task<> SearchViewModel::fetch(QString query)
{
    const RequestSlot::Ticket ticket = m_request.start();
    QPointer<SearchViewModel> self(this);
    PagedResultDto<SearchResultDto> page;
    bool failed = false;
    try {
        page = co_await SearchApiClient(ticket.scope).search(query, std::nullopt, 0, pageSize);
    } catch (...) {
        failed = true;
    }
    // Gone, or overtaken by a newer text or a cleared field.
    if (!self || !m_request.isCurrent(ticket))
        co_return;
    // Ends the busy state before the signals below, so listeners read searching() as false.
    m_request.finish(ticket);

    std::vector<CatalogueCard> assets;
    std::vector<CatalogueCard> persons;
    if (!failed) {
        for (const SearchResultDto &hit : page.items) {
            switch (hit.type) {
            case SearchType::movie:
            case SearchType::serial:
                assets.push_back(CatalogueCard::ofAsset(CardKind::Poster, assetOf(hit)));
                break;
            case SearchType::person:
                persons.push_back(CatalogueCard::ofPerson(personOf(hit)));
                break;
            case SearchType::channel:
            case SearchType::epg:
            case SearchType::season:
            case SearchType::episode:
                break;
            }
        }
    }
    // A failure shows no rows rather than the rows of the text before.
    m_assets->replace(std::move(assets));
    m_persons->replace(std::move(persons));
    Q_EMIT searchingChanged();
    Q_EMIT resultsShown();
}

} // namespace quenvia
