#include "viewmodels/catalogue/CardListModel.h"

#include "dto/WireCodec.h"

#include <algorithm>
#include <cmath>

namespace quenvia {

int CardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

namespace {

QString idText(const QUuid &id)
{
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

QString urlOf(const std::optional<ImageModel> &image)
{
    return image ? image->url.toString() : QString();
}

template <class T>
double numberOrNaN(const std::optional<T> &value)
{
    return value && std::isfinite(double(*value)) ? double(*value) : std::nan("");
}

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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return roleOf(m_cards[size_t(index.row())], role);
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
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
            {PhotoUrlRole, "photoUrl"}};
}

void CardListModel::append(std::vector<CatalogueCard> cards)
{
    if (cards.empty())
        return;
    const int first = count();
    beginInsertRows({}, first, first + int(cards.size()) - 1);
    for (auto &card : cards)
        m_cards.push_back(std::move(card));
    endInsertRows();
    Q_EMIT countChanged();
}

void CardListModel::replace(std::vector<CatalogueCard> cards)
{
    size_t same = 0;
    while (same < cards.size() && same < m_cards.size() && cards[same].isSameCard(m_cards[same]))
        ++same;
    const int before = count();
    if (m_cards.size() > same) {
        beginRemoveRows({}, int(same), before - 1);
        m_cards.resize(same);
        endRemoveRows();
    }
    for (size_t i = 0; i < same; ++i)
        m_cards[i] = std::move(cards[i]);
    if (same > 0)
        Q_EMIT dataChanged(index(0), index(int(same) - 1));
    if (cards.size() > same) {
        beginInsertRows({}, int(same), int(cards.size()) - 1);
        for (size_t i = same; i < cards.size(); ++i)
            m_cards.push_back(std::move(cards[i]));
        endInsertRows();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

void CardListModel::clear()
{
    if (m_cards.empty())
        return;
    beginResetModel();
    m_cards.clear();
    endResetModel();
    Q_EMIT countChanged();
}

QVariantMap CardListModel::get(int row) const
{
    QVariantMap card;
    if (row < 0 || row >= count())
        return card;
    const auto names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        card.insert(QString::fromLatin1(it.value()), roleOf(m_cards[size_t(row)], it.key()));
    return card;
}

} // namespace quenvia
