#include "viewmodels/shell/AppCalls.h"

#include "api/AccountApiClient.h"
#include "api/MainSectionApiClient.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"

namespace quenvia {

AppCalls AppCalls::from(const AppServices &)
{
    AppCalls calls;
    calls.getSections = [](QObject *owner) { return MainSectionApiClient(owner).getSections(); };
    calls.isAuthorized = [] { return TokenStore::isAuthorized(); };
    calls.getProfiles = [](QObject *owner) { return AccountApiClient(owner).getProfiles(); };
    calls.logout = [] { AuthService::logout(); };
    calls.storedProfileId = [] { return TokenStore::getProfileId(); };
    calls.changeProfile = [](QUuid id) { return AuthService::changeProfile(id); };
    return calls;
}

} // namespace quenvia
