/*
 * Reads one person by an id in the path, or a page of persons chosen by query parameters, each
 * with a single GET.
 */
#include "api/PersonApiClient.h"

namespace quenvia {

QCoro::Task<PersonDto> PersonApiClient::getPerson(const QUuid &personId, std::optional<qint64> includeAssets) const
{
    ApiParameters parameters;
    parameters.set("includeAssets", includeAssets);
    return request<PersonDto>(ApiPath("v1/persons/").segment(personId), HttpMethod::get, std::move(parameters));
}

QCoro::Task<PagedResultDto<PersonDto>> PersonApiClient::getPersons(std::optional<qint64> skip, std::optional<qint64> take,
    std::optional<QString> orderBy, std::optional<QUuid> assetId, std::optional<PersonRole> role) const
{
    ApiParameters parameters;
    // The asset and role go out beside the paging values, so the narrowing is asked of the server
    // and nothing is filtered here.
    parameters.set("skip", skip).set("take", take).set("orderBy", orderBy).set("assetId", assetId).set("role", role);
    return request<PagedResultDto<PersonDto>>("v1/persons", HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
