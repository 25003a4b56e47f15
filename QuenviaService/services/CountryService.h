#pragma once
#include "storage/KeyValueCache.h"
#include "dto/asset/CountryDto.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quenvia {

// The countries the service knows, kept in the shared on-disk cache for 20
// minutes so that the phone-login screen need not ask again. Never throws: a
// failed fetch gives none and one log line.
class CountryService
{
public:
    static constexpr const char *cacheKey = "countries";
    static constexpr qint64 lifetimeSeconds = 1200;

    // Opens the shared cache area under the user's cache location; without
    // it, every call asks the API. With an owner, requests are aborted when
    // the owner goes away.
    explicit CountryService(QObject *owner = nullptr);
    // Uses the given cache (none: no cache).
    CountryService(std::shared_ptr<KeyValueCache> cache, QObject *owner = nullptr);

    // The first country of the list with the id; none when there is none or no list.
    QCoro::Task<std::optional<CountryDto>> getCountry(qint64 id) const;
    // The stored list unless `force` (which forgets it first), else the API's.
    QCoro::Task<std::optional<std::vector<CountryDto>>> getCountries(bool force) const;

    const std::shared_ptr<KeyValueCache> &cache() const { return m_cache; }

private:
    std::shared_ptr<KeyValueCache> m_cache;
    QPointer<QObject> m_owner;
};

} // namespace quenvia
