#pragma once
#include "dto/WireCodec.h"
#include "platform/keychain/KeychainStore.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

namespace quenvia {

// Small values that survive restarts: the token pair ("auth") and the device id
// ("deviceId") under keychainService. Byte and typed (JSON) forms. Nothing here
// reports an error or logs a value: a missing item, an unavailable keychain and
// bytes that do not decode all read as none.
//
// Safe from any thread; each call returns within the store's bounded wait (see
// SecretServiceKeychain). Nothing touches the keychain before the first call.
class KeychainHelper
{
public:
    // The one service name of all the app's items: the bundle identifier followed by ".bundle.identifier".
    static QString keychainService();
    static QString authAccount();     // "auth": the JSON token pair
    static QString deviceIdAccount(); // "deviceId": the device id as a JSON string

    // The process-wide instance over the Secret Service, made on first use.
    static KeychainHelper &standard();

    explicit KeychainHelper(std::shared_ptr<KeychainStore> store);

    // Creates the item or replaces its bytes.
    void save(const QByteArray &data, const QString &service, const QString &account);
    // The item's bytes, or none.
    std::optional<QByteArray> read(const QString &service, const QString &account);
    // Removes the item if there is one.
    void remove(const QString &service, const QString &account);
    // Removes the item; false when a copy may survive a restart (see KeychainStore).
    bool removeForGood(const QString &service, const QString &account);

    // Stores the value's JSON text (a QString as a JSON string literal, quotes
    // included). A value that cannot be encoded stores nothing.
    template <class T>
        requires(!std::is_same_v<T, QByteArray>)
    void save(const T &item, const QString &service, const QString &account)
    {
        QByteArray bytes;
        try {
            bytes = encodeJson(item);
        } catch (const std::exception &) {
            return;
        }
        save(bytes, service, account);
    }

    // The item decoded from JSON as T, or none when it is missing or does not decode
    // (not UTF-8, not JSON, JSON null, the wrong shape). For T = QString an empty text
    // also reads as none: an empty id is no id. With T = std::optional<U> an item
    // holding JSON null gives an engaged result holding none.
    template <class T>
    std::optional<T> read(const QString &service, const QString &account)
    {
        const auto bytes = read(service, account);
        if (!bytes)
            return std::nullopt;
        try {
            T value = decodeJson<T>(*bytes);
            if constexpr (std::is_same_v<T, QString>) {
                if (value.isEmpty())
                    return std::nullopt;
            }
            return value;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    // False once the keychain fell back to memory for the run (the values will not survive a restart).
    bool isPersistent() const;

private:
    std::shared_ptr<KeychainStore> m_store;
};

} // namespace quenvia
