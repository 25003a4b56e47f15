/*
 * Turns a catalogue card into a map of named values. of() visits the card's variant with one
 * overload per value type and then adds the kind; assets go through assetData, which also works
 * out the progress. Nothing is kept between calls.
 */
#include "viewmodels/catalogue/CardData.h"

#include <algorithm>
#include <cmath>

namespace quenvia::CardData {

namespace {

// A null id comes out as the all-zero text, not as an empty one.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

QString urlOf(const std::optional<ImageModel> &image)
{
    return image ? image->url.toString() : QString();
}

QVariantMap assetData(const AssetModel &asset)
{
    QVariantMap data{{QStringLiteral("id"), idText(asset.id)},
                     {QStringLiteral("uri"), asset.uri},
                     {QStringLiteral("title"), asset.title},
                     {QStringLiteral("subTitle"), asset.subTitle.value_or(QString())},
                     {QStringLiteral("posterUrl"), urlOf(asset.poster)},
                     {QStringLiteral("assetType"), int(asset.assetType)},
                     {QStringLiteral("progress"), progressOf(asset.bookmarkPosition, asset.duration)}};
    // A rating that is NaN or infinite is left out just like a missing one, so the key is present
    // only with a usable number.
    if (asset.kinopoiskRating && std::isfinite(*asset.kinopoiskRating))
        data.insert(QStringLiteral("rating"), *asset.kinopoiskRating);
    if (asset.bookmarkPosition)
        data.insert(QStringLiteral("bookmarkPosition"), *asset.bookmarkPosition);
    if (asset.duration)
        data.insert(QStringLiteral("duration"), *asset.duration);
    return data;
}

} // namespace

double progressOf(std::optional<qint64> position, std::optional<qint64> duration)
{
    // Ruling out a zero duration here also keeps the division below defined. A position of 1500 in
    // 6000 gives 0.25, and 7000 in 6000 is cut to 1.
    if (!position || !duration || *duration <= 0)
        return -1;
    return std::clamp(double(*position) / double(*duration), 0.0, 1.0);
}

QVariantMap of(const CatalogueCard &card)
{
    // std::visit needs an overload for every type in the variant, so a new card type does not
    // compile until it is handled here.
    struct Data
    {
        QVariantMap operator()(const AssetModel &asset) const { return assetData(asset); }
        QVariantMap operator()(const AssetCollectionModel &collection) const
        {
            return {{QStringLiteral("id"), idText(collection.id)},
                    {QStringLiteral("uri"), collection.uri},
                    {QStringLiteral("title"), collection.title}};
        }
        QVariantMap operator()(const PersonModel &person) const
        {
            return {{QStringLiteral("id"), idText(person.id)},
                    {QStringLiteral("uri"), person.uri},
                    {QStringLiteral("name"), person.fullName()},
                    {QStringLiteral("photoUrl"), urlOf(person.photoVertical)}};
        }
        QVariantMap operator()(const SeeAllTarget &target) const
        {
            return {{QStringLiteral("uri"), target.uri}, {QStringLiteral("title"), target.title}};
        }
    };
    QVariantMap data = std::visit(Data{}, card.value);
    data.insert(QStringLiteral("kind"), int(card.kind));
    return data;
}

} // namespace quenvia::CardData
