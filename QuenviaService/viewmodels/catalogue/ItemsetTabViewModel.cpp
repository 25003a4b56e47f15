/*
 * Decides when a catalogue tab loads and carries its page requests. appear() leads to appeared()
 * directly or through the settle timer, and from Idle that calls the subclass's loadSections().
 * The subclass answers with requestPage(), whose coroutine hands the outcome to pageArrived() or
 * pageFailed(). Idle means nothing is loaded or under way, and reset() is the way back to it.
 */
#include "viewmodels/catalogue/ItemsetTabViewModel.h"

#include "api/MainSectionApiClient.h"
#include "storage/IdentityChanges.h"
#include "storage/TokenStore.h"

#include <QPointer>

namespace quenvia {

ItemsetTabViewModel::ItemsetTabViewModel(QString sectionId, qint64 take, QObject *parent)
    : QObject(parent)
    , m_sectionId(std::move(sectionId))
    , m_take(take)
    , m_rows(new ItemsetRowsModel(this))
    , m_request(this)
    , m_identityGeneration(TokenStore::identityGeneration())
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &ItemsetTabViewModel::appeared);
    connect(&IdentityChanges::instance(), &IdentityChanges::identityChanged, this,
            [this](const IdentityChange &change) {
                if (!IdentityChanges::concerns(change, m_identityGeneration))
                    return;
                // Recorded before the reload, since the next change is judged against this
                // generation.
                m_identityGeneration = change.generation;
                identityChanged();
            });
}

void ItemsetTabViewModel::setSettleDelay(int ms)
{
    if (ms == m_settleDelay)
        return;
    m_settleDelay = ms;
    Q_EMIT settleDelayChanged();
}

void ItemsetTabViewModel::appear()
{
    if (m_visible)
        return;
    m_visible = true;
    // With a delay of 300, a tab hidden after 100 ms has its timer stopped and never loads. Zero
    // or less loads within this call.
    if (m_settleDelay <= 0)
        appeared();
    else
        m_settle.start(m_settleDelay);
}

void ItemsetTabViewModel::disappear()
{
    if (!m_visible)
        return;
    m_visible = false;
    m_settle.stop();
    disappeared();
}

void ItemsetTabViewModel::appeared()
{
    if (m_status == ViewModelStatus::Idle)
        loadSections();
}

void ItemsetTabViewModel::disappeared()
{
    // Nobody has seen the first page yet: drop it rather than fill a hidden tab.
    if (m_status == ViewModelStatus::Loading)
        reset();
}

void ItemsetTabViewModel::identityChanged()
{
    // If the settle timer is still running, the load is left to it: appeared() will find the
    // status Idle.
    reset();
    // A tab on show loads now; a hidden one sends nothing until it is shown.
    if (m_visible && !m_settle.isActive())
        loadSections();
}

void ItemsetTabViewModel::retry()
{
    reset();
    if (m_visible)
        loadSections();
}

void ItemsetTabViewModel::reset()
{
    // Cancelled first, so that a late answer is no longer current and cannot refill the cleared
    // rows.
    m_request.cancel();
    m_rows->clear();
    m_error = nullptr;
    setStatus(ViewModelStatus::Idle);
}

void ItemsetTabViewModel::setStatus(ViewModelStatus::Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void ItemsetTabViewModel::fail(std::exception_ptr error)
{
    qInfo().noquote() << "Error when load sections";
    // Stored before the status changes, because a statusChanged handler may read error() at once.
    m_error = std::move(error);
    setStatus(ViewModelStatus::Failed);
}

void ItemsetTabViewModel::requestPage(qint64 skip)
{
    fetch(skip);
}

QCoro::Task<> ItemsetTabViewModel::fetch(qint64 skip)
{
    const RequestSlot::Ticket ticket = m_request.start();
    // The view model can be destroyed during the wait, so this guard is taken before the coroutine
    // suspends.
    QPointer<ItemsetTabViewModel> self(this);
    const QString section = m_sectionId;
    PagedResultDto<MainSectionItemsetDto> page;
    try {
        page = co_await MainSectionApiClient(ticket.scope).getItemsets(section, skip, m_take, m_countOfIncludedAssets);
    } catch (...) {
        // self is tested first because m_request is a member and cannot be read once the view
        // model is gone.
        if (!self || !m_request.isCurrent(ticket))
            co_return;
        m_request.finish(ticket);
        pageFailed(std::current_exception());
        co_return;
    }
    if (!self || !m_request.isCurrent(ticket))
        co_return;
    // Freed before the handler runs, so the slot is idle when SectionViewModel asks for the next
    // page from pageArrived().
    m_request.finish(ticket);
    pageArrived(page, skip);
}

} // namespace quenvia
