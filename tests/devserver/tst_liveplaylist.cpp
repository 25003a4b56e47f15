/*
 * Checks the live channel of the demo back end against a clock that the test moves by hand, so a
 * whole programme loop passes without waiting. Before each test a new server is given that clock,
 * and the address of its first channel becomes the base of the requests. Fetched playlists are
 * reduced to sequence numbers and tags, which the tests compare with plain arithmetic on 2 s
 * segments and the loop length. The programme guide is held to the same clock.
 */
#include "DemoClient.h"

#include <demo/DemoBackend.h>

#include <QtTest>

#include <sstream>

using namespace quenvia::test;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// The -1 defaults stand for a tag that was not seen. A failed fetch returns this same empty state,
// which the comparisons in the tests then reject.
struct Playlist {
    long long mediaSequence = -1;
    long long discontinuitySequence = -1;
    std::vector<long long> segments;          // sequence numbers, in order
    std::vector<long long> discontinuityBefore; // segments that a discontinuity tag precedes
    bool ended = false;
};

Playlist parse(const std::string &text)
{
    Playlist p;
    std::istringstream in(text);
    std::string line;
    bool discontinuity = false;
    while (std::getline(in, line)) {
        // The offsets 22 and 30 are the lengths of the two tags with their colons. The plain
        // discontinuity tag is compared as a whole line, so it is not confused with the longer tag
        // that starts the same way.
        if (line.rfind("#EXT-X-MEDIA-SEQUENCE:", 0) == 0)
            p.mediaSequence = std::stoll(line.substr(22));
        else if (line.rfind("#EXT-X-DISCONTINUITY-SEQUENCE:", 0) == 0)
            p.discontinuitySequence = std::stoll(line.substr(30));
        else if (line == "#EXT-X-DISCONTINUITY")
            discontinuity = true;
        else if (line == "#EXT-X-ENDLIST")
            p.ended = true;
        else if (line.rfind("seg_", 0) == 0) {
            // Drops "seg_" in front and ".ts" behind, seven characters in all: "seg_125.ts" has
            // 10, which leaves the 3 digits of 125.
            p.segments.push_back(std::stoll(line.substr(4, line.size() - 7)));
            if (discontinuity)
                p.discontinuityBefore.push_back(p.segments.back());
            // The flag is cleared after every segment, so a tag counts for the next segment alone,
            // even with other lines in between.
            discontinuity = false;
        }
    }
    return p;
}

} // namespace

class TestLivePlaylist : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<ScriptedServer>(true);
        m_server->demo()->setClock(m_clock.clock());
        // Points into the server's own channel list, so it is valid only until cleanup() destroys
        // that server, and each init() has to fetch it again.
        m_channel = &m_server->demo()->liveTv().channels().front();
        m_base = "/live/" + m_channel->id + "/";
    }
    void cleanup() { m_server.reset(); }

    void slidesWithTheClock();
    void discontinuitiesMarkTheLoop();
    void servesOnlyLiveSegments();
    void programmeGuideFollowsTheClock();

private:
    Playlist fetch(DemoClient &api)
    {
        const DemoReply reply = api.get(m_base + "playlist.m3u8");
        if (reply.status != 200 || reply.header("Content-Type") != "application/vnd.apple.mpegurl")
            return {};
        return parse(reply.body);
    }

    // Declared before the server, so it is destroyed after it. The time is not reset between
    // tests, which is why each one sets it before its first request.
    ManualClock m_clock;
    std::unique_ptr<ScriptedServer> m_server;
    const devserver::Channel *m_channel = nullptr;
    std::string m_base;
};

void TestLivePlaylist::slidesWithTheClock()
{
    DemoClient api(*m_server);
    m_clock.set(devserver::TimePoint(1'800'000'001'000ms)); // 1 s into a 2 s segment
    const Playlist first = fetch(api);
    QVERIFY(!first.ended);
    QCOMPARE(first.segments.size(), size_t(devserver::LiveTv::kWindow));
    QCOMPARE(first.segments.front(), first.mediaSequence);
    for (size_t i = 1; i < first.segments.size(); ++i)
        QCOMPARE(first.segments[i], first.segments[i - 1] + 1);

    // Within the same segment nothing moves; one segment later the window moves by one.
    m_clock.advance(900ms);
    QCOMPARE(fetch(api).mediaSequence, first.mediaSequence);
    // 1 s into a segment plus 0.9 s is still inside it; another 1.1 s makes 3 s, which is 1 s into
    // the next one.
    m_clock.advance(1100ms);
    const Playlist next = fetch(api);
    QCOMPARE(next.mediaSequence, first.mediaSequence + 1);
    QCOMPARE(next.segments.front(), first.segments[1]);

    m_clock.advance(60s);
    // 60 s are 30 segments of 2 s, on top of the one step already made.
    QCOMPARE(fetch(api).mediaSequence, first.mediaSequence + 31);
}

