/*
 * Turns a playback time into the stored fraction and time left, and turns a fraction back into
 * clock text. Both directions rest on duration, so it must be set before either is called.
 */
#include "models/VODPlayerModel.h"

#include "extensions/TimeIntervalExtensions.h"

#include <algorithm>
#include <cmath>

namespace quenvia {

VODPlayerModel::VODPlayerModel(QUuid id, QString uri, QString title, std::optional<QString> subTitle,
                               QString streamUrl, std::optional<QUuid> nextAssetId, PlayerState playerState,
                               double currentProgress, double duration, double timeLeft,
                               std::optional<double> nextProgressPosition)
    : id(id), uri(std::move(uri)), title(std::move(title)), subTitle(std::move(subTitle)),
      streamUrl(std::move(streamUrl)), nextAssetId(nextAssetId), playerState(playerState),
      currentProgress(currentProgress), duration(duration), timeLeft(timeLeft),
      nextProgressPosition(nextProgressPosition)
{
}

bool VODPlayerModel::applyPosition(double currentTime)
{
    // The finite checks are needed besides the comparisons: NaN <= 0 is false, so NaN would pass
    // those.
    if (!std::isfinite(duration) || !std::isfinite(currentTime) || duration <= 0 || currentTime <= 0)
        return false;
    // At 900 of 3600 seconds this gives 0.25 with 2700 left; at 3605 the limits give 1 and 0.
    currentProgress = std::min(currentTime / duration, 1.0);
    timeLeft = std::max(duration - currentTime, 0.0);
    return true;
}

QString VODPlayerModel::positionText() const
{
    // To the millisecond first: 11 / duration * duration must read 11 s, not 10.999... cut to 10.
    const double seconds = nextProgressPosition.value_or(currentProgress) * duration;
    // 10.9996 becomes 11, while 10.9994 stays 10.999. A value that is not finite goes on
    // unrounded.
    return TimeIntervalExtensions::hoursMinutesSeconds(std::isfinite(seconds) ? std::round(seconds * 1000) / 1000 : seconds);
}

} // namespace quenvia
