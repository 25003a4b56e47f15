#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/SearchResultDto.h"
#include "dto/enums/SearchType.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The catalogue search.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class SearchApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    // "q" is always sent, also when empty.
    QCoro::Task<PagedResultDto<SearchResultDto>> search(const QString &query, std::optional<SearchType> type = {},
        std::optional<qint64> skip = {}, std::optional<qint64> take = {}) const;
};

} // namespace quenvia
