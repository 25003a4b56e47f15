#pragma once
#include "platform/store/AppStore.h"

#include <deque>
#include <functional>

namespace quenvia {

// A store for tests and demos: it offers the products it was given and answers
// purchases as scripted, recording what it was asked.
class ScriptedAppStore final : public AppStore
{
public:
    struct PurchaseRequest
    {
        QString productId;
        QUuid appAccountToken;
    };

    bool isAvailable() const override { return available; }
    QCoro::Task<std::vector<StoreProduct>> products(QStringList ids) override;
    QCoro::Task<PurchaseResult> purchase(QString productId, QUuid appAccountToken) override;
    QCoro::Task<> finish(StoreTransaction transaction) override;

    bool available = true;
    std::vector<StoreProduct> catalogue;
    // Set: products() fails with it.
    std::optional<StoreError::Code> productsError;
    // One outcome per purchase in turn; when empty, a purchase fails.
    std::deque<PurchaseResult> purchaseOutcomes;
    // Lets a test hold a purchase open (the result is delivered when it returns).
    std::function<QCoro::Task<>()> purchaseDelay;

    QStringList requestedProductIds;
    std::vector<PurchaseRequest> purchases;
    std::vector<StoreTransaction> finished;
};

} // namespace quenvia
