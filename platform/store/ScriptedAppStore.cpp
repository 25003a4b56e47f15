/*
 * Answers store calls from public fields a test fills in, and records each call before deciding
 * its outcome, so failed calls are recorded too.
 */
#include "platform/store/ScriptedAppStore.h"

namespace quenvia {

QCoro::Task<std::vector<StoreProduct>> ScriptedAppStore::products(QStringList ids)
{
    requestedProductIds = ids;
    if (productsError)
        throw StoreError(*productsError, "Products could not be loaded");
    std::vector<StoreProduct> offered;
    // The result follows the catalogue's order, not that of ids; unknown ids are left out.
    for (const StoreProduct &product : catalogue)
        if (ids.contains(product.id))
            offered.push_back(product);
    co_return offered;
}

QCoro::Task<PurchaseResult> ScriptedAppStore::purchase(QString productId, QUuid appAccountToken)
{
    purchases.push_back({productId, appAccountToken});
    if (purchaseDelay)
        co_await purchaseDelay();
    // Checked after the delay, so an outcome added while the purchase is held open still counts.
    if (purchaseOutcomes.empty())
        throw StoreError(StoreError::Code::failed, "Purchase failed");
    PurchaseResult result = purchaseOutcomes.front();
    purchaseOutcomes.pop_front();
    co_return result;
}

QCoro::Task<> ScriptedAppStore::finish(StoreTransaction transaction)
{
    finished.push_back(transaction);
    co_return;
}

} // namespace quenvia
