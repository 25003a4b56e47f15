/*
 * Decides what a remote command means from the layer flags alone and leaves the doing to the
 * caller. Only back() among the commands changes flags, closing at most one layer per call;
 * hideOverlays() and showPaused() set the flags that go with playing and pausing.
 */
#include "viewmodels/player/VODPlayerLayers.h"

namespace quenvia {

VODPlayerLayers::Action VODPlayerLayers::back()
{
    if (audioTracksDialog) {
        audioTracksDialog = false;
        return Action::pause;
    }
    if (complaintDialog) {
        complaintDialog = false;
        return Action::pause;
    }
    if (episodes) {
        episodes = false;
        return Action::pauseAfterPanel;
    }
    // The overlay flag stays set here; hideOverlays() is what clears it.
    return playerOverlay ? Action::play : Action::leave;
}

VODPlayerLayers::Action VODPlayerLayers::move(bool forward, bool progressBarFocused) const
{
    // Without the overlay the focus does not matter: move(true, false) then still seeks forward.
    if (playerOverlay && !(controlsPanel && progressBarFocused))
        return Action::none;
    return forward ? Action::seekForward : Action::seekBackward;
}

VODPlayerLayers::Action VODPlayerLayers::playPause() const
{
    if (continueWatchDialog || episodes)
        return Action::none;
    return playerOverlay ? Action::play : Action::pause;
}

VODPlayerLayers::Action VODPlayerLayers::swipe(bool progressBarFocused) const
{
    return playerOverlay && progressBarFocused ? Action::swipeSeek : Action::none;
}

void VODPlayerLayers::hideOverlays()
{
    // The complaint dialog, the episodes panel and the bitrate flag keep their values.
    controlsPanel = false;
    continueWatchDialog = false;
    playerOverlay = false;
    audioTracksDialog = false;
}

void VODPlayerLayers::showPaused()
{
    playerOverlay = true;
    controlsPanel = true;
}

} // namespace quenvia
