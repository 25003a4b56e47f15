#pragma once
#include "platform/signin/SignInCredential.h"
#include "platform/signin/SignInError.h"

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace quenvia {

// The platform's account sign-in: shows its sheet over the app and answers
// once with a credential or an error. Main thread only.
class SignInProvider
{
public:
    // What the sheet asks the user to share besides the identity token.
    enum class Scope { fullName, email };

    using Outcome = std::variant<SignInCredential, SignInError>;
    using Completion = std::function<void(Outcome)>;

    virtual ~SignInProvider() = default;

    // Whether this platform offers an account sign-in at all (the screens
    // show no button for it otherwise).
    virtual bool isAvailable() const { return true; }

    // Whether a window is there to present the sheet from.
    virtual bool hasPresentationAnchor() const = 0;

    // Starts one sign-in asking for the scopes in the given order. The
    // completion is called exactly once, on the main thread, and never from
    // inside this call.
    virtual void performRequest(std::vector<Scope> scopes, Completion completion) = 0;
};

} // namespace quenvia
