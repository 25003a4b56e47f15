#pragma once
#include "platform/signin/SignInProvider.h"

namespace quenvia {

// The sign-in of a platform that has no platform account (Linux): every
// request ends with SignInError::Code::unavailable.
class UnavailableSignInProvider final : public SignInProvider
{
public:
    bool isAvailable() const override { return false; }
    // True while the application shows a window.
    bool hasPresentationAnchor() const override;
    void performRequest(std::vector<Scope> scopes, Completion completion) override;
};

} // namespace quenvia
