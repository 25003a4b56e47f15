#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "constants/NotificationConst.h"

namespace quenvia {

// The app-wide alert (NotificationConst names its keys): any feature posts a title and a message, the content root
// shows them. Posting is allowed from any thread; observers living on the main
// thread receive the notice through a queued connection.
class AlertCenter : public QObject
{
    Q_OBJECT
public:
    // The process-wide instance, made on first use.
    static AlertCenter &instance();

    // Posts the notice with the given user info. The observer ignores a user info
    // whose values are not all texts.
    void post(const QVariantMap &userInfo);
    void post(const QString &title, const QString &message);

Q_SIGNALS:
    void customInfoPosted(const QVariantMap &userInfo);

private:
    AlertCenter() = default;
};

} // namespace quenvia
