#pragma once
#include "api/BaseApiClient.h"
#include "dto/PagedResultDto.h"
#include "dto/mainsection/MainSectionDto.h"
#include "dto/mainsection/MainSectionItemDto.h"
#include "dto/mainsection/MainSectionItemsetDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The main sections (the content root's tabs) and the rows of one section.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class MainSectionApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<std::vector<MainSectionDto>> getSections() const;
    QCoro::Task<PagedResultDto<MainSectionItemsetDto>> getItemsets(const QString &sectionId, std::optional<qint64> skip = {},
        std::optional<qint64> take = {}, std::optional<qint64> includeContent = {}) const;
    QCoro::Task<PagedResultDto<MainSectionItemDto>> getSection(const QString &sectionId, std::optional<qint64> skip = {},
        std::optional<qint64> take = {}, std::optional<qint64> includeContent = {}) const;
};

} // namespace quenvia
