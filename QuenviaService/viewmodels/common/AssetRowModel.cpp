/*
 * Serves a list of assets to views role by role, converting each value when data() is asked for
 * it. New assets come in through setRows(), and m_opens, given at construction, decides whether a
 * card's route leads to the player or the page.
 */
#include "viewmodels/common/AssetRowModel.h"


#include <cmath>

namespace quenvia {

namespace {

// Keeps a missing value apart from a real zero: an empty duration gives NaN, a duration of 0 gives
// 0.0.
template <class T>
QVariant numberOrNaN(const std::optional<T> &value)
{
    return value ? double(*value) : std::nan("");
}

} // namespace

QVariant AssetRowModel::data(const QModelIndex &index, int role) const
{
    // Must come before the cast to size_t below, which would turn a negative row into a huge
    // index.
    if (!isRow(index))
        return {};
    const AssetModel &asset = m_rows[size_t(index.row())];
    switch (role) {
    case AssetIdRole: return asset.id.toString(QUuid::WithoutBraces);
    case TitleRole: return asset.title;
    case PosterUrlRole: return asset.poster ? asset.poster->url.toString() : QString();
    case KinopoiskRatingRole: return numberOrNaN(asset.kinopoiskRating);
    case AssetTypeRole: return QString::fromLatin1(enumCaseName(asset.assetType));
    case DurationRole: return numberOrNaN(asset.duration);
    case BookmarkPositionRole: return numberOrNaN(asset.bookmarkPosition);
    case RouteRole:
        return QVariant::fromValue(m_opens == Opens::Player ? QuenviaRoute::assetPlayer(asset) : QuenviaRoute::assetPage(asset));
    default: return {};
    }
}

QHash<int, QByteArray> AssetRowModel::roleNames() const
{
    return {{AssetIdRole, "assetId"},   {TitleRole, "title"},       {PosterUrlRole, "posterUrl"},
            {KinopoiskRatingRole, "kinopoiskRating"}, {AssetTypeRole, "assetType"}, {DurationRole, "duration"},
            {BookmarkPositionRole, "bookmarkPosition"}, {RouteRole, "route"}};
}

void AssetRowModel::setRows(std::vector<AssetModel> rows)
{
    // Old and new rows are paired through sameId.
    syncRows(m_rows, std::move(rows), sameId);
}

} // namespace quenvia
