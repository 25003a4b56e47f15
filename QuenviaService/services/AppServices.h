#pragma once
#include <QDateTime>

#include <functional>
#include <memory>

class QObject;

namespace quenvia {

class AccessTokenAdapter;
class AppStore;
class ChannelCache;
class HttpSession;
class KeychainStore;
class LoginCodes;
class PlaybackEngine;
class SignInProvider;
class TlsTrust;

// What the app runs on, made once by the composition root: main.cpp for the
// app, the test support over its scripted server for the tests. View models
// build their <Feature>Calls from it. The screens QML creates cannot be handed
// anything when they are made, so they take the value use() was given last.
struct AppServices
{
    // Whom the app's HTTPS connections trust (the system store, the CA bundle
    // setting, a test's authority); the player and the pictures use it too.
    std::shared_ptr<TlsTrust> trust;
    // The REST clients' session; its interceptor is the token adapter.
    std::shared_ptr<HttpSession> session;
    // The token calls' session: no interceptor, so no bearer and no retries.
    std::shared_ptr<HttpSession> tokenSession;
    // Adds the stored token to every request, renews the pair; single flight.
    std::shared_ptr<AccessTokenAdapter> tokenAdapter;
    // Where the token store keeps the pair and the device id; none: the
    // Secret Service.
    std::shared_ptr<KeychainStore> keychain;
    // "Now", for the login screens' waits and an answer's unreadable date.
    std::function<QDateTime()> clock;
    // The live channels and genres, kept for the run.
    std::shared_ptr<ChannelCache> channels;
    // The phone login codes sent in this run.
    std::shared_ptr<LoginCodes> loginCodes;
    // A player's engine, a child of the given object.
    std::function<PlaybackEngine *(QObject *parent)> createEngine;
    // The platform account's sign-in and the app store (on Linux: neither).
    std::shared_ptr<SignInProvider> signIn;
    std::shared_ptr<AppStore> store;

    // The parts a composition root fills in: the sessions with their trust and
    // clock, the adapter, the channel cache, the login codes and the engine
    // factory. The keychain, the sign-in and the store stay as given.
    static AppServices make(AppServices given = {});

    // The process runs on these from now on: the REST clients and token calls
    // go out on its sessions, and the token store keeps the pair in its
    // keychain, having forgotten what it held in memory, as at the start of a
    // run. Calls still running on sessions it replaces end as cancelled.
    static void use(AppServices services);
    // The value use() was given last (until then, make()'s with no keychain).
    static const AppServices &current();
};

} // namespace quenvia
