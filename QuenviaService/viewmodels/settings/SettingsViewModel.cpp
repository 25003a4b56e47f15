/*
 * Drives the settings screen's three jobs: loading the account, signing out and linking an Apple
 * account. load() turns the account answer into a model held in m_state and device rows in
 * m_devices, and m_generation marks which load may publish. Signing out removes the stored
 * credentials first and touches the session only if that worked. Linking obtains an identity
 * token, delivers it to the server, then reloads the account through retry(). The coroutines hold
 * a QPointer to the view model and test it after a wait before using members.
 */
#include "viewmodels/settings/SettingsViewModel.h"

#include "services/AppServices.h"

#include "api/AccountApiClient.h"
#include "api/ApiError.h"
#include "helpers/DeviceInfoHelper.h"
#include "viewmodels/common/SignInWithAppleHelper.h"
#include "platform/signin/SignInProvider.h"
#include "services/AlertCenter.h"
#include "storage/TokenStore.h"
#include "services/FavoritesService.h"
#include "viewmodels/settings/SettingsTexts.h"

#include <QDebug>

#include <algorithm>

namespace quenvia {

namespace {

// Missing texts become empty strings, which the device list leaves out; the app version stays
// optional.
DeviceModel deviceModelFrom(const DeviceDto &device)
{
    // Keyed by the id the device registered with, not by its record id.
    return DeviceModel{device.uniqueId,
                       device.deviceType,
                       device.name.value_or(QString()),
                       device.model.value_or(QString()),
                       device.manufacturer.value_or(QString()),
                       device.osName.value_or(QString()),
                       device.osVersion.value_or(QString()),
                       device.appVersion};
}

SettingsModel settingsFrom(const AccountDto &account, const QString &appVersion)
{
    SettingsModel model;
    if (account.externalLogins)
        model.isAppleConnected = std::any_of(account.externalLogins->begin(), account.externalLogins->end(),
                                             [](const AccountExternalLoginDto &login) {
                                                 return login.provider == QLatin1String("apple");
                                             });
    for (const DeviceDto &device : account.devices)
        if (device.deviceType != DeviceType::browser)
            model.devices.push_back(deviceModelFrom(device));
    model.appVersion = appVersion;
    return model;
}

} // namespace

SettingsViewModel::SettingsViewModel(QObject *parent)
    : SettingsViewModel(SettingsCalls::from(AppServices::current()), parent)
{
}

SettingsViewModel::SettingsViewModel(SettingsCalls calls, QObject *parent)
    : QObject(parent), m_calls(std::move(calls)), m_devices(this), m_appVersion(currentAppVersion())
{
}

SettingsViewModel::~SettingsViewModel() = default;

QString SettingsViewModel::currentAppVersion()
{
    return DeviceInfoHelper::appVersion().value_or(QStringLiteral("1.0"));
}

void SettingsViewModel::setCoordinator(NavigationCoordinator *coordinator)
{
    if (coordinator == m_coordinator)
        return;
    m_coordinator = coordinator;
    Q_EMIT coordinatorChanged();
}

void SettingsViewModel::setUserInfo(UserInfo *userInfo)
{
    if (userInfo == m_userInfo)
        return;
    m_userInfo = userInfo;
    Q_EMIT userInfoChanged();
}

// False also means not loaded yet, so canLinkPlatformAccount() tests for a loaded value
// separately; otherwise linking would be offered before the account is known.
bool SettingsViewModel::isAppleConnected() const
{
    const SettingsModel *loaded = m_state.value();
    return loaded && loaded->isAppleConnected;
}

bool SettingsViewModel::platformAccountAvailable() const
{
    return m_calls.signIn && m_calls.signIn->isAvailable();
}

bool SettingsViewModel::canLinkPlatformAccount() const
{
    return platformAccountAvailable() && m_state.value() && !isAppleConnected();
}

void SettingsViewModel::setState(ViewModelState<SettingsModel> state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void SettingsViewModel::setSigningOut(bool signingOut)
{
    if (signingOut == m_signingOut)
        return;
    m_signingOut = signingOut;
    Q_EMIT isSigningOutChanged();
}

void SettingsViewModel::setLinking(bool linking)
{
    if (linking == m_linking)
        return;
    m_linking = linking;
    Q_EMIT isLinkingChanged();
}

void SettingsViewModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void SettingsViewModel::loadData()
{
    // Only an idle state starts a load, so calling this again while loading, loaded or failed does
    // nothing.
    if (!m_state.isIdle())
        return;
    load(++m_generation);
}

void SettingsViewModel::retry()
{
    if (m_state.isLoading())
        return;
    // loadData() accepts only idle, so a loaded or failed state has to pass through it.
    setState(ViewModelState<SettingsModel>::idle());
    loadData();
}

// Runs at once up to the request, so the state is loading before loadData() returns. If
// m_generation has moved on by the time the answer comes, the result is dropped: load 1 finishing
// after load 2 began changes nothing.
QCoro::Task<> SettingsViewModel::load(quint64 generation)
{
    const QPointer<SettingsViewModel> self(this);
    setState(ViewModelState<SettingsModel>::loading());
    try {
        const AccountDto account = co_await AccountApiClient(this).getAccount();
        if (!self || generation != m_generation)
            co_return;
        SettingsModel model = settingsFrom(account, m_appVersion);
        // Copies the devices before the model is moved into the state; the reverse order would
        // read a moved-from model. The rows are also in place when stateChanged goes out.
        m_devices.setRows(model.devices, TokenStore::getDeviceId().value_or(QString()));
        setState(ViewModelState<SettingsModel>::loaded(std::move(model)));
    } catch (const ApiError &error) {
        if (!self || generation != m_generation || error.kind() == ApiError::Kind::cancelled)
            co_return;
        qInfo().noquote() << "Error when load account";
        // A failed reload takes the old devices away instead of showing them beside the error.
        m_devices.setRows({}, {});
        setState(ViewModelState<SettingsModel>::failed(std::current_exception()));
    }
}

void SettingsViewModel::signOut()
{
    if (m_signingOut)
        return;
    runSignOut();
}

// The order matters: credentials, then favourites and session, then the screen. A failed first
// step returns with the session intact; a failure to clear the favourites does not stop the
// sign-out.
QCoro::Task<> SettingsViewModel::runSignOut()
{
    const QPointer<SettingsViewModel> self(this);
    // Kept apart from the view model: once the pair is gone the user goes with
    // it, also when the screen has gone meanwhile.
    const QPointer<UserInfo> userInfo = m_userInfo;
    setSigningOut(true);
    setMessage({});

    // The keychain may wait for its bounded time: not on the screen's thread.
    const bool removed = co_await TokenStore::removeAuthInfoForGoodOffThread();
    if (!removed) {
        // Nothing was cleared: still signed in here and at the next start.
        qInfo().noquote() << "Error when removing AuthInfo from device storage";
        if (self) {
            setSigningOut(false);
            setMessage(SettingsTexts::signOutFailed());
        }
        co_return;
    }

    // The pair is gone; what is left behind now can only be reported.
    const bool favoritesCleared = FavoritesService::clearStoredFavorites();
    if (userInfo)
        userInfo->clear();
    if (!favoritesCleared) {
        qInfo().noquote() << "Error when removing the stored favorites";
        // Posted to AlertCenter, not m_message, because the view model may be gone or about to be
        // popped.
        AlertCenter::instance().post(SettingsTexts::signedOut(), SettingsTexts::favoritesLeft());
    }
    if (!self)
        co_return;
    Q_EMIT signedOut();
    if (m_coordinator)
        m_coordinator->pop();
    // Kept true through the pop, so a second press before then starts nothing.
    setSigningOut(false);
}

void SettingsViewModel::linkPlatformAccount()
{
    if (m_linking || m_signingOut || !canLinkPlatformAccount())
        return;
    runLink();
}

// A token that the server accepts leads to a reload, a cancelled sheet ends silently, and another
// sign-in error or a refusal by the server sets the message.
QCoro::Task<> SettingsViewModel::runLink()
{
    const QPointer<SettingsViewModel> self(this);
    setLinking(true);
    setMessage({});
    QString identityToken;
    bool failed = false;
    {
        // Parented to the view model, so it goes with it if the screen closes during the flow;
        // deleteLater() is reached only while the view model lives.
        auto *helper = new SignInWithAppleHelper(m_calls.signIn, this);
        try {
            identityToken = (co_await helper->startSignInWithAppleFlow()).token;
        } catch (const SignInError &error) {
            // Closing the sheet is the user's choice, not a failure to report.
            failed = error.code() != SignInError::Code::canceled;
        } catch (const std::exception &) {
            failed = true;
        }
        if (!self)
            co_return;
        helper->deleteLater();
    }
    // The token is empty after a cancel or an error, so the server is not called then.
    if (!identityToken.isEmpty()) {
        const bool delivered = co_await AccountApiClient(this).connectApple(identityToken);
        if (!self)
            co_return;
        failed = !delivered;
    }
    setLinking(false);
    if (failed) {
        qInfo().noquote() << "Error when connect Apple ID";
        setMessage(SettingsTexts::linkFailed());
        co_return;
    }
    // The connected flag is read back from the server rather than assumed here.
    if (!identityToken.isEmpty())
        retry();
}

} // namespace quenvia
