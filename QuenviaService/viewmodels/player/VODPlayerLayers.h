#pragma once

namespace quenvia {

// The layers of the on-demand player's screen and what the remote's Back, Left/Right, play/pause and
// swipes do over them. A plain value: a command changes the layers it closes itself and returns what
// the player does next.
class VODPlayerLayers
{
public:
    bool playerOverlay = false;
    bool controlsPanel = false;
    bool continueWatchDialog = false;
    bool complaintDialog = false;
    bool audioTracksDialog = false;
    bool bitrate = false;
    bool episodes = false;

    enum class Action { none, play, pause, pauseAfterPanel, leave, seekBackward, seekForward, swipeSeek };

    // Back: the audio menu, else the complaint dialog closes and the player pauses; else the episodes
    // panel closes and the player pauses once it has gone; else the overlay goes (play); else the
    // player is left.
    Action back();
    // Left and right: 10 s jumps, unless the overlay shows without the controls panel or with the focus
    // off the progress bar.
    Action move(bool forward, bool progressBarFocused) const;
    // Play/pause and a tap: nothing over the continue question or the episodes panel; else play over
    // the overlay and pause without it.
    Action playPause() const;
    // A swipe moves the pending position only over the overlay with the progress bar focused.
    Action swipe(bool progressBarFocused) const;

    // play(): the controls panel, the continue question, the overlay and the audio menu go.
    void hideOverlays();
    // pause(): the overlay shows with its controls panel.
    void showPaused();

    friend bool operator==(const VODPlayerLayers &, const VODPlayerLayers &) = default;
};

} // namespace quenvia
