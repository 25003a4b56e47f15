#pragma once
#include "models/EpisodeModel.h"
#include "models/ImageModel.h"
#include "models/ModelIdentity.h"
#include "dto/WireCodec.h"
#include "dto/enums/AssetType.h"
#include "dto/enums/MpaaRating.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

struct SeasonModel;
struct PersonModel;

// One film, series, season or episode as cards, detail pages and the player show it.
struct AssetModel
{
    // Keyed by id in every list and grid: the same asset with a changed favourite flag or
    // title is still the same cell.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    QString uri;
    QString title;
    std::optional<QString> subTitle;
    // The card picture chosen for the row or grid that shows the asset.
    std::optional<ImageModel> poster;
    std::optional<ImageModel> background;
    std::optional<double> kinopoiskRating;
    std::optional<double> imdbRating;
    std::optional<qint64> releaseYear;
    std::optional<QString> genres;
    std::optional<QString> countries;
    std::optional<QString> descriptionText;
    bool isAvailableForPlay = false;
    AssetType assetType = AssetType::movie;
    std::optional<MpaaRating> mpaaRating;
    std::optional<std::vector<SeasonModel>> seasons;
    bool isFavorites = false;
    // Unit of the builder: minutes on detail pages, seconds on episode and continue-watching entries.
    std::optional<qint64> duration;
    // Seconds.
    std::optional<qint64> bookmarkPosition;
    std::optional<EpisodeModel> episodeToPlay;
    std::optional<std::vector<PersonModel>> persons;
    std::optional<std::vector<AssetModel>> sequels;
    std::optional<std::vector<AssetModel>> similar;

    AssetModel();
    AssetModel(QUuid id, QString uri, QString title, std::optional<QString> subTitle,
               std::optional<ImageModel> poster, std::optional<ImageModel> background,
               std::optional<double> kinopoiskRating, std::optional<double> imdbRating,
               std::optional<qint64> releaseYear, std::optional<QString> genres, std::optional<QString> countries,
               std::optional<QString> descriptionText, bool isAvailableForPlay, AssetType assetType,
               std::optional<MpaaRating> mpaaRating, std::optional<std::vector<SeasonModel>> seasons,
               bool isFavorites, std::optional<qint64> duration, std::optional<qint64> bookmarkPosition,
               std::optional<EpisodeModel> episodeToPlay, std::optional<std::vector<PersonModel>> persons,
               std::optional<std::vector<AssetModel>> sequels, std::optional<std::vector<AssetModel>> similar);
    // Out of line: seasons and persons hold asset models in turn.
    AssetModel(const AssetModel &);
    AssetModel(AssetModel &&) noexcept;
    AssetModel &operator=(const AssetModel &);
    AssetModel &operator=(AssetModel &&) noexcept;
    ~AssetModel();

    // Keys in declared order; the six plain members are required.
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &AssetModel::id),
                          wire::field("uri", &AssetModel::uri),
                          wire::field("title", &AssetModel::title),
                          wire::field("subTitle", &AssetModel::subTitle),
                          wire::field("poster", &AssetModel::poster),
                          wire::field("background", &AssetModel::background),
                          wire::field("kinopoiskRating", &AssetModel::kinopoiskRating),
                          wire::field("imdbRating", &AssetModel::imdbRating),
                          wire::field("releaseYear", &AssetModel::releaseYear),
                          wire::field("genres", &AssetModel::genres),
                          wire::field("countries", &AssetModel::countries),
                          wire::field("descriptionText", &AssetModel::descriptionText),
                          wire::field("isAvailableForPlay", &AssetModel::isAvailableForPlay),
                          wire::field("assetType", &AssetModel::assetType),
                          wire::field("mpaaRating", &AssetModel::mpaaRating),
                          wire::field("seasons", &AssetModel::seasons),
                          wire::field("isFavorites", &AssetModel::isFavorites),
                          wire::field("duration", &AssetModel::duration),
                          wire::field("bookmarkPosition", &AssetModel::bookmarkPosition),
                          wire::field("episodeToPlay", &AssetModel::episodeToPlay),
                          wire::field("persons", &AssetModel::persons),
                          wire::field("sequels", &AssetModel::sequels),
                          wire::field("similar", &AssetModel::similar)};
    }
};

} // namespace quenvia

// The nested models, so that users of AssetModel get complete types.
#include "models/PersonModel.h"
#include "models/SeasonModel.h"
