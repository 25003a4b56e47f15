#pragma once
#include "viewmodels/common/QuenviaRoute.h"

#include <QList>
#include <QObject>

namespace quenvia {

// The content root's navigation path: the routes pushed above the tabs, bottom
// first; the last one is on show. The path is the only record of what is
// pushed, so the pops' player runs are read from the routes themselves.
class NavigationCoordinator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY pathChanged)
    Q_PROPERTY(quenvia::QuenviaRoute top READ top NOTIFY pathChanged)

public:
    explicit NavigationCoordinator(QObject *parent = nullptr);

    const QList<QuenviaRoute> &path() const { return m_path; }
    int depth() const { return static_cast<int>(m_path.size()); }
    QuenviaRoute top() const { return m_path.isEmpty() ? QuenviaRoute() : m_path.last(); }
    Q_INVOKABLE quenvia::QuenviaRoute routeAt(int index) const;

    // Opens the route's screen.
    Q_INVOKABLE void push(const quenvia::QuenviaRoute &route);
    // Closes the top screen with the on-demand player screens directly beneath
    // it; nothing when no screen is pushed.
    Q_INVOKABLE void pop();
    // Closes the top n screens with the player screens directly beneath them;
    // nothing when fewer than n are pushed.
    Q_INVOKABLE void popCount(int count);
    // Closes every pushed screen.
    Q_INVOKABLE void popToRoot();
    // The remote's back action and a screen's own dismiss: the top screen alone.
    Q_INVOKABLE void back();

    // The number of consecutive on-demand player routes just below the top n.
    int playerRunBelow(int count) const;

Q_SIGNALS:
    void pathChanged();

private:
    void removeLast(int count);

    QList<QuenviaRoute> m_path;
};

// Route values for QML, one factory per case.
class Routes : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE static quenvia::QuenviaRoute auth() { return QuenviaRoute::auth(); }
    Q_INVOKABLE static quenvia::QuenviaRoute authByPhone() { return QuenviaRoute::authByPhone(); }
    Q_INVOKABLE static quenvia::QuenviaRoute authCode(const QString &phone, const QDateTime &lastCallDate)
    {
        return QuenviaRoute::authCode(phone, lastCallDate);
    }
    Q_INVOKABLE static quenvia::QuenviaRoute profiles() { return QuenviaRoute::profiles(); }
    Q_INVOKABLE static quenvia::QuenviaRoute profileEdit() { return QuenviaRoute::profileEdit(); }
    Q_INVOKABLE static quenvia::QuenviaRoute profilePinCodeView(const QUuid &checkProfileId,
                                                               const QUuid &nextProfileId,
                                                               const QDateTime &lastCallDate, int viewState,
                                                               const QString &descriptionText);
    Q_INVOKABLE static quenvia::QuenviaRoute settings() { return QuenviaRoute::settings(); }
    Q_INVOKABLE static quenvia::QuenviaRoute subscriptions() { return QuenviaRoute::subscriptions(); }
    Q_INVOKABLE static quenvia::QuenviaRoute movie(const QUuid &id) { return QuenviaRoute::movie(id); }
    Q_INVOKABLE static quenvia::QuenviaRoute serial(const QUuid &id) { return QuenviaRoute::serial(id); }
    Q_INVOKABLE static quenvia::QuenviaRoute tvPlayer(const QUuid &channelId)
    {
        return QuenviaRoute::tvPlayer(channelId);
    }
    // A position that is not a finite number, or undefined, gives a route without one.
    Q_INVOKABLE static quenvia::QuenviaRoute vodPlayer(const QUuid &assetId, const QVariant &position = {});
    Q_INVOKABLE static quenvia::QuenviaRoute assetCollection(const QString &uri, const QString &title)
    {
        return QuenviaRoute::assetCollection(uri, title);
    }
    Q_INVOKABLE static quenvia::QuenviaRoute person(const QUuid &id, const QString &title)
    {
        return QuenviaRoute::person(id, title);
    }
};

} // namespace quenvia
