#pragma once
#include <QByteArray>
#include <QList>

namespace quenvia {

// One variant stream of an HLS master playlist, in the playlist's order.
struct HlsVariant
{
    double bandwidth = 0; // bits per second, as advertised (BANDWIDTH)
    int width = 0;        // RESOLUTION, 0 when not given
    int height = 0;
};

// The variants of a master playlist; empty for a media playlist or a text that is not a playlist.
QList<HlsVariant> hlsVariants(const QByteArray &playlist);

} // namespace quenvia
