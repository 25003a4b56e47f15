/*
 * Runs the flow of SignInWithAppleHelper against a provider and checks how it ends.
 * ScriptedSignInProvider replays a fixed outcome from the event loop, runFlow turns a returned
 * result or a thrown error into a FlowEnd, and signIn blocks until that is ready. The tests follow
 * the flow in order: the check for something to present from, the scopes asked for, the credential
 * turned into a result, and the errors. The last ones cover the provider used where none is
 * available, the one the services hand to the login calls, and the error texts.
 */
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/signin/UnavailableSignInProvider.h"
#include "viewmodels/common/SignInWithAppleHelper.h"
#include "services/AppServices.h"
#include "viewmodels/login/LoginCalls.h"

#include <QCoroTask>

#include <algorithm>

using namespace quenvia;

namespace {

using Error = SignInWithAppleHelper::SignInWithAppleError;

// Answers like the platform's sheet would, from the event loop, with a
// scripted outcome; records what it was asked.
class ScriptedSignInProvider final : public SignInProvider
{
public:
    // An Outcome can be made from a credential or from a SignInError, and the tests pass either.
    // With anchor false the provider reports that there is nothing to present from.
    explicit ScriptedSignInProvider(Outcome answer, bool anchor = true) : m_answer(std::move(answer)), m_anchor(anchor)
    {
    }

    bool hasPresentationAnchor() const override { return m_anchor; }
    void performRequest(std::vector<Scope> scopes, Completion completion) override
    {
        // Counted at once, not when the answer arrives, so a test can tell whether the helper
        // asked at all.
        ++requests;
        askedScopes = std::move(scopes);
        // The answer comes after performRequest() has returned, as from a real sheet. The lambda
        // owns its copies of the answer and the completion and does not touch the provider when
        // the timer fires.
        QTimer::singleShot(5, [answer = m_answer, completion = std::move(completion)] {
            completion(answer);
            // A platform that answers twice must not change the outcome.
            completion(SignInError(SignInError::Code::failed, QStringLiteral("late second answer")));
        });
    }

    int requests = 0;
    std::vector<Scope> askedScopes;

private:
    Outcome m_answer;
    bool m_anchor;
};

// The outcome of one flow: the result, or the text and kind of what it threw.
struct FlowEnd
{
    // After runFlow exactly one of result, helperError and platformError is set, which tells a
    // test who ended the flow; errorText goes with the two errors.
    std::optional<SignInWithAppleResult> result;
    std::optional<Error::Case> helperError;
    std::optional<SignInError::Code> platformError;
    QString errorText;
};

// Takes a plain pointer, so the helper must outlive the task. An exception of another type is not
// caught here and leaves through the task.
QCoro::Task<FlowEnd> runFlow(SignInWithAppleHelper *helper)
{
    FlowEnd end;
    try {
        end.result = co_await helper->startSignInWithAppleFlow();
    } catch (const Error &e) {
        end.helperError = e.errorCase();
        end.errorText = e.localizedDescription();
    } catch (const SignInError &e) {
        end.platformError = e.code();
        end.errorText = e.description();
    }
    co_return end;
}

FlowEnd signIn(const std::shared_ptr<SignInProvider> &provider)
{
    SignInWithAppleHelper helper(provider);
    // Runs an event loop until the task is done. The scripted answer needs that loop for its
    // timer, and waiting here keeps the local helper alive for the whole flow.
    return QCoro::waitFor(runFlow(&helper));
}

// The complete credential from which the data rows below are derived. The token is raw bytes here
// and text in the result, so the helper has to decode it.
SignInCredential fullCredential()
{
    SignInCredential credential;
    credential.identityToken = QByteArrayLiteral("eyJ.identity.token");
    credential.email = QStringLiteral("anna@example.org");
    credential.fullName = SignInPersonName{QStringLiteral("Анна"), QStringLiteral("Петрова"), QStringLiteral("Аня")};
    return credential;
}

} // namespace

// The types of the data columns have to be known to QVariant.
Q_DECLARE_METATYPE(quenvia::SignInCredential)
Q_DECLARE_METATYPE(std::optional<quenvia::SignInWithAppleResult>)

class TstSignInWithAppleHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutAWindowNothingIsAsked()
    {
        auto provider = std::make_shared<ScriptedSignInProvider>(fullCredential(), false);
        const FlowEnd end = signIn(provider);
        QCOMPARE(end.helperError, Error::Case::noViewController);
        QCOMPARE(end.errorText, QStringLiteral("Could not find top view controller."));
        // The helper must look for a window before it asks: a request made first and refused later
        // would leave a count of 1.
        QCOMPARE(provider->requests, 0);
    }

    void asksForNameThenEmail()
    {
        auto provider = std::make_shared<ScriptedSignInProvider>(fullCredential());
        signIn(provider);
        QCOMPARE(provider->requests, 1);
        // Vectors compare element by element, so the order of the scopes is checked too.
        const std::vector<SignInProvider::Scope> expected{SignInProvider::Scope::fullName,
                                                          SignInProvider::Scope::email};
        QVERIFY(provider->askedScopes == expected);
    }

    void credentials_data()
    {
        QTest::addColumn<SignInCredential>("credential");
        QTest::addColumn<std::optional<SignInWithAppleResult>>("expected");

        // Each case below copies this credential and changes just what it is about, so a failure
        // points at that field.
        const SignInCredential full = fullCredential();
        QTest::newRow("everything shared")
            << full
            << std::optional(SignInWithAppleResult{QStringLiteral("eyJ.identity.token"),
                                                   QStringLiteral("anna@example.org"), QStringLiteral("Анна"),
                                                   QStringLiteral("Петрова"), QStringLiteral("Аня")});

        // A missing name does not fail the flow: the token and the e-mail still arrive, and the
        // three name parts stay empty.
        SignInCredential noName = full;
        noName.fullName.reset();
        QTest::newRow("no name")
            << noName
            << std::optional(SignInWithAppleResult{QStringLiteral("eyJ.identity.token"),
                                                   QStringLiteral("anna@example.org"), {}, {}, {}});

        // The name parts are independent: a given name alone is passed on, with the other two left
        // empty.
        SignInCredential partOfName = full;
        partOfName.email.reset();
        partOfName.fullName = SignInPersonName{QStringLiteral("Анна"), std::nullopt, std::nullopt};
        QTest::newRow("no e-mail, given name only")
            << partOfName
            << std::optional(SignInWithAppleResult{QStringLiteral("eyJ.identity.token"), {}, QStringLiteral("Анна"),
                                                   {}, {}});

        // The token is still present here, so it is the kind of the credential that must be
        // checked and refused.
        SignInCredential password = full;
        password.kind = SignInCredential::Kind::password;
        // An empty expected result means that the flow must end in badResponse.
        QTest::newRow("a saved password instead") << password << std::optional<SignInWithAppleResult>();

        SignInCredential noToken = full;
        noToken.identityToken.reset();
        QTest::newRow("no identity token") << noToken << std::optional<SignInWithAppleResult>();

        SignInCredential notUtf8 = full;
        // The bytes 0xff and 0xfe do not occur in valid UTF-8, so decoding must fail instead of
        // putting replacement characters into the token. The length is 2 such bytes plus the 6 of
        // " token".
        notUtf8.identityToken = QByteArray("\xff\xfe token", 8);
        QTest::newRow("token bytes not UTF-8") << notUtf8 << std::optional<SignInWithAppleResult>();
    }

    void credentials()
    {
        QFETCH(SignInCredential, credential);
        QFETCH(std::optional<SignInWithAppleResult>, expected);

        const FlowEnd end = signIn(std::make_shared<ScriptedSignInProvider>(credential));
        QCOMPARE(end.result, expected);
        // A refused credential leaves the result empty, and the cases share one error whatever the
        // reason.
        if (!expected) {
            QCOMPARE(end.helperError, Error::Case::badResponse);
            QCOMPARE(end.errorText, QStringLiteral("Apple Sign In had a bad response."));
        }
    }

    void platformErrorsPassUnchanged_data()
    {
        QTest::addColumn<SignInError::Code>("code");
        QTest::newRow("user closed the sheet") << SignInError::Code::canceled;
        QTest::newRow("platform failed") << SignInError::Code::failed;
    }

    void platformErrorsPassUnchanged()
    {
        QFETCH(SignInError::Code, code);
        // The script's answer is an error this time. Code and text must both reach the caller as
        // the platform gave them, not as one of the helper's own cases.
        const FlowEnd end =
            signIn(std::make_shared<ScriptedSignInProvider>(SignInError(code, QStringLiteral("sheet went away"))));
        QVERIFY(!end.result);
        QCOMPARE(end.platformError, code);
        QCOMPARE(end.errorText, QStringLiteral("sheet went away"));
    }

    void linuxReportsThePlatformAccountUnavailable()
    {
        // The app's check: a visible top-level window.
        const auto provider = std::make_shared<UnavailableSignInProvider>([] {
            // Evaluated when the flow runs, so the same provider can answer differently before and
            // after a window is shown.
            const auto windows = QGuiApplication::topLevelWindows();
            return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isVisible(); });
        });
        // No window yet: nothing to present from.
        QCOMPARE(signIn(provider).helperError, Error::Case::noViewController);
        // Without a check (the library's default) there is never a window.
        QCOMPARE(signIn(std::make_shared<UnavailableSignInProvider>()).helperError, Error::Case::noViewController);

        // Has to stay in scope and visible while the flow below runs.
        QWindow window;
        window.resize(64, 64);
        window.show();
        const FlowEnd end = signIn(provider);
        QVERIFY(!end.result);
        // With a window the flow gets past the first check, and the provider itself now answers
        // that the account is unavailable.
        QCOMPARE(end.platformError, SignInError::Code::unavailable);
    }

    // The provider the composition root gives is the one the sign-in screens use; without one, the platform's own.
    void theServicesProviderServesTheScreens()
    {
        auto provider = std::make_shared<ScriptedSignInProvider>(fullCredential());
        AppServices given;
        given.signIn = provider;
        // Follows the whole way from the given services through LoginCalls to a finished flow.
        const FlowEnd end = signIn(LoginCalls::from(AppServices::make(given)).signIn);
        QVERIFY(end.result);
        // The count is read from the object that was passed in, so it shows that this very
        // provider was used and not another one.
        QCOMPARE(provider->requests, 1);
        // The cast gives null for any other provider type, which would fail the check.
        QVERIFY(std::dynamic_pointer_cast<UnavailableSignInProvider>(AppServices::make().signIn));
    }

    void errorTexts()
    {
        // The flows above do not end in these two cases, so their texts are checked on errors
        // built directly.
        QCOMPARE(Error(Error::Case::invalidCredential).localizedDescription(),
                 QStringLiteral("Invalid sign in credential."));
        QCOMPARE(Error(Error::Case::unableToFindNonce).localizedDescription(),
                 QStringLiteral("Apple Sign In token expired."));
        // Errors are equal when their cases are, even if they are separate objects.
        QVERIFY(Error(Error::Case::badResponse) == Error(Error::Case::badResponse));
        QVERIFY(!(Error(Error::Case::badResponse) == Error(Error::Case::noViewController)));
    }
};

// Creates a GUI application, which QWindow and the list of top-level windows need.
QTEST_MAIN(TstSignInWithAppleHelper)
#include "tst_signinwithapplehelper.moc"
