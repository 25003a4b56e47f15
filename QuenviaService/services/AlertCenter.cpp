/*
 * Sends alerts out through one signal: the title and message form packs its texts into a map and
 * hands it to the other.
 */
#include "services/AlertCenter.h"

namespace quenvia {

AlertCenter &AlertCenter::instance()
{
    // C++ makes a local static once even when threads race to the first call.
    static AlertCenter center;
    return center;
}

void AlertCenter::post(const QVariantMap &userInfo)
{
    Q_EMIT customInfoPosted(userInfo);
}

void AlertCenter::post(const QString &title, const QString &message)
{
    post(QVariantMap{{NotificationConst::titleKey, title}, {NotificationConst::messageKey, message}});
}

} // namespace quenvia
