#pragma once
#include "models/AssetModel.h"
#include "viewmodels/common/AssetRowModel.h"
#include "viewmodels/common/PersonRowModel.h"
#include "viewmodels/common/ViewModelState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

namespace quenvia {

// What the film and the series page share: the load of one asset with its favourite flag,
// persons, sequels and similar titles; the favourite toggle; and the play button's decision.
// A load that a newer load overtook, or whose page went away, publishes nothing. A page loaded for
// another identity than the current one (TokenStore) loads again when it next appears.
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
    // The asset's id as text; the screen sets it once from its route.
    Q_PROPERTY(QString assetId READ assetIdText WRITE setAssetId NOTIFY assetIdChanged)

    // The loaded model, for the page's blocks; empty texts, NaN ratings and -1 numbers while
    // nothing is loaded or the value is missing.
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY stateChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY stateChanged)
    Q_PROPERTY(QString countries READ countries NOTIFY stateChanged)
    Q_PROPERTY(QString genres READ genres NOTIFY stateChanged)
    Q_PROPERTY(int releaseYear READ releaseYear NOTIFY stateChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY stateChanged)
    Q_PROPERTY(double kinopoiskRating READ kinopoiskRating NOTIFY stateChanged)
    Q_PROPERTY(double imdbRating READ imdbRating NOTIFY stateChanged)
    // Minutes; a film only.
    Q_PROPERTY(int duration READ duration NOTIFY stateChanged)
    Q_PROPERTY(QString backgroundUrl READ backgroundUrl NOTIFY stateChanged)
    // The number of seasons; -1 without a season list (a film).
    Q_PROPERTY(int seasonCount READ seasonCount NOTIFY stateChanged)
    // The play button's text: the chosen episode's label, else "Смотреть".
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY stateChanged)
    Q_PROPERTY(quenvia::PersonRowModel *persons READ persons CONSTANT)
    Q_PROPERTY(quenvia::AssetRowModel *sequels READ sequels CONSTANT)
    Q_PROPERTY(quenvia::AssetRowModel *similar READ similar CONSTANT)

public:
    // What the play button does.
    enum class PlayAction {
        // Signed out: the login screen.
        Auth,
        // No rights to the asset: the subscription screen.
        Subscriptions,
        // The player for playAssetId() at playPosition().
        Play,
        // Nothing to play (a series without episodes).
        None,
    };
    Q_ENUM(PlayAction)

    const ViewModelState<AssetModel> &state() const { return m_state; }
    // The loaded model; nullptr unless loaded.
    const AssetModel *model() const { return m_state.value(); }
    ViewModelStatus::Status status() const { return m_state.status(); }
    bool isFavorites() const { return m_isFavorites; }
    bool favoriteBusy() const { return m_favoriteBusy; }
    bool needsReload() const { return m_needsReload; }
    QUuid assetId() const { return m_id; }
    QString assetIdText() const { return m_id.toString(QUuid::WithoutBraces); }
    void setAssetId(const QString &id);

    QString title() const;
    bool hasDescription() const;
    QString descriptionText() const;
    QString countries() const;
    QString genres() const;
    int releaseYear() const;
    QString ageText() const;
    double kinopoiskRating() const;
    double imdbRating() const;
    int duration() const;
    QString backgroundUrl() const;
    int seasonCount() const;
    QString playTitle() const;
    PersonRowModel *persons() const { return m_persons; }
    AssetRowModel *sequels() const { return m_sequels; }
    AssetRowModel *similar() const { return m_similar; }

    // The page became the visible top page: idle loads (refreshing the token first while a
    // subscription check is pending, that is `checkSubscriptionUntil` lies after now); a loaded
    // page reloads after a detour or when it was loaded for someone else.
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
    QUuid playAssetId() const;
    Q_INVOKABLE QString playAssetIdText() const { return playAssetId().toString(QUuid::WithoutBraces); }
    // Seconds, or -1 for none.
    Q_INVOKABLE qint64 playPosition() const;

    static bool needsTokenRefresh(const QDateTime &checkSubscriptionUntil,
                                  const QDateTime &now = QDateTime::currentDateTimeUtc());

Q_SIGNALS:
    void stateChanged();
    void isFavoritesChanged();
    void favoriteBusyChanged();
    void needsReloadChanged();
    void assetIdChanged();
    // Who is watching changed: a page on show should appear() again.
    void identityChanged();

protected:
    enum class Kind { movie, serial };

    AssetDetailViewModel(Kind kind, QUuid id, QObject *parent);

    // Starts one load; see the class comment.
    void load(QUuid id, bool refreshToken);
    QUuid m_id;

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
    PersonRowModel *m_persons;
    AssetRowModel *m_sequels;
    AssetRowModel *m_similar;
    // Moves on with every load: only the latest may publish.
    quint64 m_generation = 0;
    // The token store's identity generation of the latest load.
    quint64 m_identityGeneration = 0;
};

} // namespace quenvia
