/*
 * Describes a route, a variant holding one screen's values, in the forms its users need. kind()
 * takes the case from the variant's index, and the case and screen names follow from it. fields()
 * is the shared list behind both text() and payload(), while the typed getters look into the
 * variant themselves and return an empty value for other cases. qHash walks the same payloads
 * separately, so a new payload field has to be added there as well as in fields(). Nothing here
 * changes a route, so the calls can come in any order.
 */
#include "viewmodels/common/QuenviaRoute.h"

#include <QMetaEnum>
#include <QStringList>

namespace quenvia {

namespace {

// Converting to UTC gives one instant the same text whatever its time zone: 12:00 at UTC+3 prints
// as 09:00:00.000Z. An invalid date gives an empty string.
QString dateText(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// One conversion for the payload, the text, the hash and viewStateValue(), so they agree on the
// number.
int pinState(PinCodeViewState state)
{
    return static_cast<int>(state);
}

// One payload entry in two forms: `value` goes to payload() and `text` to text(). An invalid
// `value` marks an absent optional.
struct Field
{
    const char *label;
    QVariant value;
    QString text;
};

// The variant holds one alternative, so at most one branch matches. The order of entries in a
// branch is the order text() prints them in; a case without a payload falls through to the empty
// list.
QList<Field> fields(const QuenviaRoute &route)
{
    using R = QuenviaRoute;
    if (const auto *v = route.as<R::AuthCode>())
        return {{"phone", v->phone, v->phone}, {"lastCallDate", v->lastCallDate, dateText(v->lastCallDate)}};
    if (const auto *v = route.as<R::ProfilePinCode>())
        return {{"checkProfileId", v->checkProfileId, uuidText(v->checkProfileId)},
                {"nextProfileId", v->nextProfileId, uuidText(v->nextProfileId)},
                {"lastCallDate", v->lastCallDate, dateText(v->lastCallDate)},
                {"viewState", pinState(v->viewState), QString::number(pinState(v->viewState))},
                {"descriptionText", v->descriptionText, v->descriptionText}};
    if (const auto *v = route.as<R::Movie>())
        return {{"id", v->id, uuidText(v->id)}};
    if (const auto *v = route.as<R::Serial>())
        return {{"id", v->id, uuidText(v->id)}};
    if (const auto *v = route.as<R::SeasonsView>()) {
        QStringList ids;
        for (const SeasonModel &season : v->seasons)
            ids.append(uuidText(season.id));
        // The text is shorter than the value: the poster shows its url without the query, and each
        // season only its id. Without a poster the text says "none" and the invalid QVariant keeps
        // the field out of payload().
        return {{"serialId", v->serialId, uuidText(v->serialId)},
                {"serialTitle", v->serialTitle, v->serialTitle},
                v->poster ? Field{"poster", QVariant::fromValue(*v->poster), v->poster->url.toString(QUrl::RemoveQuery)}
                          : Field{"poster", QVariant(), QStringLiteral("none")},
                {"seasons", QVariant::fromValue(v->seasons), QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']')}};
    }
    if (const auto *v = route.as<R::TvPlayer>())
        return {{"channelId", v->channelId, uuidText(v->channelId)}};
    if (const auto *v = route.as<R::VodPlayer>()) {
        QList<Field> list{{"assetId", v->assetId, uuidText(v->assetId)}};
        // Tests presence, not the number, so position 0 is kept as a field and only a missing one
        // becomes "none".
        list.append(v->position ? Field{"position", *v->position, QString::number(*v->position)}
                                : Field{"position", QVariant(), QStringLiteral("none")});
        return list;
    }
    if (const auto *v = route.as<R::AssetCollection>())
        return {{"uri", v->uri, v->uri}, {"title", v->title, v->title}};
    if (const auto *v = route.as<R::Person>())
        return {{"id", v->id, uuidText(v->id)}, {"title", v->title, v->title}};
    return {};
}

} // namespace

QuenviaRoute QuenviaRoute::assetPage(const AssetModel &asset)
{
    return asset.assetType == AssetType::serial ? serial(asset.id) : movie(asset.id);
}

QuenviaRoute QuenviaRoute::assetPlayer(const AssetModel &asset)
{
    const std::optional<qint64> position = asset.bookmarkPosition;
    // A bookmark of 0 is passed on as a position; -1 becomes no position.
    return vodPlayer(asset.id, position && *position >= 0 ? position : std::nullopt);
}

QuenviaRoute::Kind QuenviaRoute::kind() const
{
    // Holds only while Kind and the alternatives of Value are listed in the same order: index 8 is
    // Movie in both. A case added to just one of them, or at different places, would give later
    // routes the wrong kind, name and screen.
    return static_cast<Kind>(m_value.index());
}

QString QuenviaRoute::caseName(Kind kind)
{
    QString name = QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(static_cast<int>(kind)));
    // valueToKey returns null for a number outside the enum, which makes an empty name, and
    // name[0] needs at least one character.
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

QString QuenviaRoute::caseName() const
{
    return caseName(kind());
}

QString QuenviaRoute::screenName(Kind kind)
{
    // Spelled out because the names can't be derived from the case: AuthCode shows
    // AuthPhoneCodeView. Without a default label, a compiler that checks enum switches can point
    // out a case left out here.
    switch (kind) {
    case Kind::Auth: return QStringLiteral("AuthView");
    case Kind::AuthByPhone: return QStringLiteral("AuthByPhoneView");
    case Kind::AuthCode: return QStringLiteral("AuthPhoneCodeView");
    case Kind::Profiles: return QStringLiteral("ProfilesView");
    case Kind::ProfileEdit: return QStringLiteral("ProfileEditView");
    case Kind::ProfilePinCodeView: return QStringLiteral("ProfilePinCodeView");
    case Kind::Settings: return QStringLiteral("SettingsView");
    case Kind::Subscriptions: return QStringLiteral("SubscriptionView");
    case Kind::Movie: return QStringLiteral("MovieDetailView");
    case Kind::Serial: return QStringLiteral("SerialDetailView");
    case Kind::SeasonsView: return QStringLiteral("SeasonsView");
    case Kind::TvPlayer: return QStringLiteral("TVPlayerView");
    case Kind::VodPlayer: return QStringLiteral("VODPlayerView");
    case Kind::AssetCollection: return QStringLiteral("AssetCollectionView");
    case Kind::Person: return QStringLiteral("PersonView");
    }
    // Reached only with a value outside the enum.
    return {};
}

QString QuenviaRoute::screenName() const
{
    return screenName(kind());
}

QString QuenviaRoute::text() const
{
    const QList<Field> list = fields(*this);
    if (list.isEmpty())
        return caseName();
    QStringList parts;
    for (const Field &field : list)
        parts.append(QString::fromLatin1(field.label) + QStringLiteral(": ") + field.text);
    // A player route at position 90 reads "vodPlayer(assetId: <id>, position: 90)"; a settings
    // route has no fields and has already returned as plain "settings".
    return caseName() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QVariantMap QuenviaRoute::payload() const
{
    QVariantMap map;
    for (const Field &field : fields(*this)) {
        // Drops only absent optionals. A null id or an invalid date still makes a valid QVariant,
        // so its key stays in the map.
        if (field.value.isValid())
            map.insert(QString::fromLatin1(field.label), field.value);
    }
    return map;
}

QString QuenviaRoute::idText() const
{
    if (const auto *v = as<Movie>())
        return uuidText(v->id);
    if (const auto *v = as<Serial>())
        return uuidText(v->id);
    if (const auto *v = as<Person>())
        return uuidText(v->id);
    return {};
}

QString QuenviaRoute::assetIdText() const
{
    const auto *v = as<VodPlayer>();
    return v ? uuidText(v->assetId) : QString();
}

QString QuenviaRoute::channelIdText() const
{
    const auto *v = as<TvPlayer>();
    return v ? uuidText(v->channelId) : QString();
}

QString QuenviaRoute::title() const
{
    if (const auto *v = as<AssetCollection>())
        return v->title;
    if (const auto *v = as<Person>())
        return v->title;
    return {};
}

QString QuenviaRoute::serialTitle() const
{
    const auto *v = as<SeasonsView>();
    return v ? v->serialTitle : QString();
}

QString QuenviaRoute::uri() const
{
    const auto *v = as<AssetCollection>();
    return v ? v->uri : QString();
}

QString QuenviaRoute::phone() const
{
    const auto *v = as<AuthCode>();
    return v ? v->phone : QString();
}

QDateTime QuenviaRoute::lastCallDate() const
{
    if (const auto *v = as<AuthCode>())
        return v->lastCallDate;
    if (const auto *v = as<ProfilePinCode>())
        return v->lastCallDate;
    return {};
}

QString QuenviaRoute::checkProfileIdText() const
{
    const auto *v = as<ProfilePinCode>();
    return v ? uuidText(v->checkProfileId) : QString();
}

QString QuenviaRoute::nextProfileIdText() const
{
    const auto *v = as<ProfilePinCode>();
    return v ? uuidText(v->nextProfileId) : QString();
}

int QuenviaRoute::viewStateValue() const
{
    const auto *v = as<ProfilePinCode>();
    // -1 lies outside the State values 0 to 2; returning 0 for other cases would read as Check.
    return v ? pinState(v->viewState) : -1;
}

QString QuenviaRoute::descriptionText() const
{
    const auto *v = as<ProfilePinCode>();
    return v ? v->descriptionText : QString();
}

// Equal routes must hash equal, so a value may be mixed in here only if operator== compares it
// too.
size_t qHash(const QuenviaRoute &route, size_t seed)
{
    using R = QuenviaRoute;
    // The case goes in first, so a Movie and a Serial with the same id start from different seeds.
    seed = qHashMulti(seed, static_cast<int>(route.kind()));
    if (const auto *v = route.as<R::AuthCode>())
        return qHashMulti(seed, v->phone, v->lastCallDate);
    if (const auto *v = route.as<R::ProfilePinCode>())
        return qHashMulti(seed, v->checkProfileId, v->nextProfileId, v->lastCallDate, pinState(v->viewState),
                          v->descriptionText);
    if (const auto *v = route.as<R::Movie>())
        return qHashMulti(seed, v->id);
    if (const auto *v = route.as<R::Serial>())
        return qHashMulti(seed, v->id);
    if (const auto *v = route.as<R::SeasonsView>()) {
        // Presence is hashed on its own, as the poster adds its hash only when there is one.
        seed = qHashMulti(seed, v->serialId, v->serialTitle, v->poster.has_value());
        if (v->poster)
            seed = qHash(*v->poster, seed);
        // Each id is mixed into the running seed, so the order of the seasons counts, as it does
        // when the vectors are compared.
        for (const SeasonModel &season : v->seasons)
            seed = qHashMulti(seed, season.id);
        return qHashMulti(seed, v->seasons.size());
    }
    if (const auto *v = route.as<R::TvPlayer>())
        return qHashMulti(seed, v->channelId);
    if (const auto *v = route.as<R::VodPlayer>())
        return qHashMulti(seed, v->assetId, v->position.has_value(), v->position.value_or(0));
    if (const auto *v = route.as<R::AssetCollection>())
        return qHashMulti(seed, v->uri, v->title);
    if (const auto *v = route.as<R::Person>())
        return qHashMulti(seed, v->id, v->title);
    return seed;
}

} // namespace quenvia
