/*
 * Passes keychain calls straight to the store given at construction and fixes the service and
 * account names under which items are kept. The typed forms in the header encode or decode JSON
 * and then go through the byte calls here.
 */
#include "storage/KeychainHelper.h"

#include "constants/BundleConst.h"
#include "platform/keychain/SecretServiceKeychain.h"

namespace quenvia {

QString KeychainHelper::keychainService()
{
    // Stored items are found by this exact text, so changing it makes existing ones unreachable.
    return QLatin1String(BundleConst::identifier) + QLatin1String(".bundle.identifier");
}

QString KeychainHelper::authAccount()
{
    return QStringLiteral("auth");
}

QString KeychainHelper::deviceIdAccount()
{
    return QStringLiteral("deviceId");
}

KeychainHelper &KeychainHelper::standard()
{
    // Never destroyed: a keychain thread stuck on a dead bus must not hold up the exit.
    static KeychainHelper *const instance = new KeychainHelper(std::make_shared<SecretServiceKeychain>());
    // The static's initialisation is thread-safe, so simultaneous first callers share one
    // instance.
    return *instance;
}

KeychainHelper::KeychainHelper(std::shared_ptr<KeychainStore> store) : m_store(std::move(store)) {}

void KeychainHelper::save(const QByteArray &data, const QString &service, const QString &account)
{
    m_store->save(service, account, data);
}

std::optional<QByteArray> KeychainHelper::read(const QString &service, const QString &account)
{
    return m_store->read(service, account);
}

void KeychainHelper::remove(const QString &service, const QString &account)
{
    m_store->remove(service, account);
}

bool KeychainHelper::removeForGood(const QString &service, const QString &account)
{
    return m_store->removeForGood(service, account);
}

bool KeychainHelper::isPersistent() const
{
    return m_store->isPersistent();
}

} // namespace quenvia
