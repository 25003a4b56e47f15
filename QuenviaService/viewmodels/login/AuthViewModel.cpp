/*
 * Shows a device code and polls until it is confirmed, with a platform sign-in beside it. appear()
 * loads a code or resumes polling; a loaded code or an unconfirmed poll arms the one-shot m_timer,
 * whose timeout runs poll(). That asks for the status, replaces an expired code through
 * loadCode(), or passes the tokens to finishSignIn(). m_requestRunning keeps loadCode() and poll()
 * from overlapping, and m_generation tells a resumed coroutine that the screen was hidden
 * meanwhile.
 */
#include "viewmodels/login/AuthViewModel.h"

#include "api/ApiError.h"
#include "api/AuthApiClient.h"
#include "constants/UrlsConst.h"
#include "helpers/DeviceInfoHelper.h"
#include "platform/signin/SignInProvider.h"
#include "services/AppServices.h"
#include "storage/TokenStore.h"
#include "viewmodels/common/SignInWithAppleHelper.h"
#include "viewmodels/login/LoginTexts.h"

#include <QDebug>
#include <QUrl>

namespace quenvia {

namespace {

DeviceInfo currentDevice()
{
    return DeviceInfoHelper::deviceInfo(TokenStore::getDeviceId());
}

} // namespace

AuthViewModel::AuthViewModel(QObject *parent) : AuthViewModel(LoginCalls::from(AppServices::current()), parent) {}

AuthViewModel::AuthViewModel(LoginCalls calls, QObject *parent) : LoginViewModelBase(1, std::move(calls), parent)
{
    // Single shot: the next poll is armed only after the previous answer is handled, so a slow
    // service does not pile up requests.
    m_timer.setSingleShot(true);
    // The generation is read when the timer fires, not when it was armed, so the poll belongs to
    // the current showing.
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(m_generation); });
}

AuthViewModel::~AuthViewModel() = default;

QString AuthViewModel::code() const
{
    const AuthModel *model = m_state.value();
    return model && model->code ? *model->code : QString();
}

QString AuthViewModel::url() const
{
    const AuthModel *model = m_state.value();
    return model && model->url ? *model->url : QString();
}

bool AuthViewModel::platformSignInAvailable() const { return calls().signIn && calls().signIn->isAvailable(); }

