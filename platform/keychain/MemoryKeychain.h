#pragma once
#include "platform/keychain/KeychainStore.h"

#include <map>
#include <mutex>
#include <utility>

namespace quenvia {

// Keeps the items in this process's memory only, for the run. Stands in for the
// Secret Service when there is none, and serves tests of the keychain's users.
class MemoryKeychain final : public KeychainStore
{
public:
    void save(const QString &service, const QString &account, const QByteArray &data) override;
    std::optional<QByteArray> read(const QString &service, const QString &account) override;
    void remove(const QString &service, const QString &account) override;
    // Nothing outlives the process here: always gone for good.
    bool removeForGood(const QString &service, const QString &account) override;
    bool isPersistent() const override { return false; }

private:
    std::mutex m_mutex;
    std::map<std::pair<QString, QString>, QByteArray> m_items;
};

} // namespace quenvia
