/*
 * Builds, copies and destroys the asset value here, where the nested season and person types are
 * complete; a defaulted member generated before that point would not compile. Nothing is checked
 * or converted on the way in.
 */
#include "models/AssetModel.h"

namespace quenvia {

// The id comes from its member initializer, a new random UUID, so two default-built assets compare
// unequal.
AssetModel::AssetModel() = default;

// Arguments are positional and neighbours often share a type: poster and background, the two
// ratings, duration and bookmarkPosition, sequels and similar. Swapping such a pair still
// compiles, so check the order at each call.
AssetModel::AssetModel(QUuid id, QString uri, QString title, std::optional<QString> subTitle,
                       std::optional<ImageModel> poster, std::optional<ImageModel> background,
                       std::optional<double> kinopoiskRating, std::optional<double> imdbRating,
                       std::optional<qint64> releaseYear, std::optional<QString> genres,
                       std::optional<QString> countries, std::optional<QString> descriptionText,
                       bool isAvailableForPlay, AssetType assetType, std::optional<MpaaRating> mpaaRating,
                       std::optional<std::vector<SeasonModel>> seasons, bool isFavorites,
                       std::optional<qint64> duration, std::optional<qint64> bookmarkPosition,
                       std::optional<EpisodeModel> episodeToPlay, std::optional<std::vector<PersonModel>> persons,
                       std::optional<std::vector<AssetModel>> sequels, std::optional<std::vector<AssetModel>> similar)
    : id(id), uri(std::move(uri)), title(std::move(title)), subTitle(std::move(subTitle)), poster(std::move(poster)),
      background(std::move(background)), kinopoiskRating(kinopoiskRating), imdbRating(imdbRating),
      releaseYear(releaseYear), genres(std::move(genres)), countries(std::move(countries)),
      descriptionText(std::move(descriptionText)), isAvailableForPlay(isAvailableForPlay), assetType(assetType),
      mpaaRating(mpaaRating), seasons(std::move(seasons)), isFavorites(isFavorites), duration(duration),
      bookmarkPosition(bookmarkPosition), episodeToPlay(std::move(episodeToPlay)), persons(std::move(persons)),
      sequels(std::move(sequels)), similar(std::move(similar))
{
}

// Copies the nested lists in full and the id too, so a copy counts as the same item as its source.
AssetModel::AssetModel(const AssetModel &) = default;
// Being noexcept lets a growing vector move its assets instead of copying their nested lists.
AssetModel::AssetModel(AssetModel &&) noexcept = default;
AssetModel &AssetModel::operator=(const AssetModel &) = default;
AssetModel &AssetModel::operator=(AssetModel &&) noexcept = default;
AssetModel::~AssetModel() = default;

} // namespace quenvia
