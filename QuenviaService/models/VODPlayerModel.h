#pragma once
#include "models/PlayerState.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quenvia {

// The published state of the on-demand player: what plays, where playback stands, what comes next.
struct VODPlayerModel
{
    // The asset being played.
    QUuid id = QUuid::createUuid();
    QString uri;
    QString title;
    std::optional<QString> subTitle;
    // The content address being played.
    QString streamUrl;
    // The asset to play when this one ends (the next episode).
    std::optional<QUuid> nextAssetId;
    PlayerState playerState = PlayerState::play;
    // The played fraction of duration, 0 to 1.
    double currentProgress = 0;
    // Seconds.
    double duration = 0;
    // Seconds left to play.
    double timeLeft = 0;
    // A seek target (fraction 0 to 1) collected while paused and applied when playback resumes.
    std::optional<double> nextProgressPosition;

    // The empty model: a fresh id, nothing playing.
    VODPlayerModel() = default;
    VODPlayerModel(QUuid id, QString uri, QString title, std::optional<QString> subTitle, QString streamUrl,
                   std::optional<QUuid> nextAssetId, PlayerState playerState, double currentProgress, double duration,
                   double timeLeft, std::optional<double> nextProgressPosition);

    // Sets currentProgress to currentTime / duration and timeLeft to duration - currentTime, held to
    // 0...1 and 0...duration. Changes nothing and returns false unless duration and currentTime are both
    // finite and greater than 0, so a stream that is still loading (NaN or 0) or a live one (infinite)
    // never puts NaN or infinity into the fractions.
    bool applyPosition(double currentTime);

    // The clock text ("01:00:00") of the position the progress bar points at: the pending seek target
    // when there is one, else the current progress, times duration; "unknown" when that is not a
    // positive finite time.
    QString positionText() const;
};

} // namespace quenvia
