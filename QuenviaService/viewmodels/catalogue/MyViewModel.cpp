#include "viewmodels/catalogue/MyViewModel.h"

#include "constants/MainSectionConst.h"
#include "storage/TokenStore.h"

namespace quenvia {

namespace {

constexpr qint64 pageSize = 15;

MyViewModel::Session storedSession()
{
    const auto profile = TokenStore::getProfileId();
    return {TokenStore::isAuthorized(), profile ? profile->toString(QUuid::WithoutBraces) : QString()};
}

} // namespace

MyViewModel::MyViewModel(QObject *parent) : MyViewModel(storedSession, parent) {}

MyViewModel::MyViewModel(SessionProbe probe, QObject *parent)
    : ItemsetTabViewModel(MainSectionConst::personal, pageSize, parent)
    , m_probe(std::move(probe))
    , m_session(m_probe())
{
}

void MyViewModel::loadSections()
{
    if (status() == ViewModelStatus::Idle)
        setStatus(ViewModelStatus::Loading);
    m_session = m_probe();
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
    const Session session = m_probe();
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
