#pragma once
#include "platform/signin/SignInProvider.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace quenvia {

// What a successful sign-in with the platform account yields.
struct SignInWithAppleResult
{
    // The identity token, read from the credential's bytes as UTF-8.
    QString token;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> nickName;

    bool operator==(const SignInWithAppleResult &) const = default;
};

// Runs the platform's account sign-in once and hands its outcome to one
// awaiting caller. Make a new helper for every sign-in and keep it until the
// flow has ended. Main thread only.
//
//   SignInWithAppleHelper helper;
//   const SignInWithAppleResult result = co_await helper.startSignInWithAppleFlow();
class SignInWithAppleHelper : public QObject
{
    Q_OBJECT
public:
    class SignInWithAppleError : public std::runtime_error
    {
    public:
        enum class Case { noViewController, invalidCredential, badResponse, unableToFindNonce };

        explicit SignInWithAppleError(Case errorCase);

        Case errorCase() const { return m_case; }
        QString localizedDescription() const;
        static QString description(Case errorCase);

        bool operator==(const SignInWithAppleError &other) const { return m_case == other.m_case; }

    private:
        Case m_case;
    };

    using Outcome = std::variant<SignInWithAppleResult, std::exception_ptr>;

    explicit SignInWithAppleHelper(std::shared_ptr<SignInProvider> provider, QObject *parent = nullptr);
    ~SignInWithAppleHelper() override;

    // Starts the flow at once and finishes with the one result. Throws
    // SignInWithAppleError (noViewController without a window to present
    // from, badResponse for a credential without a usable identity token) or
    // the platform's SignInError unchanged (a cancelled sheet included).
    QCoro::Task<SignInWithAppleResult> startSignInWithAppleFlow();

    // Asks the platform for full name and e-mail, in that order.
    void performAppleIDRequest();

    // The platform's two answers.
    void didCompleteWithAuthorization(const SignInCredential &credential);
    void didCompleteWithError(const SignInError &error);

    // The result a credential gives: none unless it is an account credential
    // with an identity token that is valid UTF-8.
    static std::optional<SignInWithAppleResult> resultFrom(const SignInCredential &credential);

Q_SIGNALS:
    void flowEnded();

private:
    void finish(Outcome outcome);

    std::shared_ptr<SignInProvider> m_provider;
    // Set by the start, never cleared.
    std::function<void(Outcome)> completionHandler;
    // Never set: the service checks the identity token itself.
    std::optional<QString> currentNonce;
    std::optional<Outcome> m_outcome;
};

} // namespace quenvia
