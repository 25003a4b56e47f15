#pragma once
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace quenvia {

// Turns the addresses the API gives into the addresses the players open. Stateless; the player item
// itself is made by the playback layer from the returned address.
//
// Every operation gives none for a text that is empty, does not parse, or is not an http or https
// address with a host: the player is then left without anything to play, instead of opening a bare
// "/playlist.m3u8" or a local file.
class PlayerItemHelper
{
public:
    PlayerItemHelper() = delete;

    // On-demand playback: the content address exactly as the API gave it.
    static std::optional<QUrl> contentURL(const QString &urlString);

    // Live playback: the stream address with one playlist component appended to its path (its query,
    // which may carry a signature, stays as it was):
    //   not DVR                      "/playlist.m3u8"
    //   DVR, no start                "/playlist_dvr.m3u8"
    //   DVR, start, no duration      "/playlist_dvr_range-<start>-now_offset-0.m3u8"
    //   DVR, start, duration         "/playlist_dvr_range-<start>-<duration>.m3u8"
    // <start> is Unix time in seconds, without decimals when whole; <duration> whole seconds.
    // An invalid start date counts as none. Logs the address without its query.
    static std::optional<QUrl> streamURL(const QString &streamURL, bool isDVR = false,
                                         const std::optional<QDateTime> &startDate = std::nullopt,
                                         std::optional<qint64> duration = std::nullopt);

    // As streamURL, with the duration as the whole seconds from startDate to endDate when both are
    // given (and valid), and none otherwise.
    static std::optional<QUrl> streamURLUntil(const QString &streamURL, bool isDVR,
                                              const std::optional<QDateTime> &startDate,
                                              const std::optional<QDateTime> &endDate);
};

} // namespace quenvia
