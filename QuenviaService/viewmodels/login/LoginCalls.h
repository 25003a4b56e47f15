#pragma once
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace quenvia {

class LoginCodes;
class SignInProvider;
struct AppServices;

// What the sign-in screens are built on, besides the REST clients.
struct LoginCalls
{
    // "Now": when a device code has expired, how long ago a phone code went.
    std::function<QDateTime()> clock;
    // How often the start screen asks for the device code's status while it is on show.
    std::chrono::milliseconds pollInterval{5000};
    // The platform account's sign-in.
    std::shared_ptr<SignInProvider> signIn;
    // The phone codes sent in this run, shared by the phone and the code screens.
    std::shared_ptr<LoginCodes> codes;

    static LoginCalls from(const AppServices &services);
};

} // namespace quenvia
