#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quenvia {

// A subscription product as the platform's app store offers it; the texts are
// already formatted by the store for the user's storefront.
struct StoreProduct
{
    QString id;
    QString displayName;
    QString description;
    QString displayPrice;
    // The introductory offer, when the product has one.
    std::optional<QString> introductoryPeriod;
    std::optional<QString> introductoryPrice;
};

// A purchase the store has recorded; it stays unfinished until finish() is called.
struct StoreTransaction
{
    QString id;
    QString productId;
};

struct PurchaseResult
{
    enum class Kind {
        // Paid; `transaction` is set and `verified` says whether the store vouches for it.
        success,
        userCancelled,
        // Waiting for someone else's approval (a parent, a bank).
        pending,
    };
    Kind kind = Kind::userCancelled;
    std::optional<StoreTransaction> transaction;
    bool verified = false;
};

class StoreError : public std::runtime_error
{
public:
    enum class Code { unavailable, failed };
    StoreError(Code code, const char *what)
        : std::runtime_error(what)
        , m_code(code)
    {
    }
    Code code() const { return m_code; }

private:
    Code m_code;
};

// The platform's app store: products, a purchase tied to the account, and
// finishing a delivered purchase. Main thread only; calls throw StoreError.
class AppStore
{
public:
    virtual ~AppStore() = default;

    // Whether this platform has a store at all; without one nothing else is called.
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<std::vector<StoreProduct>> products(QStringList ids) = 0;
    // The account token lets the service match the store's receipt to the account.
    virtual QCoro::Task<PurchaseResult> purchase(QString productId, QUuid appAccountToken) = 0;
    virtual QCoro::Task<> finish(StoreTransaction transaction) = 0;
};

} // namespace quenvia
