#include "services/AppServices.h"

#include "api/AccessTokenAdapter.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "platform/media/PlaybackEngine.h"
#include "platform/signin/UnavailableSignInProvider.h"
#include "platform/store/UnavailableAppStore.h"
#include "services/ChannelCache.h"
#include "services/LoginCodes.h"
#include "services/PlaybackEngineFactory.h"
#include "storage/TokenStore.h"

#include <QCoreApplication>

namespace quenvia {

namespace {

std::optional<AppServices> &inUse()
{
    static std::optional<AppServices> services;
    return services;
}

// Runs while the application object still exists: the sessions close their
// TLS sockets while Qt can still reach its TLS backend.
void release()
{
    inUse().reset();
}

// Also for a value adopted without a composition root: left to the exit handlers, its sessions would
// abort their requests after the statics awaiting them (the player's leaving saves) were gone.
void releaseWithTheApplication()
{
    static const bool added = [] {
        qAddPostRoutine(release);
        return true;
    }();
    Q_UNUSED(added);
}

} // namespace

AppServices AppServices::make(AppServices given)
{
    AppServices services = std::move(given);
    if (!services.trust)
        services.trust = std::make_shared<TlsTrust>();
    if (!services.clock)
        services.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!services.tokenAdapter)
        services.tokenAdapter = std::make_shared<AccessTokenAdapter>();
    if (!services.tokenSession) {
        services.tokenSession = std::make_shared<HttpSession>();
        services.tokenSession->setTrust(services.trust);
        services.tokenSession->setClock(services.clock);
    }
    if (!services.session) {
        services.session = std::make_shared<HttpSession>(services.tokenAdapter);
        services.session->setTrust(services.trust);
        services.session->setClock(services.clock);
    }
    if (!services.channels)
        services.channels = std::make_shared<ChannelCache>();
    if (!services.loginCodes)
        services.loginCodes = std::make_shared<LoginCodes>();
    if (!services.createEngine) {
        services.createEngine = [trust = services.trust, session = services.session](QObject *parent) {
            PlaybackEngine *engine = createPlaybackEngine(*trust, session->manager(), parent);
            // The engine reads its playlists through the session's manager: the session stays while it does.
            QObject::connect(engine, &QObject::destroyed, [session] {});
            return engine;
        };
    }
    if (!services.signIn)
        services.signIn = std::make_shared<UnavailableSignInProvider>();
    if (!services.store)
        services.store = std::make_shared<UnavailableAppStore>();
    return services;
}

void AppServices::use(AppServices services)
{
    releaseWithTheApplication();
    TlsTrust::useShared(services.trust);
    AccessTokenAdapter::useShared(services.tokenAdapter);
    HttpSession::useShared(services.session, services.tokenSession);
    TokenStore::useKeychain(services.keychain);
    inUse() = std::move(services);
}

const AppServices &AppServices::current()
{
    if (!inUse()) {
        // Nothing was given (a program without a composition root): the parts the lower layers
        // made for themselves, the token store left on its keychain.
        AppServices adopted;
        adopted.keychain = TokenStore::keychainStore();
        adopted.trust = TlsTrust::shared();
        adopted.tokenAdapter = AccessTokenAdapter::shared();
        adopted.session = HttpSession::sharedOwner();
        adopted.tokenSession = HttpSession::tokenSessionOwner();
        releaseWithTheApplication();
        inUse() = make(std::move(adopted));
    }
    return *inUse();
}

} // namespace quenvia
