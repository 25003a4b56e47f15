/*
 * Asks for one page of catalogue matches with a single GET on v1/search, handing on the optional
 * filters as given, absent ones included.
 */
#include "api/SearchApiClient.h"

namespace quenvia {

QCoro::Task<PagedResultDto<SearchResultDto>> SearchApiClient::search(const QString &query, std::optional<SearchType> type,
    std::optional<qint64> skip, std::optional<qint64> take) const
{
    ApiParameters parameters;
    parameters.set("q", query).set("type", type).set("skip", skip).set("take", take);
    return request<PagedResultDto<SearchResultDto>>("v1/search", HttpMethod::get, std::move(parameters));
}

} // namespace quenvia
