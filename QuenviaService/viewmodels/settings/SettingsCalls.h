#pragma once
#include <memory>

namespace quenvia {

class SignInProvider;
struct AppServices;

// What the settings screen uses besides the REST clients and the token store.
struct SettingsCalls
{
    // The platform account to link.
    std::shared_ptr<SignInProvider> signIn;

    static SettingsCalls from(const AppServices &services);
};

} // namespace quenvia
