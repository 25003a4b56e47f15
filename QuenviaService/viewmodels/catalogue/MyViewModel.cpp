/*
 * Loads the single page of the personal tab and decides when to fetch it again. Each load rereads
 * the session, and a signed-out one goes straight to Loaded without rows. Hiding a loaded tab sets
 * m_stale, so the next appearance refreshes it while the status stays Loaded. Identity changes go
 * through sessionChanged(), which resets only when the session differs.
 */
#include "viewmodels/catalogue/MyViewModel.h"

#include "constants/MainSectionConst.h"
#include "services/AppServices.h"

namespace quenvia {

namespace {

constexpr qint64 pageSize = 15;

} // namespace

MyViewModel::MyViewModel(QObject *parent) : MyViewModel(MyCalls::from(AppServices::current()), parent) {}

// m_calls must stay declared before m_session, whose first value comes from calling it; the
// session function must therefore be set.
MyViewModel::MyViewModel(MyCalls calls, QObject *parent)
    : ItemsetTabViewModel(MainSectionConst::personal, pageSize, parent)
    , m_calls(std::move(calls))
    , m_session(m_calls.session())
{
}

void MyViewModel::loadSections()
{
    // A refresh leaves the status at Loaded, which is also how pageFailed() tells it from a first
    // load.
    if (status() == ViewModelStatus::Idle)
        setStatus(ViewModelStatus::Loading);
    m_session = m_calls.session();
    m_stale = false;
    if (!m_session.isAuthorized) {
        // The screen shows the sign-in prompt; nothing a request brings could change that.
        cancelRequest();
        rows()->clear();
        setStatus(ViewModelStatus::Loaded);
        return;
    }
    if (!isRequestBusy())
        requestPage(0);
}

void MyViewModel::loadMoreIfNeeded(const QString &)
{
}

void MyViewModel::sessionChanged()
{
    const Session session = m_calls.session();
    if (session == m_session)
        return;
    m_session = session;
    // Another account's or profile's rows must not stay on show.
    reset();
    if (isVisible())
        loadSections();
}

void MyViewModel::identityChanged()
{
    sessionChanged();
}

void MyViewModel::appeared()
{
    if (status() == ViewModelStatus::Idle) {
        loadSections();
    } else if (status() == ViewModelStatus::Loaded && m_stale) {
        qInfo().noquote() << "myDidAppearAgain";
        loadSections();
    }
}

void MyViewModel::disappeared()
{
    // The base runs first: it turns a dropped first load back to Idle, so only rows that really
    // loaded are marked stale.
    ItemsetTabViewModel::disappeared();
    if (status() == ViewModelStatus::Loaded) {
        qInfo().noquote() << "myDidDisappear";
        m_stale = true;
    }
}

void MyViewModel::pageArrived(const PagedResultDto<MainSectionItemsetDto> &page, qint64 skip)
{
    rows()->replace(MainSectionItemsetModel::models(page, skip, take(), countOfIncludedAssets()));
    setStatus(ViewModelStatus::Loaded);
}

void MyViewModel::pageFailed(std::exception_ptr error)
{
    // A refresh that fails keeps what is on show.
    if (status() == ViewModelStatus::Loaded) {
        qInfo().noquote() << "Error when load sections";
        return;
    }
    fail(std::move(error));
}

} // namespace quenvia
