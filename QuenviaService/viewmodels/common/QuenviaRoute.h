#pragma once
#include "models/AssetModel.h"
#include "models/ImageModel.h"
#include "models/SeasonModel.h"
#include "viewmodels/common/PinCodeViewState.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>
#include <variant>

namespace quenvia {

namespace RouteKind {
Q_NAMESPACE

// The cases of a route; QML reads them as RouteKind.Movie, ….
enum class Kind {
    Auth,
    AuthByPhone,
    AuthCode,
    Profiles,
    ProfileEdit,
    ProfilePinCodeView,
    Settings,
    Subscriptions,
    Movie,
    Serial,
    SeasonsView,
    TvPlayer,
    VodPlayer,
    AssetCollection,
    Person,
};
Q_ENUM_NS(Kind)

} // namespace RouteKind

// One pushable screen with the values it is built from. Routes are plain
// immutable values: compared and hashed by case and every payload field.
class QuenviaRoute
{
    Q_GADGET
    // A RouteKind value, as an int: Qt 6.4's compiled bindings fail on an enum
    // property of a value type ("TypeError: Type error").
    Q_PROPERTY(int kind READ kindValue CONSTANT)
    Q_PROPERTY(QString caseName READ caseName CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString screenName READ screenName CONSTANT)
    Q_PROPERTY(QVariantMap payload READ payload CONSTANT)
    // Typed payload fields for the screens (QML tooling cannot type a map's
    // members); empty for a case without the field. Ids without braces.
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QString assetId READ assetIdText CONSTANT)
    Q_PROPERTY(QString channelId READ channelIdText CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString serialTitle READ serialTitle CONSTANT)
    Q_PROPERTY(QString uri READ uri CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QDateTime lastCallDate READ lastCallDate CONSTANT)
    Q_PROPERTY(QString checkProfileId READ checkProfileIdText CONSTANT)
    Q_PROPERTY(QString nextProfileId READ nextProfileIdText CONSTANT)
    // A PinCodeView value; -1 for another case.
    Q_PROPERTY(int viewState READ viewStateValue CONSTANT)
    Q_PROPERTY(QString descriptionText READ descriptionText CONSTANT)

public:
    // Declaration order of the cases; also the order of the payload variant.
    using Kind = RouteKind::Kind;

    struct Auth { bool operator==(const Auth &) const = default; };
    struct AuthByPhone { bool operator==(const AuthByPhone &) const = default; };
    struct AuthCode
    {
        QString phone;
        QDateTime lastCallDate;
        bool operator==(const AuthCode &) const = default;
    };
    struct Profiles { bool operator==(const Profiles &) const = default; };
    struct ProfileEdit { bool operator==(const ProfileEdit &) const = default; };
    struct ProfilePinCode
    {
        QUuid checkProfileId;
        QUuid nextProfileId;
        QDateTime lastCallDate;
        PinCodeViewState viewState = PinCodeViewState::Check;
        QString descriptionText;
        bool operator==(const ProfilePinCode &) const = default;
    };
    struct Settings { bool operator==(const Settings &) const = default; };
    struct Subscriptions { bool operator==(const Subscriptions &) const = default; };
    struct Movie
    {
        QUuid id;
        bool operator==(const Movie &) const = default;
    };
    struct Serial
    {
        QUuid id;
        bool operator==(const Serial &) const = default;
    };
    struct SeasonsView
    {
        QUuid serialId;
        QString serialTitle;
        std::optional<ImageModel> poster;
        // Compared by the seasons' ids.
        std::vector<SeasonModel> seasons;
        bool operator==(const SeasonsView &) const = default;
    };
    struct TvPlayer
    {
        QUuid channelId;
        bool operator==(const TvPlayer &) const = default;
    };
    struct VodPlayer
    {
        QUuid assetId;
        std::optional<qint64> position;
        bool operator==(const VodPlayer &) const = default;
    };
    struct AssetCollection
    {
        QString uri;
        QString title;
        bool operator==(const AssetCollection &) const = default;
    };
    struct Person
    {
        QUuid id;
        QString title;
        bool operator==(const Person &) const = default;
    };

    // The default value only serves the meta-type system (QVariant, QML); code
    // always builds routes through the named constructors.
    QuenviaRoute() = default;

