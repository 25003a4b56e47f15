/*
 * Connects the shell's RootLoader and profile switcher to the service layer, chosen at compile
 * time. When the three client headers are found, calls are forwarded to the API clients and
 * AuthService; otherwise nobody is authorised, both loads fail and a profile switch answers false.
 * Callers get the same types either way.
 */
#include "ServiceBindings.h"

#include <stdexcept>

// Wired to the REST clients and the token store once they are in the tree.
#if __has_include("api/MainSectionApiClient.h") && __has_include("api/AccountApiClient.h") && \
    __has_include("services/AuthService.h")
#define QUENVIA_SHELL_HAS_CLIENTS 1
#include "api/AccountApiClient.h"
#include "api/MainSectionApiClient.h"
#include "services/AuthService.h"
#endif

namespace quenvia {

namespace {

#ifdef QUENVIA_SHELL_HAS_CLIENTS
class ServiceRootLoader final : public RootLoader
{
public:
    QCoro::Task<std::vector<MainSectionDto>> getSections() override { return MainSectionApiClient().getSections(); }
    bool isAuthorized() override { return AuthService::isAuthorized(); }
    QCoro::Task<std::vector<ProfileDto>> getProfiles() override { return AccountApiClient().getProfiles(); }
    void logout() override { AuthService::logout(); }
};
#else
class ServiceRootLoader final : public RootLoader
{
public:
    QCoro::Task<std::vector<MainSectionDto>> getSections() override
    {
        throw std::runtime_error("the service clients are not built in");
        // Never reached, but co_return makes this a coroutine: the exception is kept in the task
        // and thrown where it is awaited, not at the call.
        co_return {};
    }
    bool isAuthorized() override { return false; }
    QCoro::Task<std::vector<ProfileDto>> getProfiles() override
    {
        throw std::runtime_error("the service clients are not built in");
        co_return {};
    }
    void logout() override {}
};
#endif

} // namespace

std::shared_ptr<RootLoader> serviceRootLoader()
{
    return std::make_shared<ServiceRootLoader>();
}

UserInfo::ProfileSwitcher serviceProfileSwitcher()
{
#ifdef QUENVIA_SHELL_HAS_CLIENTS
    return [](QUuid id) { return AuthService::changeProfile(id); };
#else
    // The return type is spelled out because a lambda that is a coroutine cannot have it deduced.
    return [](QUuid) -> QCoro::Task<bool> { co_return false; };
#endif
}

} // namespace quenvia
