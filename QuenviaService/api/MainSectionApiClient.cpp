/*
 * Reads the main sections and the content of one section, each with a single GET. The two
 * per-section calls take the same skip, take and includeContent parameters and differ in the end
 * of the path and the item type they expect.
 */
#include "api/MainSectionApiClient.h"

namespace quenvia {

QCoro::Task<std::vector<MainSectionDto>> MainSectionApiClient::getSections() const
{
    return request<std::vector<MainSectionDto>>("v1/main-sections/", HttpMethod::get);
}

QCoro::Task<PagedResultDto<MainSectionItemsetDto>> MainSectionApiClient::getItemsets(const QString &sectionId, std::optional<qint64> skip,
    std::optional<qint64> take, std::optional<qint64> includeContent) const
{
    ApiParameters parameters;
    parameters.set("skip", skip).set("take", take).set("includeContent", includeContent);
    // For the sectionId "home" the path is v1/main-sections/home/itemsets.
    return request<PagedResultDto<MainSectionItemsetDto>>(ApiPath("v1/main-sections/").segment(sectionId).append(u"/itemsets"),
                                                          HttpMethod::get, std::move(parameters));
}

QCoro::Task<PagedResultDto<MainSectionItemDto>> MainSectionApiClient::getSection(const QString &sectionId, std::optional<qint64> skip,
    std::optional<qint64> take, std::optional<qint64> includeContent) const
{
    ApiParameters parameters;
    parameters.set("skip", skip).set("take", take).set("includeContent", includeContent);
    // The same path without the /itemsets ending, answered with a page of items instead of
    // itemsets.
    return request<PagedResultDto<MainSectionItemDto>>(ApiPath("v1/main-sections/").segment(sectionId), HttpMethod::get,
                                                       std::move(parameters));
}

} // namespace quenvia
