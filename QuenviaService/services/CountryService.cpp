/*
 * Reads the country list through a CachedApiList, which decides between the stored copy and a
 * request, and finds single countries in it. A lookup by id starts an unforced list read and hands
 * that task to findCountry, so it is served from the cache under the same rules.
 */
#include "services/CountryService.h"

#include "services/CachedApiList.h"
#include "api/CountryApiClient.h"

namespace quenvia {

namespace {

// No generation function is given, so a fetched list is never held back as stale.
const CachedApiList countryList{CountryService::cacheKey, CountryService::lifetimeSeconds,
                                "Error when getting the country list"};

QCoro::Task<std::vector<CountryDto>> fetchCountries(QObject *owner)
{
    auto answer = co_await CountryApiClient(owner).getCountries(false);
    // A member of a local is not moved by itself on return; the explicit move spares a copy of the
    // list.
    co_return std::move(answer.items);
}

QCoro::Task<std::optional<CountryDto>> findCountry(QCoro::Task<std::optional<std::vector<CountryDto>>> countries,
                                                   qint64 id)
{
    const auto list = co_await std::move(countries);
    // A failed fetch and an unknown id both end in no country, and the caller cannot tell them
    // apart.
    if (list) {
        for (const auto &country : *list)
            if (country.id == id)
                co_return country;
    }
    co_return std::nullopt;
}

} // namespace

CountryService::CountryService(QObject *owner) : CountryService(CachedApiList::openDefaultCache(), owner) {}

CountryService::CountryService(std::shared_ptr<KeyValueCache> cache, QObject *owner)
    : m_cache(std::move(cache)), m_owner(owner)
{
}

QCoro::Task<std::optional<CountryDto>> CountryService::getCountry(qint64 id) const
{
    return findCountry(getCountries(false), id);
}

QCoro::Task<std::optional<std::vector<CountryDto>>> CountryService::getCountries(bool force) const
{
    return countryList.load<CountryDto>(m_cache, force, &fetchCountries, m_owner.data());
}

} // namespace quenvia
