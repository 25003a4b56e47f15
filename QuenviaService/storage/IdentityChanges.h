#pragma once
#include "storage/Identity.h"

#include <QObject>

namespace quenvia {

// The token store's announcements, on the main thread: a change of who is
// watching (never a mere renewal of the same identity's pair), and that the
// keychain cannot keep the session on this device for this run.
class IdentityChanges : public QObject
{
    Q_OBJECT
public:
    static IdentityChanges &instance();

    // Queued to the main thread's next turn, from any thread: the token
    // store's lock is never held while listeners run.
    static void announce(const IdentityChange &change);
    static void announceSessionNotKept();
    // Whether a listener made (or last brought up to date) at identity generation `since` acts on
    // the change: it happened after that, and it is the latest (a later one is on its way too).
    static bool concerns(const IdentityChange &change, quint64 since);

Q_SIGNALS:
    void identityChanged(const quenvia::IdentityChange &change);
    void sessionNotKept();

private:
    IdentityChanges() = default;
};

} // namespace quenvia
