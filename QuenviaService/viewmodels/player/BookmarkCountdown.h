#pragma once
#include "viewmodels/player/VODPlayerRules.h"

namespace quenvia {

// Counts the player's valid progress ticks down to the next bookmark save. The count is set back
// as soon as a save is due, before the save is awaited, so a slow network never gets a save per
// tick; a save still in flight when the next one is due is not started again.
class BookmarkCountdown
{
public:
    // One valid tick; true when a save is to be started now.
    bool tick()
    {
        if (m_remaining > 0) {
            --m_remaining;
            return false;
        }
        m_remaining = VODPlayerRules::bookmarkTicks;
        return !m_saving;
    }

    int remaining() const { return m_remaining; }

    // The caller marks the save it started and its end.
    void setSaving(bool saving) { m_saving = saving; }
    bool saving() const { return m_saving; }

private:
    int m_remaining = VODPlayerRules::bookmarkTicks;
    bool m_saving = false;
};

} // namespace quenvia
