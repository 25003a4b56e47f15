#pragma once
#include <QPointF>

#include <optional>

namespace quenvia {

// Where a pan gesture stands when it reports.
enum class PanState { began, changed, ended, cancelled };

// The decision of the swipe surfaces: a pan reports its horizontal velocity once, when it ends (or is
// cancelled), if it went mostly sideways and faster than the threshold; the value carries 32-bit
// precision and is held to ±10000 points per second.
struct PanRule
{
    static constexpr float decelerationMaxVelocity = 10000.0f;
    static constexpr float fineTunningVelocityThreshold = 600.0f;

    static std::optional<double> reportedVelocity(QPointF translation, double velocityX, PanState state,
                                                  bool hasCallback = true);
};

} // namespace quenvia
