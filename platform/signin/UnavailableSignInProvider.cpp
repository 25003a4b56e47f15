#include "platform/signin/UnavailableSignInProvider.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace quenvia {

bool UnavailableSignInProvider::hasPresentationAnchor() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *window) { return window->isVisible(); });
}

void UnavailableSignInProvider::performRequest(std::vector<Scope>, Completion completion)
{
    // Answer from the event loop, as a real sheet would.
    QTimer::singleShot(0, QCoreApplication::instance(), [completion = std::move(completion)] {
        completion(SignInError(SignInError::Code::unavailable,
                               QStringLiteral("The platform account is not available on this device.")));
    });
}

namespace {

std::shared_ptr<SignInProvider> &installedProvider()
{
    static std::shared_ptr<SignInProvider> provider;
    return provider;
}

} // namespace

std::shared_ptr<SignInProvider> defaultSignInProvider()
{
    auto &provider = installedProvider();
    if (!provider)
        provider = std::make_shared<UnavailableSignInProvider>();
    return provider;
}

void setDefaultSignInProvider(std::shared_ptr<SignInProvider> provider)
{
    installedProvider() = std::move(provider);
}

} // namespace quenvia
