#pragma once
// Locks the Secret Service's default collection the way a screen lock would. Unlocking it again
// would need the password prompt, so a test area that calls it ends with it locked. Include with
// QT_NO_KEYWORDS (glib's headers use "signals" as a name) in a test that links libsecret.
#include <QtGlobal>

#include <libsecret/secret.h>

namespace quenvia::test {

inline bool lockDefaultCollection()
{
    GError *error = nullptr;
    SecretService *secretService = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!secretService) {
        qWarning("no Secret Service: %s", error->message);
        g_error_free(error);
        return false;
    }
    SecretCollection *collection = secret_collection_for_alias_sync(secretService, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error);
    bool locked = false;
    if (collection) {
        GList objects{collection, nullptr, nullptr};
        locked = secret_service_lock_sync(secretService, &objects, nullptr, nullptr, &error) != -1;
        g_object_unref(collection);
    }
    if (error) {
        qWarning("locking failed: %s", error->message);
        g_error_free(error);
    }
    g_object_unref(secretService);
    return locked;
}

} // namespace quenvia::test
