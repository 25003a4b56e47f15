#pragma once
#include "dto/asset/AssetDto.h"
#include "dto/asset/BookmarkDto.h"
#include "models/SeasonModel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace quenvia {

// What the player screen does after its tick has looked at the progress.
enum class VODPlayerEndAction {
    // Not at the end yet.
    none,
    // At the end with nothing next: leave the way Back does.
    close,
    // At the end with a next asset: play it.
    playNext,
};

// The decisions of the on-demand player that need neither the engine nor the network. Stateless.
class VODPlayerRules
{
public:
    VODPlayerRules() = delete;

    // Valid progress ticks between two bookmark saves; the first save comes on the tick after them.
    static constexpr int bookmarkTicks = 60;
    // The played share from which the asset counts as ended.
    static constexpr double endProgress = 0.99;
    // The remote's left and right jump this many seconds.
    static constexpr qint64 jumpSeconds = 10;

    // The newest (by createdDate) bookmark of the asset among the answer's entries; none without one.
    static std::optional<BookmarkDto> newestBookmark(const std::vector<BookmarkDto> &bookmarks, const QUuid &assetId);
    // Whether to ask before resuming: the bookmark is 73 whole hours old or older. An invalid or
    // future date never asks.
    static bool asksToContinue(const QDateTime &createdDate, const QDateTime &now);

    // Whether a bookmark is where playback picks up: a position the end rule would end at once (at
    // 99 % of the duration or beyond it) starts over instead, so a film watched to its end can be
    // watched again. An unknown duration keeps the bookmark.
    static bool resumesAt(qint64 position, double duration);

    // The end rule of the screen's tick: at 99 % or more (a NaN progress is not) close or play the
    // next asset.
    static VODPlayerEndAction endAction(double currentProgress, bool hasNextAsset);

    // The share a swipe moves the pending position by: the velocity's leading digits scaled below
    // 0.1 (600 gives 0.06, 1000 gives 0.01, -2500 gives -0.025). None for a velocity that is not finite.
    static std::optional<double> swipeStep(double velocity);
    // The pending position after a swipe from `base`, held to 0...1; none when either is not finite.
    static std::optional<double> swipeTarget(double base, double velocity);

    // A time in seconds as whole seconds (cut toward zero); none when it is not finite or does not
    // fit, so NaN or infinity never becomes a seek, a save or a report.
    static std::optional<qint64> wholeSeconds(double seconds);

    // The watched rule: more than half of the duration is played (duration / position < 2).
    static bool isMostlyWatched(double position, double duration);

    struct Titles
    {
        QString title;
        // Set only for an episode; other assets leave the shown subtitle as it was.
        std::optional<QString> subTitle;
    };
    // An episode shows its series' title with "<season title> <episode title>" below; anything else
    // its own title.
    static Titles titles(const AssetDto &asset);

    // The menu titles of the audio tracks by language code ("Русская", "Английская", "По умолчанию").
    static QStringList audioTrackTitles(const std::vector<std::optional<QString>> &languages);
    // The index of the first Russian track; none without one (the engine's own default plays).
    static std::optional<int> defaultAudioTrack(const std::vector<std::optional<QString>> &languages);

    // The bitrate read-out, "Битрейт : %2.fmb" of megabits per second (5.4 gives " 5", 12.6 "13").
    static QString bitrateText(double megabits);
    // Bits per second as the read-out's unit (2^20 bits); none for a negative or non-finite value.
    static std::optional<double> bitrateMegabits(double bitsPerSecond);

    // The seasons of a series for the episodes panel, each episode a card with the series'
    // horizontal background. None when no season has an episode.
    static std::optional<std::vector<SeasonModel>> episodeSeasons(const AssetDto &serial);
};

} // namespace quenvia
