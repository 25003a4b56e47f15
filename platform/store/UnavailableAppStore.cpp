/*
 * Stands in where no app store exists: each request fails with an unavailable error.
 */
#include "platform/store/UnavailableAppStore.h"

namespace quenvia {

namespace {

[[noreturn]] void unavailable()
{
    throw StoreError(StoreError::Code::unavailable, "No app store on this platform");
}

} // namespace

QCoro::Task<std::vector<StoreProduct>> UnavailableAppStore::products(QStringList)
{
    unavailable();
    // Never reached, yet it makes this a coroutine, so the error reaches the awaiting caller.
    co_return {};
}

QCoro::Task<PurchaseResult> UnavailableAppStore::purchase(QString, QUuid)
{
    unavailable();
    co_return {};
}

QCoro::Task<> UnavailableAppStore::finish(StoreTransaction)
{
    unavailable();
    co_return;
}

} // namespace quenvia
