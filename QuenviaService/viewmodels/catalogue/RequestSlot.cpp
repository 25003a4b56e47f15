#include "viewmodels/catalogue/RequestSlot.h"

namespace quenvia {

RequestSlot::Ticket RequestSlot::start()
{
    cancel();
    m_busy = true;
    m_scope = new QObject(m_owner);
    return Ticket{m_generation, m_scope};
}

void RequestSlot::finish(const Ticket &ticket)
{
    if (!isCurrent(ticket))
        return;
    m_busy = false;
    if (m_scope)
        m_scope->deleteLater();
    m_scope = nullptr;
}

void RequestSlot::cancel()
{
    ++m_generation;
    m_busy = false;
    // The session aborts the reply once its owner is gone (queued, outside this call).
    delete m_scope.data();
    m_scope = nullptr;
}

} // namespace quenvia
