#include "platform/store/UnavailableAppStore.h"

namespace quenvia {

namespace {

std::shared_ptr<AppStore> &installedStore()
{
    static std::shared_ptr<AppStore> store;
    return store;
}

[[noreturn]] void unavailable()
{
    throw StoreError(StoreError::Code::unavailable, "No app store on this platform");
}

} // namespace

QCoro::Task<std::vector<StoreProduct>> UnavailableAppStore::products(QStringList)
{
    unavailable();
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

std::shared_ptr<AppStore> defaultAppStore()
{
    if (!installedStore())
        installedStore() = std::make_shared<UnavailableAppStore>();
    return installedStore();
}

void setDefaultAppStore(std::shared_ptr<AppStore> store)
{
    installedStore() = std::move(store);
}

} // namespace quenvia
