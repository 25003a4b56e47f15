#pragma once
#include "models/AssetModel.h"
#include "models/ViewModelState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

namespace quenvia {

// What the film and the series page share: the load of one asset with its favourite flag,
// persons, sequels and similar titles; the favourite toggle; and the play button's decision.
// A load that a newer load overtook, or whose page went away, publishes nothing.
class AssetDetailViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool isFavorites READ isFavorites NOTIFY isFavoritesChanged)
    // A toggle is under way: the star ignores presses until it settles.
    Q_PROPERTY(bool favoriteBusy READ favoriteBusy NOTIFY favoriteBusyChanged)
    // Set by a detour to the login or the subscription screen: from then on every return to
    // the page reloads it.
    Q_PROPERTY(bool needsReload READ needsReload NOTIFY needsReloadChanged)

public:
    // What the play button does.
    enum class PlayAction {
        // Signed out: the login screen.
        auth,
        // No rights to the asset: the subscription screen.
        subscriptions,
        // The player for playAssetId() at playPosition().
        play,
        // Nothing to play (a series without episodes).
        none,
    };
    Q_ENUM(PlayAction)

    const ViewModelState<AssetModel> &state() const { return m_state; }
    // The loaded model; nullptr unless loaded.
    const AssetModel *model() const { return m_state.value(); }
    ViewModelStatus::Status status() const { return m_state.status(); }
    bool isFavorites() const { return m_isFavorites; }
    bool favoriteBusy() const { return m_favoriteBusy; }
    bool needsReload() const { return m_needsReload; }

    // The page became the visible top page: idle loads (refreshing the token first while a
    // subscription check is pending, that is `checkSubscriptionUntil` lies after now); a loaded
    // page reloads after a detour.
    Q_INVOKABLE void appear(const QDateTime &checkSubscriptionUntil);
    // The error view's retry: back to idle, so the next appearance loads again.
    Q_INVOKABLE void retry();

    // The star: adds when empty, removes when filled; ignored while a toggle runs or before
    // the asset is loaded. The star settles on what the reloaded favourites list says.
    Q_INVOKABLE void toggleFavorite();
    void addToFavorites(QUuid id);
    void removeFromFavorites(QUuid id);

    // The play button for a viewer signed in (`isAuth`) or not; a detour marks the page for
    // reloading.
    Q_INVOKABLE quenvia::AssetDetailViewModel::PlayAction playTapped(bool isAuth);
    // What `play` starts, from the loaded model.
    Q_INVOKABLE QUuid playAssetId() const;
    // Seconds, or -1 for none.
    Q_INVOKABLE qint64 playPosition() const;

    static bool needsTokenRefresh(const QDateTime &checkSubscriptionUntil,
                                  const QDateTime &now = QDateTime::currentDateTimeUtc());

Q_SIGNALS:
    void stateChanged();
    void isFavoritesChanged();
    void favoriteBusyChanged();
    void needsReloadChanged();

protected:
    enum class Kind { movie, serial };

    AssetDetailViewModel(Kind kind, QUuid id, QObject *parent);

    // Starts one load; see the class comment.
    void load(QUuid id, bool refreshToken);
    const QUuid m_id;

private:
    static QCoro::Task<void> runLoad(QPointer<AssetDetailViewModel> self, quint64 generation, Kind kind, QUuid id,
                                     bool refreshToken);
    static QCoro::Task<void> runToggle(QPointer<AssetDetailViewModel> self, QUuid id, bool add, bool before);
    void startToggle(QUuid id, bool add);
    void setState(ViewModelState<AssetModel> state);
    void setFavorites(bool favorites);
    void setFavoriteBusy(bool busy);

    const Kind m_kind;
    ViewModelState<AssetModel> m_state;
    bool m_isFavorites = false;
    bool m_favoriteBusy = false;
    bool m_needsReload = false;
    // Moves on with every load: only the latest may publish.
    quint64 m_generation = 0;
};

} // namespace quenvia
