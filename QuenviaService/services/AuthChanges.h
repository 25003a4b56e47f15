#pragma once
#include <QObject>

namespace quenvia {

// Announces on the main thread that the stored token pair changed: a sign-in, a sign-out, a refresh
// or the new pair of a profile switch. Listeners read AuthService for what the pair now says.
class AuthChanges : public QObject
{
    Q_OBJECT
public:
    static AuthChanges &instance();

    // Emits pairChanged on the main thread's next turn, from any thread.
    static void announce();

Q_SIGNALS:
    void pairChanged();

private:
    AuthChanges() = default;
};

} // namespace quenvia
