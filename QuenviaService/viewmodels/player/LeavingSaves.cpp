#include "viewmodels/player/LeavingSaves.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace quenvia {

LeavingSaves &LeavingSaves::instance()
{
    static LeavingSaves saves;
    return saves;
}

void LeavingSaves::save(const SaveCall &call, QUuid assetId, qint64 position)
{
    auto [it, added] = m_entries.try_emplace(assetId);
    Entry &entry = it->second;
    entry.call = call;
    entry.position = position;
    entry.failures = 0;
    // One on its way sends this one once it has its answer.
    if (entry.inFlight)
        return;
    entry.waiting = false;
    run(assetId);
}

QCoro::Task<> LeavingSaves::run(QUuid assetId)
{
    while (true) {
        auto it = m_entries.find(assetId);
        if (it == m_entries.end() || it->second.inFlight)
            co_return;
        it->second.inFlight = true;
        it->second.waiting = false;
        const qint64 position = it->second.position;
        // Without an owner: nobody aborts it.
        const SendResult result = co_await it->second.call(nullptr, assetId, position);
        // Only this coroutine removes the entry while it is on its way.
        it = m_entries.find(assetId);
        Entry &entry = it->second;
        entry.inFlight = false;
        if (entry.position != position)
            continue;
        if (result == SendResult::unanswered && entry.failures < retries) {
            ++entry.failures;
            repeatLater(assetId);
            co_return;
        }
        m_entries.erase(it);
        Q_EMIT saveSettled(assetId);
        co_return;
    }
}

void LeavingSaves::repeatLater(QUuid assetId)
{
    m_entries.at(assetId).waiting = true;
    if (m_finishing) {
        run(assetId);
        return;
    }
    QTimer::singleShot(retryPause, this, [this, assetId] {
        const auto it = m_entries.find(assetId);
        // A newer save has gone out meanwhile, or the quit sent it at once.
        if (it != m_entries.end() && it->second.waiting)
            run(assetId);
    });
}

bool LeavingSaves::finish(std::chrono::milliseconds bound)
{
    m_finishing = true;
    std::vector<QUuid> waiting;
    for (const auto &[id, entry] : m_entries)
        if (entry.waiting)
            waiting.push_back(id);
    for (const QUuid &id : waiting)
        run(id);
    const QDeadlineTimer deadline(bound);
    // Wakes the wait below now and then, so the deadline is seen without other events.
    QTimer wake;
    wake.start(20);
    while (!m_entries.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_finishing = false;
    return m_entries.empty();
}

} // namespace quenvia
