/*
 * Builds playable addresses by checking the API's text, choosing a playlist name and appending it
 * to the path. streamURLUntil turns an end date into a duration and hands over to streamURL, so
 * both share the same checks and logging.
 */
#include "helpers/PlayerItemHelper.h"

#include "extensions/DateExtensions.h"
#include "extensions/DoubleExtensions.h"
#include "platform/media/MediaAddress.h"

#include <QDebug>

namespace quenvia {

namespace {

// Folds an invalid date into an absent one, so later code tests only for presence.
std::optional<QDateTime> validDate(const std::optional<QDateTime> &date)
{
    if (date && date->isValid())
        return date;
    return std::nullopt;
}

// A start of 1700000000000 ms with duration 3600 gives "/playlist_dvr_range-1700000000-3600.m3u8".
// Without DVR both values are ignored, and without a start the duration is.
QString playlistComponent(bool isDVR, const std::optional<QDateTime> &startDate, std::optional<qint64> duration)
{
    if (!isDVR)
        return QStringLiteral("/playlist.m3u8");
    if (!startDate)
        return QStringLiteral("/playlist_dvr.m3u8");
    const QString start = DoubleExtensions::cleanString(double(startDate->toMSecsSinceEpoch()) / 1000.0);
    const QString range = QStringLiteral("/playlist_dvr_range-") + start;
    if (!duration)
        return range + QStringLiteral("-now_offset-0.m3u8");
    return range + QLatin1Char('-') + QString::number(*duration) + QStringLiteral(".m3u8");
}

// Appends a component that begins with "/" to the path, with exactly one slash between them.
QUrl appendingPathComponent(QUrl url, const QString &component)
{
    // The path is read encoded and set back in tolerant mode, so existing percent escapes are not
    // encoded twice. "/live/one/" and "/live/one" both end as "/live/one/playlist.m3u8".
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + component, QUrl::TolerantMode);
    return url;
}

} // namespace

std::optional<QUrl> PlayerItemHelper::contentURL(const QString &urlString)
{
    return mediaAddress(urlString);
}

std::optional<QUrl> PlayerItemHelper::streamURL(const QString &streamURL, bool isDVR,
                                                const std::optional<QDateTime> &startDate,
                                                std::optional<qint64> duration)
{
    const auto base = mediaAddress(streamURL);
    if (!base)
        return std::nullopt;
    const QUrl url = appendingPathComponent(*base, playlistComponent(isDVR, validDate(startDate), duration));
    if (!url.isValid())
        return std::nullopt;
    qInfo().noquote() << "Stream URL: " + loggableAddress(url);
    return url;
}

std::optional<QUrl> PlayerItemHelper::streamURLUntil(const QString &streamURL, bool isDVR,
                                                     const std::optional<QDateTime> &startDate,
                                                     const std::optional<QDateTime> &endDate)
{
    const auto start = validDate(startDate);
    const auto end = validDate(endDate);
    // Stays empty unless both ends are known; a start alone then gives the open range up to now.
    std::optional<qint64> duration;
    if (start && end)
        duration = DateExtensions::secondsTo(*start, *end);
    // The class name is required, because the parameter streamURL hides the method of that name.
    return PlayerItemHelper::streamURL(streamURL, isDVR, start, duration);
}

} // namespace quenvia