QString AuthViewModel::codeUrl(const QString &code)
{
    QString site = QString(UrlsConst::siteUrl);
    // Every trailing slash goes, so the appended path starts with exactly one. In the query a code
    // "A B" becomes "A%20B".
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // The code goes into the query as one encoded value.
    return site + QStringLiteral("/code?code=") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

void AuthViewModel::setState(ViewModelState<AuthModel> state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

// Without a valid date a code does not expire here. The exact expiry moment already counts as
// expired.
bool AuthViewModel::expired() const { return m_expireDate.isValid() && now() >= m_expireDate; }

QObject *AuthViewModel::requestOwner()
{
    // The QPointer clears itself when disappear() deletes the object, so the next showing gets a
    // fresh owner.
    if (!m_requestOwner)
        m_requestOwner = new QObject(this);
    return m_requestOwner;
}

void AuthViewModel::appear()
{
    if (m_active)
        return;
    m_active = true;
    Q_EMIT pollingChanged();
    // A failed state with no code matches neither branch: the error stays on show until retry() is
    // called.
    if (m_state.isIdle() || (m_state.value() && expired()))
        loadCode(m_generation);
    else if (m_state.value())
        scheduleNext(calls().pollInterval);
}

void AuthViewModel::disappear()
{
    if (!m_active)
        return;
    m_active = false;
    // Work begun under generation 2 finds 3 after this, and returns without changing the state or
    // arming the timer.
    ++m_generation;
    m_timer.stop();
    // Abort what is on the way; its answer would arrive for a screen that is gone.
    delete m_requestOwner.data();
    // Dropped coroutines return before clearing this flag, so it is cleared here; left set, it
    // would block loadCode() and poll() on the next showing.
    m_requestRunning = false;
    // Back to idle, because appear() starts a load from idle but not from loading.
    if (m_state.isLoading())
        setState(ViewModelState<AuthModel>::idle());
    Q_EMIT pollingChanged();
}

void AuthViewModel::retry()
{
    if (m_state.status() != ViewModelStatus::Failed)
        return;
    // While the screen is hidden only the state is reset; the idle state makes the next appear()
    // load the code.
    setState(ViewModelState<AuthModel>::idle());
    if (m_active)
        loadCode(m_generation);
}

void AuthViewModel::scheduleNext(std::chrono::milliseconds delay)
{
    // Once a sign-in is under way no further poll is armed.
    if (m_active && !isSigningIn())
        m_timer.start(delay);
}

QCoro::Task<> AuthViewModel::loadCode(quint64 generation)
{
    if (m_requestRunning)
        co_return;
    const QPointer<AuthViewModel> self(this);
    m_requestRunning = true;
    m_timer.stop();
    // Separates a first load, which shows loading and failure, from a replacement, which keeps the
    // old code visible until the new one arrives.
    const bool firstLoad = !m_state.value();
    if (firstLoad)
        setState(ViewModelState<AuthModel>::loading());
    try {
        const DeviceCodeResponse answer = co_await AuthApiClient(requestOwner()).generateDeviceCode(currentDevice());
        if (!self || generation != m_generation)
            co_return;
        m_requestRunning = false;
        // Set before the state, so whoever reacts to stateChanged() reads the expiry date that
        // belongs to the new code.
        m_expireDate = answer.expireDate;
        setState(ViewModelState<AuthModel>::loaded(AuthModel{answer.code, codeUrl(answer.code)}));
    } catch (const ApiError &error) {
        if (!self || generation != m_generation || error.kind() == ApiError::Kind::cancelled)
            co_return;
        m_requestRunning = false;
        qInfo().noquote() << "Error when generate device code";
        // Without a code to show the screen offers its retry; a code that has
        // merely run out stays on show while the poll asks for a new one.
        if (firstLoad) {
            setState(ViewModelState<AuthModel>::failed(std::current_exception()));
            co_return;
        }
    }
    // Reached after a success and after a failed replacement. In the second case the code is still
    // expired, so the next poll tries to load again.
    scheduleNext(calls().pollInterval);
}

QCoro::Task<> AuthViewModel::poll(quint64 generation)
{
    // Checked again here because the situation may have changed since the timer was armed.
    if (m_requestRunning || !m_active || isSigningIn())
        co_return;
    if (expired()) {
        co_await loadCode(generation);
        co_return;
    }
    const QPointer<AuthViewModel> self(this);
    m_requestRunning = true;
    // Stays empty when the code has not been confirmed yet, which is an ordinary answer and not an
    // error.
    std::optional<JwtTokenResponse> tokens;
    bool codeGone = false;
    try {
        tokens = co_await AuthApiClient(requestOwner()).checkDeviceCodeStatus(currentDevice());
    } catch (const ApiError &error) {
        if (!self || generation != m_generation || error.kind() == ApiError::Kind::cancelled)
            co_return;
        // Cleared before going on, since loadCode() returns at once while the flag is set.
        m_requestRunning = false;
        // 404: the service holds no code for this device any more (it ran out there first).
        codeGone = error.httpStatus() == 404;
        if (!codeGone) {
            // A failed poll loses nothing: the next one asks again.
            qInfo().noquote() << "Error when check device code status";
            scheduleNext(calls().pollInterval);
            co_return;
        }
    }
    // Done outside the handler because C++ does not allow co_await inside a catch block.
    if (codeGone) {
        co_await loadCode(generation);
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    m_requestRunning = false;
    if (!tokens) {
        scheduleNext(calls().pollInterval);
        co_return;
    }
    m_timer.stop();
    co_await finishSignIn(*tokens);
}

void AuthViewModel::signInAbandoned()
{
    // The code was used up: show a new one.
    if (m_active)
        loadCode(m_generation);
}

void AuthViewModel::signInWithPlatformAccount()
{
    if (isBusy() || isSigningIn() || !platformSignInAvailable())
        return;
    platformSignIn();
}

QCoro::Task<> AuthViewModel::platformSignIn()
{
    const QPointer<AuthViewModel> self(this);
    setBusy(true);
    setMessage({});
    QString identityToken;
    {
        // Parented to this view model, so it is destroyed along with it if the screen closes
        // during the flow; otherwise it is released below.
        auto *helper = new SignInWithAppleHelper(calls().signIn, this);
        try {
            const SignInWithAppleResult result = co_await helper->startSignInWithAppleFlow();
            identityToken = result.token;
        } catch (const SignInError &error) {
            if (!self)
                co_return;
            // Closing the sheet is the user's choice, not a failure to report.
            if (error.code() != SignInError::Code::canceled) {
                qInfo().noquote() << "Error when sign in with Apple";
                setMessage(LoginTexts::platformSignInFailed());
            }
        } catch (const std::exception &) {
            if (!self)
                co_return;
            qInfo().noquote() << "Error when sign in with Apple";
            setMessage(LoginTexts::platformSignInFailed());
        }
        if (!self)
            co_return;
        helper->deleteLater();
    }
    // The token is empty after a cancelled or failed flow. Polling goes on while the sheet is
    // open, so a confirmed device code may already have begun a sign-in, which then takes
    // precedence.
    if (identityToken.isEmpty() || isSigningIn()) {
        setBusy(false);
        co_return;
    }
    try {
        // Owned by this object and not by requestOwner(), so hiding the screen does not abort the
        // exchange.
        const JwtTokenResponse tokens = co_await AuthApiClient(this).loginWithApple(identityToken, currentDevice());
        if (!self)
            co_return;
        // Stops an armed poll from running alongside the sign-in that follows.
        m_timer.stop();
        co_await finishSignIn(tokens);
    } catch (const ApiError &error) {
        if (!self || error.kind() == ApiError::Kind::cancelled)
            co_return;
        qInfo().noquote() << "Error when login with Apple";
        setBusy(false);
        setMessage(LoginTexts::platformSignInFailed());
    }
}

} // namespace quenvia
