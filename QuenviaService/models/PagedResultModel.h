#pragma once
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quenvia {

namespace detail {

// One page of a longer list with the figures that came with it. Fixed once built and shared by every
// holder: copying a page copies a reference, never the items. The figures are kept as given; none is
// derived from another.
template <class T>
struct SharedPage
{
    std::vector<T> items;
    qint64 totalCount = 0;
    std::optional<qint64> skip;
    std::optional<qint64> take;
};

} // namespace detail

// The page type of the domain models (the cards of a main-page row, the assets of a collection).
template <class T>
class PagedResultModel
{
public:
    PagedResultModel(std::vector<T> items, qint64 totalCount, std::optional<qint64> skip, std::optional<qint64> take)
        : m_page(std::make_shared<const detail::SharedPage<T>>(
            detail::SharedPage<T>{std::move(items), totalCount, skip, take}))
    {
    }

    qint64 totalCount() const { return m_page->totalCount; }
    std::optional<qint64> skip() const { return m_page->skip; }
    std::optional<qint64> take() const { return m_page->take; }
    const std::vector<T> &items() const { return m_page->items; }

    // True when both hold the very same page object.
    bool isSamePage(const PagedResultModel &other) const { return m_page == other.m_page; }

private:
    std::shared_ptr<const detail::SharedPage<T>> m_page;
};

} // namespace quenvia
