#pragma once
#include "api/BaseApiClient.h"
#include "dto/ListResultDto.h"
#include "dto/asset/CountryDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The list of countries.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class CountryApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<ListResultDto<CountryDto>> getCountries(std::optional<bool> withAssets = {}) const;
};

} // namespace quenvia
