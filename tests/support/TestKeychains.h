#pragma once
// Keychains of the test's memory for the token store.
#include "platform/keychain/MemoryKeychain.h"
#include "storage/KeychainHelper.h"
#include "storage/TokenStore.h"

#include <memory>

namespace quenvia::test {

// Items live in memory but, while it refuses, a removal cannot be confirmed (a locked or silent
// keyring). `lasting` says whether it counts as keeping its items beyond the run.
class RefusingKeychain final : public KeychainStore
{
public:
    MemoryKeychain items;
    bool refuses = true;
    bool lasting = true;

    void save(const QString &service, const QString &account, const QByteArray &data) override
    {
        items.save(service, account, data);
    }
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        return items.read(service, account);
    }
    void remove(const QString &service, const QString &account) override { items.remove(service, account); }
    bool removeForGood(const QString &service, const QString &account) override
    {
        return !refuses && items.removeForGood(service, account);
    }
    bool isPersistent() const override { return lasting; }

    bool holdsPair() { return items.read(KeychainHelper::keychainService(), KeychainHelper::authAccount()).has_value(); }
};

// The token store on a keyring that works (items in the test's memory, kept as a working keyring
// keeps them): never the user's own keyring, and no notice that the sign-in will not be kept.
inline void useWorkingKeychain()
{
    auto store = std::make_shared<RefusingKeychain>();
    store->refuses = false;
    TokenStore::useKeychain(std::move(store));
}

} // namespace quenvia::test
