/*
 * Checks how the TV view model joins the channel list with the guide of what is on air, against a
 * scripted server. loadChannels() gets the channels first, from the cache when it holds them, then
 * asks the guide for their ids and attaches one programme to each match. A failed channel request
 * fails the load, while a failed guide request leaves the list without programmes. The services
 * and their channel cache are shared state, so init() renews them before each test.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "services/AppServices.h"
#include "services/ChannelCache.h"
#include "viewmodels/tv/TVViewModel.h"

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

namespace {

const std::string channelsPath = "/v1/channels";
const std::string onAirPath = "/v1/epg/on-air";

// The same n gives the id, title and tuner position, so onAirEntry(n, ...) belongs to this
// channel.
Json channelEntry(int n)
{
    return Json{{"id", idText(uuid(n))}, {"genreId", idText(uuid(900))}, {"title", "Канал " + std::to_string(n)},
                {"tunerPosition", n},
                {"timeshiftDuration", 0}};
}

// The programme runs from 2024 to 2099, so it counts as on air whatever the clock says when the
// tests run.
Json onAirEntry(int channel, const std::string &title)
{
    return Json{{"startDate", "2024-03-01T18:00:00.000Z"}, {"endDate", "2099-03-01T19:00:00.000Z"},
                {"channelId", idText(uuid(channel))}, {"programId", channel}, {"title", title}};
}

// Call this only once channels are loaded. An empty result means the channel is listed but has no
// current programme.
std::optional<QString> programOf(const TVViewModel &viewModel, size_t index)
{
    const auto &channel = viewModel.state().value()->channels.at(index);
    return channel->currentProgram ? std::optional(channel->currentProgram->title) : std::nullopt;
}

} // namespace

class TVViewModelTest : public ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The base set-up runs first, then the services are renewed and the two channels scripted.
        // The guide path is left to each test.
        ServerTestCase::init();
        // Each test is a run of its own: no channel list cached yet.
        useServer(m_server);
        m_server.on("GET", channelsPath, json(text(Json{{"items", Json::array({channelEntry(1), channelEntry(2)})},
                                                        {"totalCount", 2}})));
    }

    void programmesAreMergedAndRefreshed()
    {
        // The first answer lists channel 2 before channel 1 and names it twice, so matching must
        // go by id and not by position, and the first entry wins: "новости", not "позже". The
        // second answer omits channel 2.
        m_server.onSequence("GET", onAirPath,
                            {json(text(Json::array({onAirEntry(2, "новости"), onAirEntry(1, "фильм"),
                                                    onAirEntry(2, "позже")}))),
                             json(text(Json::array({onAirEntry(1, "сериал")})))});
        TVViewModel viewModel;
        viewModel.loadChannels();
        QCOMPARE(viewModel.status(), ViewModelStatus::Loading);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        // The guide request is the last one sent, after the channels. Its ids follow the list's
        // order, joined by an encoded comma.
        QCOMPARE(m_server.requests().back().rawQuery,
                 "channelIds=" + idText(uuid(1)) + "%2C" + idText(uuid(2)));
        QCOMPARE(programOf(viewModel, 0), std::optional<QString>("фильм"));
        QCOMPARE(programOf(viewModel, 1), std::optional<QString>("новости"));

        // A refresh keeps the list on screen; a channel whose programme is gone loses the old one.
        QList<ViewModelStatus::Status> seen;
        // Records the status at each change. The list must come out as a single Loaded, so a
        // refresh that passed through Loading would fail the comparison.
        connect(&viewModel, &TVViewModel::stateChanged, this, [&] { seen << viewModel.status(); });
        viewModel.loadChannels();
        QTRY_COMPARE(seen, QList({ViewModelStatus::Loaded}));
        QCOMPARE(programOf(viewModel, 0), std::optional<QString>("сериал"));
        QCOMPARE(programOf(viewModel, 1), std::nullopt);
    }

    void failures()
    {
        TVViewModel viewModel;
        m_server.on("GET", onAirPath, json(R"({"code":404})", 404));
        QTest::ignoreMessage(QtInfoMsg, "Error when load epg data");
        viewModel.loadChannels();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.state().value()->channels.size(), size_t(2));

        {
            ChannelCache &cache = *AppServices::current().channels;
            // The mutex guards the cached list, and the block ends before loadChannels() so it is
            // not held during the load. Without the clearing, the list kept from the first load
            // would be used and the 404 below never met.
            QMutexLocker lock(&cache.mutex);
            cache.channels.clear();
        }
        m_server.on("GET", channelsPath, json(R"({"code":404})", 404));
        QTest::ignoreMessage(QtInfoMsg, "Error when load channels");
        viewModel.loadChannels();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Failed);
        // retry() only takes the view model back to Idle here; no load has started when it
        // returns.
        viewModel.retry();
        QCOMPARE(viewModel.status(), ViewModelStatus::Idle);
    }

    void emptyListStillAsksForTheGuide()
    {
        m_server.on("GET", channelsPath, json(text(Json{{"items", Json::array()}, {"totalCount", 0}})));
        m_server.on("GET", onAirPath, json("[]"));
        TVViewModel viewModel;
        viewModel.loadChannels();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QVERIFY(viewModel.state().value()->channels.empty());
        // The guide is requested even with no channel ids to ask for, and its empty answer still
        // ends in Loaded.
        QCOMPARE(m_server.count("GET", onAirPath), 1);
    }

    void timerRunsOnlyWhileTheListIsShown()
    {
        m_server.on("GET", onAirPath, json("[]"));
        TVCalls calls = TVCalls::from(AppServices::current());
        calls.refreshInterval = 100ms;
        TVViewModel viewModel(calls);
        viewModel.loadChannels();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        // Three refresh intervals pass without setActive(true), and the count stays at the one
        // request made by the load itself.
        QTest::qWait(300);
        QCOMPARE(m_server.count("GET", onAirPath), 1);

        viewModel.setActive(true);
        QVERIFY(viewModel.refreshing());
        // Each announcement covers one firing of the timer, so the test announces one ahead of
        // each refresh it waits for.
        QTest::ignoreMessage(QtInfoMsg, "timer fired");
        QTRY_COMPARE(m_server.count("GET", onAirPath), 2);
        QCOMPARE(viewModel.status(), ViewModelStatus::Loaded);

        // Leaving the tab: idle, no timer, and a load under way publishes nothing.
        ScriptedAnswer slow = json("[]");
        // The server has counted the third request but holds its answer for 300 ms, so reset()
        // comes in the middle of a refresh. The 500 ms wait outlasts that answer, and the status
        // must still be Idle with no fourth request.
        slow.delayMs = 300;
        m_server.on("GET", onAirPath, slow);
        QTest::ignoreMessage(QtInfoMsg, "timer fired");
        QTRY_COMPARE(m_server.count("GET", onAirPath), 3);
        viewModel.reset();
        viewModel.setActive(false);
        QVERIFY(!viewModel.refreshing());
        QTest::qWait(500);
        QCOMPARE(viewModel.status(), ViewModelStatus::Idle);
        QCOMPARE(m_server.count("GET", onAirPath), 3);
    }
};

// Runs the tests with an event loop but no GUI, which the timers and network replies need. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TVViewModelTest)
#include "tst_tvviewmodel.moc"
