#pragma once
#include "dto/asset/AssetDto.h"
#include "dto/asset/AssetListItemDto.h"
#include "dto/asset/PersonDto.h"
#include "models/AssetModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace quenvia {

// Turns the API's asset records into the models the detail pages, the seasons screen and the
// person page show. Pure functions of their input, apart from the release year, which is read in
// the device's time zone.
struct AssetDetailMapper
{
    // At most three genres are shown, and at most three countries of a series.
    static constexpr int shownGenres = 3;
    static constexpr int shownSerialCountries = 3;

    // A film page's model; sequels, similar titles and the favourite flag come later.
    static AssetModel movieModel(const AssetDto &record);
    // A series page's model with its seasons and episodes; no episode to play yet.
    static AssetModel serialModel(const AssetDto &record);
    static PersonModel personModel(const PersonDto &person);
    // A related title or an asset of a person, as a poster card shows it.
    static AssetModel posterModel(const AssetListItemDto &item);
    static std::vector<AssetModel> posterModels(const std::vector<AssetListItemDto> &items);

    // The first `limit` entries joined with ", " (all of them without a limit); none for a
    // missing or empty list.
    static std::optional<QString> joined(const std::optional<std::vector<QString>> &texts,
                                         std::optional<int> limit = {});
    static std::optional<QString> joinedCountries(const std::optional<std::vector<CountryDto>> &countries,
                                                  std::optional<int> limit = {});
    // Whole minutes of a duration in seconds, cut toward zero.
    static std::optional<qint64> minutes(std::optional<qint64> seconds);
    // Whole seconds of an episode's duration, the fraction dropped; none when the value is not
    // finite or does not fit.
    static std::optional<qint64> wholeSeconds(std::optional<double> seconds);
    static std::optional<qint64> releaseYear(const std::optional<QDateTime> &releaseDate);
};

} // namespace quenvia
