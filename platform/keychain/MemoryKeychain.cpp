/*
 * Implements the in-memory keychain as a map keyed by the service and account pair, with one mutex
 * held for each access.
 */
#include "platform/keychain/MemoryKeychain.h"

namespace quenvia {

void MemoryKeychain::save(const QString &service, const QString &account, const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    m_items[{service, account}] = data;
}

std::optional<QByteArray> MemoryKeychain::read(const QString &service, const QString &account)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_items.find({service, account});
    if (it == m_items.end())
        return std::nullopt;
    return it->second;
}

void MemoryKeychain::remove(const QString &service, const QString &account)
{
    std::lock_guard lock(m_mutex);
    m_items.erase({service, account});
}

bool MemoryKeychain::removeForGood(const QString &service, const QString &account)
{
    // The mutex is not recursive and remove() takes it, so it must not be held here.
    remove(service, account);
    return true;
}

} // namespace quenvia
