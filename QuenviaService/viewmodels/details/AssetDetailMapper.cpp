/*
 * Builds page, card and person models from API records by copying fields and deriving the rest:
 * pictures chosen for a target size, joined texts, a year and whole durations. movieModel and
 * serialModel both start from pageModel and add what differs, a duration for a film and nested
 * seasons with their episodes for a series. The functions share no state, so they can be called in
 * any order.
 */
#include "viewmodels/details/AssetDetailMapper.h"

#include "helpers/ImageHelper.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace quenvia {

namespace {

// The picture sizes the pages draw: the backdrop, an episode card, a poster or person card.
constexpr qint64 backdropWidth = 1920, backdropHeight = 1080;
constexpr qint64 episodeWidth = 455, episodeHeight = 255;
constexpr qint64 posterWidth = 215, posterHeight = 325;

std::optional<ImageModel> picture(const std::optional<std::vector<ImageInfoDto>> &images, qint64 width, qint64 height)
{
    // Callers differ only in the size they want; the format asked for is jpg for each of them.
    return ImageHelper::bestImage(images, width, height, ImageFormatDto::jpg);
}

std::optional<std::vector<PersonModel>> personModels(const std::optional<std::vector<PersonDto>> &persons)
{
    // A missing list of persons stays missing, while an empty one becomes an empty list.
    if (!persons)
        return std::nullopt;
    std::vector<PersonModel> models;
    models.reserve(persons->size());
    for (const auto &person : *persons)
        models.push_back(AssetDetailMapper::personModel(person));
    return models;
}

// The fields a film and a series page share.
AssetModel pageModel(const AssetDto &record, std::optional<int> countryLimit)
{
    AssetModel model;
    model.id = record.id;
    model.uri = record.uri;
    model.title = record.title;
    model.background = picture(record.backgrounds, backdropWidth, backdropHeight);
    model.kinopoiskRating = record.kinopoiskRating;
    model.imdbRating = record.imdbRating;
    model.releaseYear = AssetDetailMapper::releaseYear(record.releaseDate);
    model.genres = AssetDetailMapper::joined(record.genres, AssetDetailMapper::shownGenres);
    // The limit is what the two pages differ in here: a film passes none and lists every country,
    // a series passes shownSerialCountries and lists at most three.
    model.countries = AssetDetailMapper::joinedCountries(record.countries, countryLimit);
    model.descriptionText = record.descriptionText;
    model.isAvailableForPlay = record.isAvailableForPlay;
    // The pages pass the kind to their blocks themselves.
    model.assetType = AssetType::movie;
    model.mpaaRating = record.mpaaRating;
    model.persons = personModels(record.persons);
    return model;
}

AssetModel episodeModel(const EpisodeDto &episode, const std::optional<ImageModel> &poster)
{
    AssetModel model;
    model.id = episode.id;
    model.uri = episode.uri;
    model.title = episode.title;
    model.isAvailableForPlay = episode.isAvailableForPlay;
    model.poster = poster;
    model.assetType = AssetType::movie;
    // Seconds here, whereas movieModel puts minutes into the same field: an episode of 2700.8
    // seconds gets 2700, a film of 2700 seconds gets 45. Code that reads duration must know which
    // kind of model it holds.
    model.duration = AssetDetailMapper::wholeSeconds(episode.duration);
    return model;
}

} // namespace

AssetModel AssetDetailMapper::movieModel(const AssetDto &record)
{
    AssetModel model = pageModel(record, std::nullopt);
    // Set here and not in pageModel, because a series record's own duration is not carried over.
    model.duration = minutes(record.duration);
    return model;
}

