#pragma once
#include "platform/keychain/KeychainStore.h"
#include "platform/keychain/MemoryKeychain.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace quenvia {

class SecretServiceWorker;
class SecretServiceWatch;
enum class SecretOperation : int;

// Items in the desktop's Secret Service (gnome-keyring, KeePassXC, KWallet) through
// libsecret, under the default collection, with the attributes "service" and "account".
//
// It never prompts: a missing bus or service, a missing default collection, a locked
// collection, an error or a call that does not answer within the call time-out makes
// the service unavailable. That is said once in the log and, from then on, the values
// live in this process's memory (never in a plain file). The writes made meanwhile are
// kept aside and carried to the service when it answers again: it is tried again on
// the next save or remove (unless its last call timed out), and when the Secret
// Service's bus name gains an owner (a keyring daemon that stopped and came back).
// Reads stay in memory until then.
//
// The D-Bus traffic runs on a private thread with its own GLib main context, started
// on first use; a call waits at most the call time-out for it. Safe from any thread;
// calls are serialised.
class SecretServiceKeychain final : public KeychainStore
{
public:
    static constexpr std::chrono::milliseconds defaultCallTimeout{3000};

    explicit SecretServiceKeychain(std::chrono::milliseconds callTimeout = defaultCallTimeout);
    ~SecretServiceKeychain() override;
    SecretServiceKeychain(const SecretServiceKeychain &) = delete;
    SecretServiceKeychain &operator=(const SecretServiceKeychain &) = delete;

    void save(const QString &service, const QString &account, const QByteArray &data) override;
    std::optional<QByteArray> read(const QString &service, const QString &account) override;
    void remove(const QString &service, const QString &account) override;
    // Also when the service was given up on earlier in the run: tries it once
    // more. Gone for good when the service deleted the item or there is no
    // service at all; false when it is locked, fails or does not answer.
    bool removeForGood(const QString &service, const QString &account) override;
    // True until the service has been found unavailable (nothing is probed before the first call).
    bool isPersistent() const override;

private:
    enum class Reach { answered, noService, failed };
    // Runs one operation on the service; falls back to memory unless it answered.
    Reach runOnService(SecretOperation operation, const QString &service, const QString &account,
                       const QByteArray &data, std::optional<QByteArray> *result);
    // One operation on the worker within the call time-out; `why` gets the reason it did not answer.
    Reach await(SecretServiceWorker &worker, SecretOperation operation, const QString &service,
                const QString &account, const QByteArray &data, std::optional<QByteArray> *result,
                std::string *why);
    void fallBackToMemory(const std::string &reason);
    // A save (a value) or a remove (none) on the service; kept aside when the service is unavailable or
    // fails, and then the service is tried again if it was unavailable before.
    void write(const QString &service, const QString &account, const std::optional<QByteArray> &value);
    // Carries the writes kept aside to the service over a new connection; back to the service when
    // every one of them answered. Holds m_mutex.
    void tryServiceAgain();

    const std::chrono::milliseconds m_callTimeout;
    mutable std::mutex m_mutex;
    std::shared_ptr<SecretServiceWorker> m_worker;
    bool m_unavailable = false;
    // The last call on the service had no answer within the call time-out.
    bool m_silent = false;
    // The writes the service has not seen, by service and account: a value saved, or none for removed.
    std::map<std::pair<QString, QString>, std::optional<QByteArray>> m_notStored;
    // Started at the first fall-back; calls tryServiceAgain() when the service's name gains an owner.
    std::unique_ptr<SecretServiceWatch> m_watch;
    // Every value written or read during the run, so a service that goes away
    // mid-run does not lose what was known.
    MemoryKeychain m_memory;
};

} // namespace quenvia
