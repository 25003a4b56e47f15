#pragma once
#include <QObject>
#include <QPointer>

namespace quenvia {

// The one request a view model has under way. Each start hands out a ticket: its scope object is
// the owner to give the REST client (deleting it aborts the request), and the ticket stays current
// until the next start or a cancel, so a late answer is told from the one still awaited.
//
//   const RequestSlot::Ticket ticket = m_request.start();
//   QPointer self(this);
//   ... co_await Client(ticket.scope).call(...) ...
//   if (!self || !m_request.isCurrent(ticket)) co_return;   // gone, cancelled or overtaken
//   m_request.finish(ticket);
//
// Main thread only; the slot belongs to (and dies with) the view model.
class RequestSlot
{
public:
    struct Ticket
    {
        quint64 generation = 0;
        QPointer<QObject> scope;
    };

    explicit RequestSlot(QObject *owner) : m_owner(owner) {}
    ~RequestSlot() { cancel(); }
    RequestSlot(const RequestSlot &) = delete;
    RequestSlot &operator=(const RequestSlot &) = delete;

    // Starts a request; one still under way is cancelled.
    Ticket start();
    bool isCurrent(const Ticket &ticket) const { return m_busy && ticket.generation == m_generation; }
    // The current request has its answer or error; the slot is free again.
    void finish(const Ticket &ticket);
    // Aborts the request under way, if any; its answer will not be current.
    void cancel();
    bool isBusy() const { return m_busy; }

private:
    QObject *m_owner;
    QPointer<QObject> m_scope;
    quint64 m_generation = 0;
    bool m_busy = false;
};

} // namespace quenvia
