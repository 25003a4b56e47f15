#include "services/AuthChanges.h"

#include <QCoreApplication>

namespace quenvia {

AuthChanges &AuthChanges::instance()
{
    static AuthChanges *changes = [] {
        auto *object = new AuthChanges;
        if (QCoreApplication::instance())
            object->moveToThread(QCoreApplication::instance()->thread());
        return object;
    }();
    return *changes;
}

void AuthChanges::announce()
{
    // Queued: the pair's lock is never held while listeners run, and they run on the main thread.
    QMetaObject::invokeMethod(&instance(), &AuthChanges::pairChanged, Qt::QueuedConnection);
}

} // namespace quenvia
