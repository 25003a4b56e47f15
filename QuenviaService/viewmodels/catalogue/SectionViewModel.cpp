#include "viewmodels/catalogue/SectionViewModel.h"

#include "constants/MainSectionConst.h"

namespace quenvia {

namespace {

// Item sets per page; skip moves on by this after every page that brought any.
constexpr qint64 pageSize = 5;
// Pages in a row that may draw nothing before the tab shows what it has: a section of banners and
// channels alone must not be paged through at full speed.
constexpr int maxPagesDrawingNothing = 3;

} // namespace

SectionViewModel::SectionViewModel(QString sectionId, QObject *parent)
    : ItemsetTabViewModel(std::move(sectionId), pageSize, parent)
{
}

void SectionViewModel::setEndReached(bool endReached)
{
    if (endReached == m_endReached)
        return;
    m_endReached = endReached;
    Q_EMIT endReachedChanged();
}

void SectionViewModel::loadSections()
{
    if (status() == ViewModelStatus::Failed)
        reset();
    if (isRequestBusy() || m_endReached)
        return;
    if (status() == ViewModelStatus::Idle)
        setStatus(ViewModelStatus::Loading);
    requestPage(m_skip);
}

void SectionViewModel::loadMoreIfNeeded(const QString &rowId)
{
    if (status() != ViewModelStatus::Loaded || rows()->count() == 0)
        return;
    if (QUuid::fromString(rowId) == rows()->lastRowId())
        loadSections();
}

void SectionViewModel::reset()
{
    ItemsetTabViewModel::reset();
    m_skip = 0;
    m_pagesDrawingNothing = 0;
    setEndReached(false);
}

void SectionViewModel::pageArrived(const PagedResultDto<MainSectionItemsetDto> &page, qint64 skip)
{
    if (page.items.empty()) {
        setEndReached(true);
        setStatus(ViewModelStatus::Loaded);
        return;
    }
    m_skip = skip + pageSize;
    const int added = rows()->append(MainSectionItemsetModel::models(page, skip, take(), countOfIncludedAssets()));
    // The service's count of the section's item sets: nothing lies past it.
    if (m_skip >= page.totalCount)
        setEndReached(true);
    // Nothing to show from this page (banners, channels): on to the next one rather than stall, a few times.
    m_pagesDrawingNothing = added == 0 ? m_pagesDrawingNothing + 1 : 0;
    if (added == 0 && !m_endReached && m_pagesDrawingNothing < maxPagesDrawingNothing) {
        requestPage(m_skip);
        return;
    }
    m_pagesDrawingNothing = 0;
    setStatus(ViewModelStatus::Loaded);
}

void SectionViewModel::pageFailed(std::exception_ptr error)
{
    fail(std::move(error));
}

HomeViewModel::HomeViewModel(QObject *parent) : SectionViewModel(MainSectionConst::main, parent) {}
MoviesViewModel::MoviesViewModel(QObject *parent) : SectionViewModel(MainSectionConst::movies, parent) {}
SerialsViewModel::SerialsViewModel(QObject *parent) : SectionViewModel(MainSectionConst::serials, parent) {}
KidsViewModel::KidsViewModel(QObject *parent) : SectionViewModel(MainSectionConst::kids, parent) {}

} // namespace quenvia
