/*
 * Answers every request with the unavailable error on a later event loop turn.
 */
#include "platform/signin/UnavailableSignInProvider.h"

#include <QCoreApplication>
#include <QTimer>

namespace quenvia {

UnavailableSignInProvider::UnavailableSignInProvider(WindowCheck hasWindow)
    : m_hasWindow(std::move(hasWindow))
{
}

bool UnavailableSignInProvider::hasPresentationAnchor() const
{
    // The check is tested first because calling an empty std::function throws.
    return m_hasWindow && m_hasWindow();
}

// The timer's context is the application object, not the provider, so the answer still arrives if
// the provider is destroyed first.
void UnavailableSignInProvider::performRequest(std::vector<Scope>, Completion completion)
{
    // Answer from the event loop, as a real sheet would.
    QTimer::singleShot(0, QCoreApplication::instance(), [completion = std::move(completion)] {
        completion(SignInError(SignInError::Code::unavailable,
                               QStringLiteral("The platform account is not available on this device.")));
    });
}

} // namespace quenvia
