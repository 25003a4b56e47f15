/*
 * Keeps the cards of a row or grid and answers a view's questions about them role by role. Both
 * data() and get() go through roleOf, which handles the roles common to every card, passes the
 * rest to assetRole or otherRole, and supplies a typed empty value when those have no answer.
 * Changes to the list go through the row helpers of RowListModel, which are handed m_cards to work
 * on.
 */
#include "viewmodels/catalogue/CardListModel.h"

#include "dto/WireCodec.h"

#include <algorithm>
#include <cmath>

namespace quenvia {

namespace {

// The null key of a "see all" tile becomes an empty text here instead of a row of zeros.
QString idText(const QUuid &id)
{
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

QString urlOf(const std::optional<ImageModel> &image)
{
    return image ? image->url.toString() : QString();
}

// Absent and non-finite values both become NaN, so these roles hold a double for every asset.
template <class T>
double numberOrNaN(const std::optional<T> &value)
{
    return value && std::isfinite(double(*value)) ? double(*value) : std::nan("");
}

// An invalid variant means "not an asset's role" and makes roleOf fall back. An empty QString is
// still a valid variant, so a missing subtitle counts as answered.
QVariant assetRole(const AssetModel &asset, int role)
{
    switch (role) {
    case CardListModel::AssetIdRole: return idText(asset.id);
    case CardListModel::TitleRole: return asset.title;
    case CardListModel::SubTitleRole: return asset.subTitle.value_or(QString());
    case CardListModel::PosterUrlRole: return urlOf(asset.poster);
    case CardListModel::KinopoiskRatingRole: return numberOrNaN(asset.kinopoiskRating);
    case CardListModel::AssetTypeRole: return QString::fromLatin1(enumCaseName(asset.assetType));
    case CardListModel::DurationRole: return numberOrNaN(asset.duration);
    case CardListModel::BookmarkPositionRole: return numberOrNaN(asset.bookmarkPosition);
    case CardListModel::ProgressRole: return CardListModel::progressOf(asset.bookmarkPosition, asset.duration);
    case CardListModel::UriRole: return asset.uri;
    default: return {};
    }
}

// Falls through to an invalid variant for a role the held type lacks, such as the title of a
// person.
QVariant otherRole(const CatalogueCard &card, int role)
{
    if (const auto *collection = std::get_if<AssetCollectionModel>(&card.value)) {
        if (role == CardListModel::UriRole)
            return collection->uri;
        if (role == CardListModel::TitleRole)
            return collection->title;
    } else if (const auto *target = std::get_if<SeeAllTarget>(&card.value)) {
        if (role == CardListModel::UriRole)
            return target->uri;
        if (role == CardListModel::TitleRole)
            return target->title;
    } else if (const auto *person = std::get_if<PersonModel>(&card.value)) {
        if (role == CardListModel::PersonIdRole)
            return idText(person->id);
        if (role == CardListModel::FullNameRole)
            return person->fullName();
        if (role == CardListModel::PhotoUrlRole)
            return urlOf(person->photoVertical);
    }
    return {};
}

} // namespace

double CardListModel::progressOf(std::optional<qint64> position, std::optional<qint64> duration)
{
    // No bar is -1, which stays distinct from 0, a bar at the very start. A position of 30 in 120
    // gives 0.25; a negative position gives 0.
    if (!position || !duration || *duration <= 0)
        return -1;
    return std::clamp(double(*position) / double(*duration), 0.0, 1.0);
}

QVariant CardListModel::roleOf(const CatalogueCard &card, int role)
{
    if (role == KindRole)
        return int(card.kind);
    if (role == KeyRole)
        return idText(card.key());
    if (role == RouteRole)
        return QVariant::fromValue(card.route());
    QVariant value;
    if (const auto *asset = std::get_if<AssetModel>(&card.value))
        value = assetRole(*asset, role);
    else
        value = otherRole(card, role);
    if (value.isValid())
        return value;
    // A role this kind of card lacks: the empty value of the role's type.
    switch (role) {
    case KinopoiskRatingRole:
    case DurationRole:
    case BookmarkPositionRole:
        return std::nan("");
    case ProgressRole:
        return -1.0;
    default:
        return QString();
    }
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    return roleOf(m_cards[size_t(index.row())], role);
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    // QML finds a role only by its name here, and get() walks this same table, so a role added to
    // the enum needs an entry to be seen by either.
    return {{KindRole, "kind"},
            {KeyRole, "cardKey"},
            {AssetIdRole, "assetId"},
            {TitleRole, "title"},
            {SubTitleRole, "subTitle"},
            {PosterUrlRole, "posterUrl"},
            {KinopoiskRatingRole, "kinopoiskRating"},
            {AssetTypeRole, "assetType"},
            {DurationRole, "duration"},
            {BookmarkPositionRole, "bookmarkPosition"},
            {ProgressRole, "progress"},
            {UriRole, "uri"},
            {PersonIdRole, "personId"},
            {FullNameRole, "fullName"},
            {PhotoUrlRole, "photoUrl"},
            {RouteRole, "route"}};
}

void CardListModel::append(std::vector<CatalogueCard> cards)
{
    appendRows(m_cards, std::move(cards));
}

void CardListModel::replace(std::vector<CatalogueCard> cards)
{
    // Cards are matched by kind and key, not by content, so a card with a new title or progress
    // still counts as the same one.
    syncRows(m_cards, std::move(cards), [](const CatalogueCard &card, const CatalogueCard &next) {
        return card.isSameCard(next);
    });
}

void CardListModel::clear()
{
    clearRows(m_cards);
}

QVariantMap CardListModel::get(int row) const
{
    QVariantMap card;
    if (row < 0 || row >= count())
        return card;
    // Goes through roleOf like data() does, so the map holds the same values a delegate gets,
    // including the empty ones for roles the card lacks.
    const auto names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        card.insert(QString::fromLatin1(it.value()), roleOf(m_cards[size_t(row)], it.key()));
    return card;
}

} // namespace quenvia
