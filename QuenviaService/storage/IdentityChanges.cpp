/*
 * Delivers identity and session announcements as queued signals from a single object living on the
 * application's thread.
 */
#include "storage/IdentityChanges.h"

#include "storage/TokenStore.h"

#include <QCoreApplication>

namespace quenvia {

IdentityChanges &IdentityChanges::instance()
{
    // The first caller may be on a worker thread, so the object is moved to where its queued calls
    // must run.
    static IdentityChanges *changes = [] {
        auto *object = new IdentityChanges;
        if (QCoreApplication::instance())
            object->moveToThread(QCoreApplication::instance()->thread());
        return object;
    }();
    return *changes;
}

void IdentityChanges::announce(const IdentityChange &change)
{
    QMetaObject::invokeMethod(
        &instance(), [change] { Q_EMIT instance().identityChanged(change); }, Qt::QueuedConnection);
}

bool IdentityChanges::concerns(const IdentityChange &change, quint64 since)
{
    // With since 3, change 4 counts while the store is at 4, but not once it has reached 5.
    return change.generation > since && change.generation == TokenStore::identityGeneration();
}

void IdentityChanges::announceSessionNotKept()
{
    QMetaObject::invokeMethod(
        &instance(), [] { Q_EMIT instance().sessionNotKept(); }, Qt::QueuedConnection);
}

} // namespace quenvia
