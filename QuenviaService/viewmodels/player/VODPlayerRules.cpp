/*
 * Works out the on-demand player's decisions from the values passed in, keeping no state between
 * calls. The small rules carry the larger ones: resuming asks the end rule, a swipe's target uses
 * its step, and the episode cards use the conversion to whole seconds. Where no answer can be
 * given the result is mostly an empty optional, which the caller has to test before use.
 */
#include "viewmodels/player/VODPlayerRules.h"

#include "constants/PlayerConst.h"
#include "extensions/DateExtensions.h"
#include "helpers/AudioTrackHelper.h"
#include "helpers/ImageHelper.h"


#include <algorithm>
#include <cmath>

namespace quenvia {

// Bookmarks of other assets are skipped, so the result is empty when none belongs to this one.
std::optional<BookmarkDto> VODPlayerRules::newestBookmark(const std::vector<BookmarkDto> &bookmarks,
                                                          const QUuid &assetId)
{
    std::optional<BookmarkDto> newest;
    for (const auto &bookmark : bookmarks) {
        if (bookmark.assetId != assetId)
            continue;
        // The first of equal dates stays, as a stable sort by date would leave it.
        if (!newest || bookmark.createdDate > newest->createdDate)
            newest = bookmark;
    }
    return newest;
}

// The comparison is strict: an age equal to the limit does not ask.
bool VODPlayerRules::asksToContinue(const QDateTime &createdDate, const QDateTime &now)
{
    return DateExtensions::hours(now, createdDate) > PlayerConst::continueWatchHours;
}

bool VODPlayerRules::resumesAt(qint64 position, double duration)
{
    if (position <= 0)
        return false;
    // With no usable duration the position cannot be compared with the end, so any positive one is
    // resumed.
    if (!std::isfinite(duration) || duration <= 0)
        return true;
    // A position already in the end zone would finish the playback at once, so it is not resumed.
    // The false only picks between the two end actions and cannot affect the comparison with none.
    return endAction(double(position) / duration, false) == VODPlayerEndAction::none;
}

VODPlayerEndAction VODPlayerRules::endAction(double currentProgress, bool hasNextAsset)
{
    // Written as a negation so that a NaN progress, for which every comparison is false, counts as
    // not ended.
    if (!(currentProgress >= endProgress))
        return VODPlayerEndAction::none;
    return hasNextAsset ? VODPlayerEndAction::playNext : VODPlayerEndAction::close;
}

std::optional<double> VODPlayerRules::swipeStep(double velocity)
{
    // An infinite velocity would stay infinite under division and the loop below would never
    // finish.
    if (!std::isfinite(velocity))
        return std::nullopt;
    double step = velocity;
    // Divides by ten until the size is under 0.1, keeping the sign: 250 becomes 25, 2.5, 0.25 and
    // then 0.025. A faster swipe therefore does not always give a larger step.
    while (std::abs(step) >= 0.1)
        step /= 10;
    return step;
}

std::optional<double> VODPlayerRules::swipeTarget(double base, double velocity)
{
    const auto step = swipeStep(velocity);
    if (!step || !std::isfinite(base))
        return std::nullopt;
    // Held to the ends of the bar: 0.99 with a step of 0.025 gives 1.0.
    return std::clamp(base + *step, 0.0, 1.0);
}

std::optional<qint64> VODPlayerRules::wholeSeconds(double seconds)
{
    // 2^62 leaves room for the jumps' +10 without overflow.
    if (!std::isfinite(seconds) || std::abs(seconds) >= 4.6e18)
        return std::nullopt;
    // The cast cuts towards zero, so 59.9 gives 59 and -0.5 gives 0.
    return static_cast<qint64>(seconds);
}

bool VODPlayerRules::isMostlyWatched(double position, double duration)
{
    // Exactly half is not enough: of 1200 s, 600 gives 2 and fails, while 601 gives about 1.997
    // and passes. The position test also keeps zero out of the division.
    return std::isfinite(position) && std::isfinite(duration) && position > 0 && duration > 0
           && duration / position < 2;
}

VODPlayerRules::Titles VODPlayerRules::titles(const AssetDto &asset)
{
    if (asset.type != AssetType::episode)
        return {asset.title, std::nullopt};
    const QString serial = asset.serial ? asset.serial->title : QString();
    const QString season = asset.season ? asset.season->title : QString();
    return {serial, season + QLatin1Char(' ') + asset.title};
}

QStringList VODPlayerRules::audioTrackTitles(const std::vector<std::optional<QString>> &languages)
{
    QStringList titles;
    for (const auto &language : languages)
        titles.append(AudioTrackHelper::title(language));
    return titles;
}

std::optional<int> VODPlayerRules::defaultAudioTrack(const std::vector<std::optional<QString>> &languages)
{
    // The first exact "ru" wins; a track without a language never matches.
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == QLatin1String("ru"))
            return static_cast<int>(i);
    return std::nullopt;
}

QString VODPlayerRules::bitrateText(double megabits)
{
    // The format pads to two characters and prints no decimals, so 5.4 appears as " 5mb".
    return QString::asprintf("%2.fmb", std::isfinite(megabits) ? megabits : 0.0).prepend(QStringLiteral("Битрейт : "));
}

std::optional<double> VODPlayerRules::bitrateMegabits(double bitsPerSecond)
{
    if (!std::isfinite(bitsPerSecond) || bitsPerSecond < 0)
        return std::nullopt;
    // Divides by 2^20, so 5242880 bits per second gives 5.0.
    return bitsPerSecond / 1048576.0;
}

std::optional<std::vector<SeasonModel>> VODPlayerRules::episodeSeasons(const AssetDto &serial)
{
    // One picture, chosen from the series' backgrounds, serves every episode card.
    const auto image = ImageHelper::bestImage(serial.backgrounds, PosterSizeType::horizontalCell);
    std::vector<SeasonModel> seasons;
    bool anyEpisode = false;
    for (const auto &season : serial.seasons.value_or(std::vector<SeasonDto>{})) {
        std::vector<AssetModel> episodes;
        for (const auto &episode : season.episodes.value_or(std::vector<EpisodeDto>{})) {
            AssetModel card;
            card.id = episode.id;
            card.uri = episode.uri;
            card.title = episode.title;
            card.isAvailableForPlay = episode.isAvailableForPlay;
            if (episode.duration) {
                // A duration too large or not finite leaves the card's own default in place.
                if (const auto seconds = wholeSeconds(*episode.duration))
                    card.duration = *seconds;
            }
            card.poster = image;
            card.assetType = AssetType::movie;
            episodes.push_back(std::move(card));
        }
        // Must come before the next line, which moves the episodes away. A season without episodes
        // stays in the list as long as another season has some.
        anyEpisode = anyEpisode || !episodes.empty();
        seasons.emplace_back(season.id, season.uri, season.title, season.displayOrder, std::move(episodes));
    }
    if (!anyEpisode)
        return std::nullopt;
    return seasons;
}

} // namespace quenvia
