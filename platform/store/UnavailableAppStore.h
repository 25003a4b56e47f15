#pragma once
#include "platform/store/AppStore.h"

namespace quenvia {

// The store of a platform without one (Linux): unavailable, every call fails.
class UnavailableAppStore final : public AppStore
{
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<std::vector<StoreProduct>> products(QStringList ids) override;
    QCoro::Task<PurchaseResult> purchase(QString productId, QUuid appAccountToken) override;
    QCoro::Task<> finish(StoreTransaction transaction) override;
};

} // namespace quenvia
