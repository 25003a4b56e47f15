#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace quenvia {

// A store of small secret values addressed by a service name and an account name.
// Implementations are safe to call from any thread, and every call returns within
// a bounded time. Failures are not reported: a value that cannot be read reads as
// missing, and a value that cannot be written is lost.
class KeychainStore
{
public:
    virtual ~KeychainStore() = default;

    // Creates the item or replaces its bytes.
    virtual void save(const QString &service, const QString &account, const QByteArray &data) = 0;
    // The item's bytes, or none when there is no such item.
    virtual std::optional<QByteArray> read(const QString &service, const QString &account) = 0;
    // Removes the item if it exists.
    virtual void remove(const QString &service, const QString &account) = 0;
    // Removes the item and says whether it is gone for good: false when a copy
    // may be left where it survives a restart (a locked or silent keyring);
    // then this process's copy is kept too, so nothing is half removed.
    virtual bool removeForGood(const QString &service, const QString &account) = 0;
    // False when values only live in this process's memory.
    virtual bool isPersistent() const = 0;
};

} // namespace quenvia