AssetModel AssetDetailMapper::serialModel(const AssetDto &record)
{
    AssetModel model = pageModel(record, shownSerialCountries);
    // One picture for every episode card of the series.
    const auto episodePoster = picture(record.backgrounds, episodeWidth, episodeHeight);
    std::vector<SeasonModel> seasons;
    // Missing seasons or episodes count as empty lists, so the series model gets a seasons list in
    // either case, and each season is built with an episode list. value_or returns a temporary
    // copy, which the range-for keeps alive until the loop ends.
    for (const auto &season : record.seasons.value_or(std::vector<SeasonDto>{})) {
        std::vector<AssetModel> episodes;
        for (const auto &episode : season.episodes.value_or(std::vector<EpisodeDto>{}))
            episodes.push_back(episodeModel(episode, episodePoster));
        seasons.emplace_back(season.id, season.uri, season.title, season.displayOrder, std::move(episodes));
    }
    model.seasons = std::move(seasons);
    return model;
}

PersonModel AssetDetailMapper::personModel(const PersonDto &person)
{
    PersonModel model;
    model.id = person.id;
    model.uri = person.uri;
    model.firstName = person.firstName;
    model.middleName = person.middleName;
    model.lastName = person.lastName;
    model.photoVertical = picture(person.photosVertical, posterWidth, posterHeight);
    return model;
}

AssetModel AssetDetailMapper::posterModel(const AssetListItemDto &item)
{
    AssetModel model;
    model.id = item.id;
    model.uri = item.uri;
    model.title = item.title;
    model.kinopoiskRating = item.kinopoiskRating;
    model.poster = picture(item.posters, posterWidth, posterHeight);
    // A card keeps the item's own type, unlike the page and episode models, which are set to
    // movie.
    model.assetType = item.type;
    return model;
}

std::vector<AssetModel> AssetDetailMapper::posterModels(const std::vector<AssetListItemDto> &items)
{
    std::vector<AssetModel> models;
    models.reserve(items.size());
    for (const auto &item : items)
        models.push_back(posterModel(item));
    return models;
}

std::optional<QString> AssetDetailMapper::joined(const std::optional<std::vector<QString>> &texts,
                                                 std::optional<int> limit)
{
    if (!texts || texts->empty())
        return std::nullopt;
    QStringList shown;
    for (const auto &text : *texts) {
        // The count is tested before the append: with a limit of 3, the texts A, B, C, D give "A,
        // B, C". A limit of 0 gives an empty string, not none.
        if (limit && shown.size() >= *limit)
            break;
        shown.append(text);
    }
    return shown.join(QStringLiteral(", "));
}

std::optional<QString> AssetDetailMapper::joinedCountries(const std::optional<std::vector<CountryDto>> &countries,
                                                          std::optional<int> limit)
{
    if (!countries)
        return std::nullopt;
    std::vector<QString> titles;
    for (const auto &country : *countries)
        titles.push_back(country.title);
    // An empty country list is passed on as it is, and joined turns it into none.
    return joined(titles, limit);
}

std::optional<qint64> AssetDetailMapper::minutes(std::optional<qint64> seconds)
{
    if (!seconds)
        return std::nullopt;
    // Integer division drops the remainder: 5459 seconds give 90 minutes, and 59 seconds give 0,
    // which is still a value and not none.
    return *seconds / 60;
}

std::optional<qint64> AssetDetailMapper::wholeSeconds(std::optional<double> seconds)
{
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // These tests must come before the cast, since converting a double that does not fit into an
    // integer is undefined behaviour. The range is half open: -2^63 fits and 2^63 does not. Within
    // it the fraction is cut toward zero, so 59.9 gives 59 and -0.5 gives 0.
    if (!seconds || !std::isfinite(*seconds) || std::trunc(*seconds) >= limit || std::trunc(*seconds) < -limit)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*seconds));
}

std::optional<qint64> AssetDetailMapper::releaseYear(const std::optional<QDateTime> &releaseDate)
{
    if (!releaseDate || !releaseDate->isValid())
        return std::nullopt;
    // The local date decides near the turn of the year: 31 December 2019, 22:00 UTC reads as 2020
    // on a device three hours ahead of UTC.
    return releaseDate->toLocalTime().date().year();
}

} // namespace quenvia
