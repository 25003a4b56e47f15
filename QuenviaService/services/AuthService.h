#pragma once
#include <QUuid>

#include <QCoroTask>

namespace quenvia {

// What the session does with the service beyond storing its pair (TokenStore
// keeps that): renewing the pair, switching the profile, signing out on this
// device. Type-level only.
class AuthService
{
public:
    // Signs out on this device: the pair goes (keychain and cache), and with
    // the identity everything cached for it; the device id stays. No server call.
    static void logout();

    // Renews the pair through the adapter's one refresh call (joining it when
    // it is already under way). True when that call stored a new pair.
    static QCoro::Task<bool> refreshToken();
    // Switches this device to the profile and renews the pair. True only when
    // the switch was accepted and the new pair names that profile.
    static QCoro::Task<bool> changeProfile(QUuid id);
};

} // namespace quenvia
