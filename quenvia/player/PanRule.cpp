#include "player/PanRule.h"

#include <cmath>

namespace quenvia {

std::optional<double> PanRule::reportedVelocity(QPointF translation, double velocityX, PanState state,
                                                bool hasCallback)
{
    // A tie counts as horizontal.
    if (std::abs(translation.x()) < std::abs(translation.y()))
        return std::nullopt;
    if (state != PanState::ended && state != PanState::cancelled)
        return std::nullopt;
    float v = float(velocityX);
    // NaN fails every comparison: it is never reported.
    if (!(std::abs(v) > fineTunningVelocityThreshold))
        return std::nullopt;
    if (!hasCallback)
        return std::nullopt;
    if (std::abs(v) > decelerationMaxVelocity)
        v = v > 0 ? decelerationMaxVelocity : -decelerationMaxVelocity;
    return double(v);
}

} // namespace quenvia
