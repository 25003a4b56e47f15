/*
 * Turns a callback-style account sign-in into a coroutine that ends with a result or an exception.
 * startSignInWithAppleFlow installs completionHandler and then asks the provider; the answer
 * passes through one of the didComplete methods and the handler into finish, which stores the
 * first outcome and queues flowEnded to wake the coroutine. The stored outcome is not cleared, so
 * a second start on the same helper would return the first outcome again.
 */
#include "viewmodels/common/SignInWithAppleHelper.h"

#include <QDebug>
#include <QPointer>
#include <QStringDecoder>

#include <QCoroSignal>

namespace quenvia {

// The what() text is the description in UTF-8, so a handler for std::exception gets the same
// sentence as localizedDescription.
SignInWithAppleHelper::SignInWithAppleError::SignInWithAppleError(Case errorCase)
    : std::runtime_error(description(errorCase).toStdString()), m_case(errorCase)
{
}

QString SignInWithAppleHelper::SignInWithAppleError::localizedDescription() const
{
    return description(m_case);
}

QString SignInWithAppleHelper::SignInWithAppleError::description(Case errorCase)
{
    switch (errorCase) {
    case Case::noViewController:
        return QStringLiteral("Could not find top view controller.");
    case Case::invalidCredential:
        return QStringLiteral("Invalid sign in credential.");
    case Case::badResponse:
        return QStringLiteral("Apple Sign In had a bad response.");
    case Case::unableToFindNonce:
        return QStringLiteral("Apple Sign In token expired.");
    }
    // Reached only by a value outside the enum.
    return {};
}

SignInWithAppleHelper::SignInWithAppleHelper(std::shared_ptr<SignInProvider> provider, QObject *parent)
    : QObject(parent), m_provider(std::move(provider))
{
}

SignInWithAppleHelper::~SignInWithAppleHelper() = default;

QCoro::Task<SignInWithAppleResult> SignInWithAppleHelper::startSignInWithAppleFlow()
{
    if (!m_provider || !m_provider->hasPresentationAnchor())
        throw SignInWithAppleError(SignInWithAppleError::Case::noViewController);

    // The handler has to be in place before the request, because both didComplete methods drop an
    // answer while it is empty.
    completionHandler = [this](Outcome outcome) { finish(std::move(outcome)); };
    // If the provider answers inside this call, m_outcome is already set on return and the await
    // below is skipped; the queued flowEnded then fires with nobody waiting.
    performAppleIDRequest();

    // The helper is kept by the caller until the flow ends, so it is still
    // here when flowEnded arrives.
    if (!m_outcome)
        co_await qCoro(this, &SignInWithAppleHelper::flowEnded);
    const Outcome outcome = *m_outcome;
    // Rethrowing the stored pointer keeps the exception's own type, so a SignInError reaches the
    // caller as a SignInError.
    if (const auto *failure = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*failure);
    co_return std::get<SignInWithAppleResult>(outcome);
}

void SignInWithAppleHelper::performAppleIDRequest()
{
    qInfo().noquote() << "init AY controller +++++++";
    // The answer can arrive after the helper is gone; the guarded pointer is null by then and the
    // answer is dropped.
    QPointer<SignInWithAppleHelper> self(this);
    m_provider->performRequest({SignInProvider::Scope::fullName, SignInProvider::Scope::email},
                               [self](SignInProvider::Outcome outcome) {
                                   if (!self)
                                       return;
                                   if (const auto *credential = std::get_if<SignInCredential>(&outcome))
                                       self->didCompleteWithAuthorization(*credential);
                                   else
                                       self->didCompleteWithError(std::get<SignInError>(outcome));
                               });
}

std::optional<SignInWithAppleResult> SignInWithAppleHelper::resultFrom(const SignInCredential &credential)
{
    if (credential.kind != SignInCredential::Kind::platformAccount || !credential.identityToken)
        return std::nullopt;
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for more input: the bytes 61 C3 give no result, and the flow ends with badResponse.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString token = utf8.decode(*credential.identityToken);
    if (utf8.hasError())
        return std::nullopt;

    SignInWithAppleResult result;
    result.token = std::move(token);
    result.email = credential.email;
    // Without a name record the three name fields stay unset, and the sign-in still succeeds.
    if (credential.fullName) {
        result.firstName = credential.fullName->givenName;
        result.lastName = credential.fullName->familyName;
        result.nickName = credential.fullName->nickname;
    }
    return result;
}

void SignInWithAppleHelper::didCompleteWithAuthorization(const SignInCredential &credential)
{
    if (!completionHandler)
        return;
    if (auto result = resultFrom(credential))
        completionHandler(std::move(*result));
    else
        completionHandler(std::make_exception_ptr(SignInWithAppleError(SignInWithAppleError::Case::badResponse)));
}

void SignInWithAppleHelper::didCompleteWithError(const SignInError &error)
{
    if (completionHandler)
        completionHandler(std::make_exception_ptr(error));
}

void SignInWithAppleHelper::finish(Outcome outcome)
{
    // One flow, one outcome: a second answer from the platform is dropped.
    if (m_outcome)
        return;
    m_outcome = std::move(outcome);
    // Resume the awaiting caller from the event loop, not from inside the
    // platform's callback.
    QMetaObject::invokeMethod(this, &SignInWithAppleHelper::flowEnded, Qt::QueuedConnection);
}

} // namespace quenvia
