#pragma once
#include "demo/Catalogue.h"

namespace devserver {

struct Channel {
    std::string key, id, title, genreKey;
    int tunerPosition = 0;
    int timeshiftSeconds = 0;
    bool premium = false;
    int loop = 0; // which live loop it shows
};

struct ChannelGenre {
    std::string key, id, title;
    int displayOrder = 0;
};

struct Programme {
    std::string genreKey, title, description;
    int minutes = 0;
    int mpaaRating = 0;
    int number = 0; // its line in the table, names its picture
};

struct Airing {
    const Programme *programme = nullptr;
    TimePoint start, end;
    long long programId = 0;
};

// Channels, a programme guide that repeats every day (UTC), and live playlists that slide with the clock
// over looped segments made at set-up.
class LiveTv {
public:
    LiveTv(const std::string &fixturesDir, const std::string &mediaDir, const Catalogue &catalogue);

    const std::vector<Channel> &channels() const { return m_channels; }
    const std::vector<ChannelGenre> &genres() const { return m_genres; }
    const Channel *channel(const std::string &id) const;
    const ChannelGenre *genre(const std::string &key) const;

    std::vector<Airing> schedule(const Channel &channel, TimePoint from, TimePoint to) const;
    std::optional<Airing> onAir(const Channel &channel, TimePoint now) const;

    Json channelDto(const Channel &channel) const;
    Json genreDto(const ChannelGenre &genre) const;
    Json epgDto(const Channel &channel, const Airing &airing) const;
    std::string streamUrl(const Channel &channel) const { return m_catalogue.baseUrl() + "live/" + channel.id; }

    // The live media playlist of a channel at `now`; empty when no segments were made.
    std::string playlist(const Channel &channel, TimePoint now) const;
    // The file behind live segment `sequence`, if it lies in the window around `now`.
    std::optional<std::string> segmentFile(const Channel &channel, long long sequence, TimePoint now) const;

    // How many segments the channel's loop has before it starts again.
    size_t loopLength(const Channel &channel) const
    {
        return m_loops[static_cast<size_t>(channel.loop) % m_loops.size()].files.size();
    }

    static constexpr int kWindow = 6; // segments in a playlist

private:
    struct Loop {
        std::string dir;
        std::vector<std::string> files;
        double segmentSeconds = 2;
    };
    long long sequenceAt(const Loop &loop, TimePoint now) const;

    const Catalogue &m_catalogue;
    std::vector<Channel> m_channels;
    std::vector<ChannelGenre> m_genres;
    std::vector<Programme> m_programmes;
    std::vector<Loop> m_loops;
};

} // namespace devserver