    static QuenviaRoute auth() { return QuenviaRoute(Auth{}); }
    static QuenviaRoute authByPhone() { return QuenviaRoute(AuthByPhone{}); }
    static QuenviaRoute authCode(const QString &phone, const QDateTime &lastCallDate)
    {
        return QuenviaRoute(AuthCode{phone, lastCallDate});
    }
    static QuenviaRoute profiles() { return QuenviaRoute(Profiles{}); }
    static QuenviaRoute profileEdit() { return QuenviaRoute(ProfileEdit{}); }
    static QuenviaRoute profilePinCodeView(const QUuid &checkProfileId, const QUuid &nextProfileId,
                                           const QDateTime &lastCallDate, PinCodeViewState viewState,
                                           const QString &descriptionText)
    {
        return QuenviaRoute(ProfilePinCode{checkProfileId, nextProfileId, lastCallDate, viewState, descriptionText});
    }
    static QuenviaRoute settings() { return QuenviaRoute(Settings{}); }
    static QuenviaRoute subscriptions() { return QuenviaRoute(Subscriptions{}); }
    static QuenviaRoute movie(const QUuid &id) { return QuenviaRoute(Movie{id}); }
    static QuenviaRoute serial(const QUuid &id) { return QuenviaRoute(Serial{id}); }
    static QuenviaRoute seasonsView(const QUuid &serialId, const QString &serialTitle,
                                    const std::optional<ImageModel> &poster, const std::vector<SeasonModel> &seasons)
    {
        return QuenviaRoute(SeasonsView{serialId, serialTitle, poster, seasons});
    }
    static QuenviaRoute tvPlayer(const QUuid &channelId) { return QuenviaRoute(TvPlayer{channelId}); }
    static QuenviaRoute vodPlayer(const QUuid &assetId, std::optional<qint64> position)
    {
        return QuenviaRoute(VodPlayer{assetId, position});
    }
    static QuenviaRoute assetCollection(const QString &uri, const QString &title)
    {
        return QuenviaRoute(AssetCollection{uri, title});
    }
    static QuenviaRoute person(const QUuid &id, const QString &title) { return QuenviaRoute(Person{id, title}); }
    // What selecting an asset's card opens: its page (`serial` for a series, `movie` for every other
    // type), or the player at its resume position (none without a bookmark, or with a negative one).
    static QuenviaRoute assetPage(const AssetModel &asset);
    static QuenviaRoute assetPlayer(const AssetModel &asset);

    Kind kind() const;
    int kindValue() const { return static_cast<int>(kind()); }
    // The case name with a lower-case first letter, for example "vodPlayer".
    QString caseName() const;
    static QString caseName(Kind kind);
    // The type name of the screen the content root shows for the route.
    QString screenName() const;
    static QString screenName(Kind kind);
    // The case name, then the payload as "(label: value, …)" when there is one.
    QString text() const;
    // The payload fields by label, for the destination screens; an absent
    // optional is left out.
    QVariantMap payload() const;

    // The Movie, Serial or Person id.
    QString idText() const;
    // The VodPlayer asset.
    QString assetIdText() const;
    // The TvPlayer channel.
    QString channelIdText() const;
    // The AssetCollection or Person title.
    QString title() const;
    // The SeasonsView serial's title.
    QString serialTitle() const;
    // The AssetCollection uri.
    QString uri() const;
    // The AuthCode phone.
    QString phone() const;
    // The AuthCode or ProfilePinCode last call date.
    QDateTime lastCallDate() const;
    // The ProfilePinCode fields.
    QString checkProfileIdText() const;
    QString nextProfileIdText() const;
    int viewStateValue() const;
    QString descriptionText() const;

    // Typed access to one case's payload; nothing for another case.
    template <typename T>
    const T *as() const
    {
        return std::get_if<T>(&m_value);
    }

    bool operator==(const QuenviaRoute &) const = default;

private:
    using Value = std::variant<Auth, AuthByPhone, AuthCode, Profiles, ProfileEdit, ProfilePinCode, Settings,
                               Subscriptions, Movie, Serial, SeasonsView, TvPlayer, VodPlayer, AssetCollection,
                               Person>;

    template <typename T>
    explicit QuenviaRoute(T value)
        : m_value(std::move(value))
    {
    }

    Value m_value;
};

size_t qHash(const QuenviaRoute &route, size_t seed = 0);

} // namespace quenvia
