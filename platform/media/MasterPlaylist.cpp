/*
 * Scans an HLS playlist line by line and turns each stream-information tag that states a bandwidth
 * into one variant. The URI lines that follow the tags are skipped, so a variant says what a
 * stream offers, not where it is.
 */
#include "platform/media/MasterPlaylist.h"

#include <QRegularExpression>

namespace quenvia {

QList<HlsVariant> hlsVariants(const QByteArray &playlist)
{
    QList<HlsVariant> variants;
    // A media playlist passes this check too; it ends up empty because it has no
    // stream-information tags.
    if (!playlist.startsWith("#EXTM3U"))
        return variants;
    // Attribute names are matched whole, so AVERAGE-BANDWIDTH is not taken for BANDWIDTH.
    static const QRegularExpression bandwidth(QStringLiteral(R"((?:^|,)BANDWIDTH=(\d+))"));
    static const QRegularExpression resolution(QStringLiteral(R"((?:^|,)RESOLUTION=(\d+)x(\d+))"));
    for (const QByteArray &rawLine : playlist.split('\n')) {
        // Trimming also removes the "\r" of CRLF line ends.
        const QString line = QString::fromUtf8(rawLine.trimmed());
        if (!line.startsWith(QLatin1String("#EXT-X-STREAM-INF:")))
            continue;
        const QString attributes = line.mid(int(qstrlen("#EXT-X-STREAM-INF:")));
        const auto b = bandwidth.match(attributes);
        // Bandwidth is required, so a tag without it yields no variant; a missing resolution just
        // leaves width and height at 0.
        if (!b.hasMatch())
            continue;
        HlsVariant variant;
        variant.bandwidth = b.captured(1).toDouble();
        if (const auto r = resolution.match(attributes); r.hasMatch()) {
            variant.width = r.captured(1).toInt();
            variant.height = r.captured(2).toInt();
        }
        variants.append(variant);
    }
    return variants;
}

} // namespace quenvia