void TestLivePlaylist::discontinuitiesMarkTheLoop()
{
    DemoClient api(*m_server);
    const long long loop = static_cast<long long>(m_server->demo()->liveTv().loopLength(*m_channel));
    // With a loop longer than the window, a playlist can contain at most one loop start.
    QVERIFY(loop > devserver::LiveTv::kWindow);
    // Walk a whole loop and a bit, one segment at a time.
    m_clock.set(devserver::TimePoint(1'800'000'000'500ms));
    long long tags = 0;
    // The clock starts half a second into a segment and moves by a whole one each round, so no
    // fetch falls on a boundary. More rounds than the loop has segments guarantee that a loop
    // start comes by.
    for (long long step = 0; step < loop + 3; ++step, m_clock.advance(2s)) {
        const Playlist p = fetch(api);
        QCOMPARE(p.discontinuitySequence, p.mediaSequence / loop);
        for (long long seq : p.discontinuityBefore)
            QCOMPARE(seq % loop, 0LL);
        // The first segment is exempt because the sequence number already counts its loop start:
        // with a loop of 10 and a window from 30, 30 / 10 is 3 with or without a tag.
        for (long long seq : p.segments)
            if (seq % loop == 0 && seq != p.mediaSequence)
                QVERIFY(std::count(p.discontinuityBefore.begin(), p.discontinuityBefore.end(), seq) == 1);
        tags += static_cast<long long>(p.discontinuityBefore.size());
    }
    QVERIFY(tags > 0);
}

void TestLivePlaylist::servesOnlyLiveSegments()
{
    DemoClient api(*m_server);
    const long long loop = static_cast<long long>(m_server->demo()->liveTv().loopLength(*m_channel));
    m_clock.set(devserver::TimePoint(1'800'000'001'000ms));
    const Playlist p = fetch(api);
    const long long newest = p.segments.back();
    const DemoReply segment = api.get(m_base + "seg_" + std::to_string(newest) + ".ts");
    QCOMPARE(segment.status, 200);
    QCOMPARE(QString::fromStdString(segment.header("Content-Type")), QStringLiteral("video/mp2t"));
    // More than 188 bytes means more than a single transport stream packet.
    QVERIFY(segment.body.size() > 188 && segment.body[0] == 0x47); // MPEG-TS sync byte
    QVERIFY(api.get(m_base + "seg_" + std::to_string(newest - 1) + ".ts").body != segment.body);
    // The segment after the newest has not aired yet, and one 100 back has long left the window;
    // both must be refused, as must a name without a number.
    QCOMPARE(api.get(m_base + "seg_" + std::to_string(newest + 1) + ".ts").status, 404);
    QCOMPARE(api.get(m_base + "seg_" + std::to_string(newest - 100) + ".ts").status, 404);
    QCOMPARE(api.get(m_base + "seg_x.ts").status, 404);

    // One loop later the same picture comes round again.
    m_clock.advance(std::chrono::seconds(2 * loop));
    // 2 * loop seconds are exactly one loop of segments, so the number has grown by loop while the
    // content repeats.
    QCOMPARE(api.get(m_base + "seg_" + std::to_string(newest + loop) + ".ts").body, segment.body);
    QCOMPARE(api.get("/live/" + devserver::uuidFromKey("channel/none") + "/playlist.m3u8").status, 404);
}

void TestLivePlaylist::programmeGuideFollowsTheClock()
{
    DemoClient api(*m_server);
    api.anonymous();
    // This is 08:00 UTC on 15 January 2027, inside the day whose schedule is requested further
    // down.
    m_clock.set(devserver::TimePoint(1'800'000'000'000ms));
    auto onAir = [&] {
        const json list = api.get("/v1/epg/on-air?channelIds=" + m_channel->id).json();
        // Anything but exactly one entry becomes a null value, which the is_object() check then
        // catches.
        return list.size() == 1 ? list[0] : json();
    };
    const json now = onAir();
    QVERIFY(now.is_object());
    const auto start = devserver::parseDate(now["startDate"]);
    const auto end = devserver::parseDate(now["endDate"]);
    QVERIFY(start && end);
    QVERIFY(*start <= m_clock.clock()() && m_clock.clock()() < *end);

    // A programme includes its start but not its end, so at the very moment of the end the next
    // one must be on air.
    m_clock.set(*end);
    const json next = onAir();
    QVERIFY(next["programId"] != now["programId"]);
    QCOMPARE(next["startDate"], now["endDate"]);

    // The schedule of a day covers it without gaps.
    const json day = api.get("/v1/epg/schedule?channelIds=" + m_channel->id
                             + "&startDate=2027-01-15T00:00:00Z&endDate=2027-01-16T00:00:00Z")
                         .json();
    // Makes sure there are enough neighbours to compare, since the loop below would pass on an
    // empty list.
    QVERIFY(day["items"].size() > 5);
    for (size_t i = 1; i < day["items"].size(); ++i)
        QCOMPARE(day["items"][i]["startDate"], day["items"][i - 1]["endDate"]);
}

QTEST_GUILESS_MAIN(TestLivePlaylist)
#include "tst_liveplaylist.moc"
