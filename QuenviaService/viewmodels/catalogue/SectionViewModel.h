#pragma once
#include "viewmodels/catalogue/ItemsetTabViewModel.h"

namespace quenvia {

// The home, films, series and kids tabs: the section's item sets five at a time, with 12 assets each,
// every page appended to the rows shown. One page is under way at a time; the list ends at the
// first empty page or at the answer's total count, after which nothing more is asked for. A page
// whose item sets all draw nothing is followed by the next page at once, up to three pages in a row;
// then the tab shows what it has. A failed page shows the error view; its retry starts again from
// the first page.
class SectionViewModel : public quenvia::ItemsetTabViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool endReached READ endReached NOTIFY endReachedChanged)

public:
    SectionViewModel(QString sectionId, QObject *parent);

    // The offset, in item sets, of the next page.
    qint64 skip() const { return m_skip; }
    bool endReached() const { return m_endReached; }

    void loadSections() override;
    void loadMoreIfNeeded(const QString &rowId) override;
    void reset() override;

Q_SIGNALS:
    void endReachedChanged();

protected:
    void pageArrived(const PagedResultDto<MainSectionItemsetDto> &page, qint64 skip) override;
    void pageFailed(std::exception_ptr error) override;

private:
    void setEndReached(bool endReached);

    qint64 m_skip = 0;
    int m_pagesDrawingNothing = 0;
    bool m_endReached = false;
};

// The tab "Главная": the section "main".
class HomeViewModel : public quenvia::SectionViewModel
{
    Q_OBJECT
public:
    explicit HomeViewModel(QObject *parent = nullptr);
};

// The tab "Фильмы": the section "movies".
class MoviesViewModel : public quenvia::SectionViewModel
{
    Q_OBJECT
public:
    explicit MoviesViewModel(QObject *parent = nullptr);
};

// The tab "Сериалы": the section "serials".
class SerialsViewModel : public quenvia::SectionViewModel
{
    Q_OBJECT
public:
    explicit SerialsViewModel(QObject *parent = nullptr);
};

// The tab "Детям": the section "kids".
class KidsViewModel : public quenvia::SectionViewModel
{
    Q_OBJECT
public:
    explicit KidsViewModel(QObject *parent = nullptr);
};

} // namespace quenvia
