#pragma once
#include "platform/signin/SignInProvider.h"

namespace quenvia {

// The sign-in of a platform that has no platform account (Linux): every
// request ends with SignInError::Code::unavailable.
class UnavailableSignInProvider final : public SignInProvider
{
public:
    bool isAvailable() const override { return false; }
    // Whether the application shows a window; the app passes its own check
    // (this library knows no windows). Without one there is never a window.
    using WindowCheck = std::function<bool()>;

    explicit UnavailableSignInProvider(WindowCheck hasWindow = {});

    bool hasPresentationAnchor() const override;
    void performRequest(std::vector<Scope> scopes, Completion completion) override;

private:
    WindowCheck m_hasWindow;
};

} // namespace quenvia
