/*
 * Fetches the country list with one GET, handing the optional withAssets value on as a query
 * parameter.
 */
#include "api/CountryApiClient.h"

namespace quenvia {

QCoro::Task<ListResultDto<CountryDto>> CountryApiClient::getCountries(std::optional<bool> withAssets) const
{
    ApiParameters parameters;
    parameters.set("withAssets", withAssets);
    return request<ListResultDto<CountryDto>>("v1/countries", HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
