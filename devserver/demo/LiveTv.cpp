/*
 * Simulates live television from tables and a few looped video files. The constructor loads
 * genres, channels, programmes and two loops; afterwards everything is computed from the time
 * passed in, with no running state. The schedule fills each UTC day with the programmes of the
 * channel's genre, and onAir asks it for a single second. For video, time divided by the segment
 * length gives a sequence number, which playlist uses to list a window and segmentFile to pick a
 * file, so both must count alike.
 */
#include "demo/LiveTv.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver {

namespace {

constexpr long long kDay = 24 * 3600;

long long secondsOf(TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

TimePoint fromSeconds(long long s) { return TimePoint(std::chrono::seconds(s)); }

// Segment names and durations of an HLS media playlist written by ffmpeg.
bool readPlaylist(const std::string &path, std::vector<std::string> &files, double &duration)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#EXTINF:", 0) == 0)
            duration = std::stod(line.substr(8));
        else if (!line.empty() && line[0] != '#')
            files.push_back(line);
    }
    return !files.empty();
}

} // namespace

LiveTv::LiveTv(const std::string &dir, const std::string &mediaDir, const Catalogue &catalogue)
    : m_catalogue(catalogue)
{
    // Genres are loaded before channels, because the check in the next loop looks them up.
    for (const auto &row : readTable(dir + "/channel-genres.tsv", 3))
        m_genres.push_back({row[0], uuidFromKey("channel-genre/" + row[0]), row[1], std::stoi(row[2])});
    int index = 0;
    for (const auto &row : readTable(dir + "/channels.tsv", 6)) {
        // The fourth column is the tuner position, the fifth the timeshift in hours, so 2 becomes
        // 7200 seconds. The running index gives channels loops 0 and 1 in turn.
        Channel c{row[0], uuidFromKey("channel/" + row[0]), row[1], row[2], std::stoi(row[3]),
                  std::stoi(row[4]) * 3600, row[5].find("premium") != std::string::npos, index++ % 2};
        // Stopping here lets channelDto use the genre it finds without a null check.
        if (!genre(c.genreKey))
            throw std::runtime_error("devserver: channel " + c.key + " names an unknown genre");
        m_channels.push_back(c);
    }
    int number = 0;
    for (const auto &row : readTable(dir + "/programmes.tsv", 5))
        m_programmes.push_back({row[0], row[1], row[4], std::stoi(row[2]), std::stoi(row[3]), ++number});

    // The loops of set-up; without them the first film's low variant stands in.
    for (const char *name : {"a", "b"}) {
        Loop loop;
        loop.dir = mediaDir + "/live/" + name;
        if (!readPlaylist(loop.dir + "/index.m3u8", loop.files, loop.segmentSeconds)) {
            loop = Loop{};
            loop.dir = mediaDir + "/film/stream_1";
            readPlaylist(loop.dir + "/index.m3u8", loop.files, loop.segmentSeconds);
        }
        m_loops.push_back(loop);
    }
}

const Channel *LiveTv::channel(const std::string &id) const
{
    // Ids are matched in lower case, so a caller may send either case.
    const std::string wanted = lowerCase(id);
    for (const auto &c : m_channels)
        if (c.id == wanted)
            return &c;
    return nullptr;
}

const ChannelGenre *LiveTv::genre(const std::string &key) const
{
    for (const auto &g : m_genres)
        if (g.key == key)
            return &g;
    return nullptr;
}

std::vector<Airing> LiveTv::schedule(const Channel &channel, TimePoint from, TimePoint to) const
{
    std::vector<const Programme *> lineUp;
    for (const auto &p : m_programmes)
        if (p.genreKey == channel.genreKey)
            lineUp.push_back(&p);
    std::vector<Airing> airings;
    if (lineUp.empty())
        return airings;
    // Rounds down to a whole day also before 1970, where plain division would round towards zero:
    // second -1 gives (-1 - 86400 + 1) / 86400 = -1, not 0.
    const long long first = secondsOf(from) >= 0 ? secondsOf(from) / kDay : (secondsOf(from) - kDay + 1) / kDay;
    for (long long day = first; day * kDay < secondsOf(to); ++day) {
        // Each day runs the genre's line-up from a channel-specific place, so channels of a genre differ.
        long long t = day * kDay;
        // With three programmes, tuner position 4 and day 19675, the day starts at 19679 % 3 = 2,
        // the third programme; the next day starts at the first.
        size_t i = static_cast<size_t>((channel.tunerPosition + day) % static_cast<long long>(lineUp.size()));
        // The walk always begins at midnight, even if the caller wants only the evening, so slots
        // and times come out the same for every requested range.
        for (int slot = 0; t < (day + 1) * kDay; ++slot, i = (i + 1) % lineUp.size()) {
            // The last programme is cut at midnight: 90 minutes starting at 23:30 end after 30,
            // and the next day starts afresh.
            const long long end = std::min(t + lineUp[i]->minutes * 60LL, (day + 1) * kDay);
            // Keeps airings that overlap the range, including one already running at its start;
            // one that ends exactly at the start or begins exactly at the end is left out. The id
            // joins day and slot, so slot 3 of day 19675 is 19675003. It is the same on different
            // channels.
            if (end > secondsOf(from) && t < secondsOf(to))
                airings.push_back({lineUp[i], fromSeconds(t), fromSeconds(end), day * 1000 + slot});
            t = end;
        }
    }
    return airings;
}

