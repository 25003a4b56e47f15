#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/PersonDto.h"
#include "dto/enums/PersonRole.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Persons (actors, directors and so on) with their assets.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class PersonApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<PersonDto> getPerson(const QUuid &personId, std::optional<qint64> includeAssets = {}) const;
    QCoro::Task<PagedResultDto<PersonDto>> getPersons(std::optional<qint64> skip = {}, std::optional<qint64> take = {},
        std::optional<QString> orderBy = {}, std::optional<QUuid> assetId = {}, std::optional<PersonRole> role = {}) const;
};

} // namespace quenvia
