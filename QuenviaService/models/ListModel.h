#pragma once
#include "models/PagedResultModel.h"

namespace quenvia {

// The page form the asset store publishes its list in; shared and fixed like PagedResultModel.
template <class T>
class ListModel
{
public:
    ListModel(std::vector<T> result, qint64 totalCount, std::optional<qint64> skip, std::optional<qint64> take)
        : m_page(std::make_shared<const detail::SharedPage<T>>(
            detail::SharedPage<T>{std::move(result), totalCount, skip, take}))
    {
    }

    const std::vector<T> &result() const { return m_page->items; }
    qint64 totalCount() const { return m_page->totalCount; }
    std::optional<qint64> skip() const { return m_page->skip; }
    std::optional<qint64> take() const { return m_page->take; }

    bool isSamePage(const ListModel &other) const { return m_page == other.m_page; }

private:
    std::shared_ptr<const detail::SharedPage<T>> m_page;
};

} // namespace quenvia
