/*
 * Connects the shell's start-up load and profile switch to the REST clients, the token store and
 * the sign-in service. The loader keeps no state: its calls build a client for the given owner or
 * go straight to static functions.
 */
#include "viewmodels/shell/ServiceBindings.h"

#include "api/AccountApiClient.h"
#include "api/MainSectionApiClient.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"

namespace quenvia {

namespace {

// Nothing is sent or read from the keychain until the load asks.
class ServiceRootLoader final : public RootLoader
{
public:
    QCoro::Task<std::vector<MainSectionDto>> getSections(QObject *owner) override
    {
        return MainSectionApiClient(owner).getSections();
    }
    bool isAuthorized() override { return TokenStore::isAuthorized(); }
    QCoro::Task<std::vector<ProfileDto>> getProfiles(QObject *owner) override
    {
        return AccountApiClient(owner).getProfiles();
    }
    void logout() override { AuthService::logout(); }
    std::optional<QUuid> storedProfileId() override { return TokenStore::getProfileId(); }
    QCoro::Task<bool> changeProfile(QUuid id) override { return AuthService::changeProfile(id); }
};

} // namespace

std::shared_ptr<RootLoader> serviceRootLoader()
{
    return std::make_shared<ServiceRootLoader>();
}

UserInfo::ProfileSwitcher serviceProfileSwitcher()
{
    // The lambda captures nothing, so the switcher can be copied and kept without tying it to any
    // object's lifetime.
    return [](QUuid id) { return AuthService::changeProfile(id); };
}

} // namespace quenvia