std::optional<Airing> LiveTv::onAir(const Channel &channel, TimePoint now) const
{
    // Airings follow each other without gaps and change on whole seconds, so a one-second range
    // meets just one. It is empty only when the genre has no programmes.
    const auto airings = schedule(channel, now, now + std::chrono::seconds(1));
    if (airings.empty())
        return std::nullopt;
    return airings.front();
}

Json LiveTv::channelDto(const Channel &c) const
{
    const ChannelGenre *g = genre(c.genreKey);
    Json j;
    j["id"] = c.id;
    j["genreId"] = g->id;
    j["genre"] = g->title;
    j["title"] = c.title;
    j["images16x9"] = m_catalogue.images("channels/" + c.key, {"wide_40x24", "wide_407x230"}, "logo");
    j["images3x1"] = m_catalogue.images("channels/" + c.key, {"strip_324x112", "strip_355x112"}, "logo");
    j["streamUrl"] = streamUrl(c);
    j["tunerPosition"] = c.tunerPosition;
    j["timeshiftDuration"] = c.timeshiftSeconds;
    return j;
}

Json LiveTv::genreDto(const ChannelGenre &g) const
{
    Json image;
    image["width"] = 128;
    image["height"] = 128;
    image["url"] = m_catalogue.imageUrl("channel-genres/" + g.key + "/icon_128x128.jpg");
    image["format"] = "jpg";
    image["type"] = "icon";
    Json j;
    j["id"] = g.id;
    j["title"] = g.title;
    j["images"] = Json::array({image});
    j["displayOrder"] = g.displayOrder;
    return j;
}

Json LiveTv::epgDto(const Channel &c, const Airing &a) const
{
    Json j;
    j["startDate"] = isoDate(a.start);
    j["endDate"] = isoDate(a.end);
    j["channelId"] = c.id;
    j["programId"] = a.programId;
    j["title"] = a.programme->title;
    if (!a.programme->description.empty())
        j["description"] = a.programme->description;
    j["images16x9"] =
        m_catalogue.images("programmes/" + std::to_string(a.programme->number), {"still_407x230"}, "still");
    j["mpaaRating"] = a.programme->mpaaRating;
    return j;
}

long long LiveTv::sequenceAt(const Loop &loop, TimePoint now) const
{
    // Gives the segment in progress: with 6-second segments, 1200 seconds after the epoch is
    // number 200. Callers return early for a loop without files, before its duration is used as
    // the divisor.
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    return static_cast<long long>(std::floor(seconds / loop.segmentSeconds));
}

std::string LiveTv::playlist(const Channel &channel, TimePoint now) const
{
    const Loop &loop = m_loops[static_cast<size_t>(channel.loop) % m_loops.size()];
    if (loop.files.empty())
        return {};
    const long long count = static_cast<long long>(loop.files.size());
    // The newest segment is the one that has just been completed.
    const long long last = sequenceAt(loop, now) - 1;
    const long long first = last - kWindow + 1;
    std::ostringstream out;
    out << "#EXTM3U\n#EXT-X-VERSION:3\n";
    out << "#EXT-X-TARGETDURATION:" << static_cast<int>(std::ceil(loop.segmentSeconds)) << "\n";
    out << "#EXT-X-MEDIA-SEQUENCE:" << first << "\n";
    // Every return to the loop's start is a discontinuity; those before the window are counted here.
    out << "#EXT-X-DISCONTINUITY-SEQUENCE:" << (first >= 0 ? first / count : 0) << "\n";
    // The start time follows from the number alone, so a segment keeps its date in each later
    // playlist.
    const auto start = TimePoint(std::chrono::milliseconds(
        static_cast<long long>(std::llround(static_cast<double>(first) * loop.segmentSeconds * 1000))));
    out << "#EXT-X-PROGRAM-DATE-TIME:" << isoDate(start) << "\n";
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", loop.segmentSeconds);
    for (long long seq = first; seq <= last; ++seq) {
        // A loop start that opens the window is already in the count above: for first = 200 and 10
        // files, 200 / 10 = 20 includes it, so a tag here would count it twice.
        if (seq != first && seq % count == 0)
            out << "#EXT-X-DISCONTINUITY\n";
        out << "#EXTINF:" << duration << ",\nseg_" << seq << ".ts\n";
    }
    return out.str();
}

std::optional<std::string> LiveTv::segmentFile(const Channel &channel, long long sequence, TimePoint now) const
{
    const Loop &loop = m_loops[static_cast<size_t>(channel.loop) % m_loops.size()];
    if (loop.files.empty() || sequence < 0)
        return std::nullopt;
    const long long newest = sequenceAt(loop, now) - 1;
    // A player may still fetch segments that have just left the window.
    if (sequence > newest || sequence < newest - 3 * kWindow)
        return std::nullopt;
    // Sequence numbers grow without end while the files repeat: with 10 files, 199 is the last
    // file and 200 the first again.
    return loop.dir + "/" + loop.files[static_cast<size_t>(sequence % static_cast<long long>(loop.files.size()))];
}

} // namespace devserver
