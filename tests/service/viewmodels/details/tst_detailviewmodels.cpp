/*
 * Runs the film, series, seasons and person view models against one scripted HTTP server and
 * checks both the requests that reach it and the state they publish. A test scripts answers by
 * method and path, lets a view model appear or load, then spins the event loop with QTRY macros
 * until the expected state or request count shows up. The server is shared by the whole class, so
 * init() wipes its scripts and request log before a test starts. The film and series helpers lay
 * down a full set of good answers; a test that needs a different one scripts that path again
 * afterwards, since the later script replaces the earlier.
 */
#include <QTest>

#include "DetailFixtures.h"
#include "services/AuthService.h"
#include "storage/TokenStore.h"
#include "viewmodels/details/AssetDetailMapper.h"
#include "services/FavoritesService.h"
#include "viewmodels/details/MovieDetailViewModel.h"
#include "viewmodels/details/PersonViewModel.h"
#include "viewmodels/details/SeasonViewModel.h"
#include "viewmodels/player/LeavingSaves.h"
#include "api/BookmarksApiClient.h"
#include "viewmodels/details/SerialDetailViewModel.h"

#include <QStandardPaths>

#include <memory>

using namespace quenvia;
using namespace quenvia::test;

namespace {

const QUuid film = uuid(1);
const QUuid series = uuid(2);
const QUuid person = uuid(3);
// The series tests arrange these as {{e11, e12}, {e21}}: two episodes in the first season and one
// in the second. In zero-based terms e12 is season 0, episode 1, and e21 is season 1, episode 0.
const QUuid e11 = uuid(11), e12 = uuid(12), e21 = uuid(21);

// Scripts and counts go by path without the query. Sequels and similar titles differ only in
// relationType, so one on() script answers both rows, and telling them apart takes onSequence() or
// a look at the raw query.
const std::string relatedPath(const QUuid &id)
{
    return assetPath(id) + "/related";
}

// Adding and removing a favourite use this same path; only the method differs, POST or DELETE.
std::string item(const QUuid &id)
{
    return favoritesPath + "/" + idText(id);
}

// A null date stands for no subscription check under way, so appear() loads without refreshing the
// token first.
const QDateTime noCheck;

} // namespace

class DetailViewModelsTest : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;

    // The requests that reached the server, as "METHOD path?query".
    QStringList sent() const
    {
        // Lines keep the order in which the server received the requests, which lets tests compare
        // whole sequences or positions.
        QStringList lines;
        for (const auto &request : m_server.requests())
            lines << QString::fromStdString(request.method + " " + request.target);
        return lines;
    }

    // The record carries the type "serial" on purpose: the film page must still publish a movie.
    // The favourites list already contains the film, so a test that wants an unstarred start has
    // to replace that answer.
    void scriptFilm(bool playable = true)
    {
        m_server.on("GET", assetPath(film), json(text(assetRecord(film, "serial", "Фильм", playable))));
        m_server.on("GET", favoritesPath, json(text(page(Json::array({favoriteEntry(film)})))));
        m_server.on("GET", relatedPath(film), json(text(page(Json::array({listItem(uuid(5), "serial", "сиквел")})))));
    }

    // Favourites, related titles, bookmarks and history all answer with empty lists, so a series
    // test overrides just the one it is about. The override must come after this call, or it is
    // replaced itself.
    void scriptSerial()
    {
        m_server.on("GET", assetPath(series), json(text(serialRecord(series, {{e11, e12}, {e21}}))));
        m_server.on("GET", favoritesPath, json(text(page(Json::array()))));
        m_server.on("GET", relatedPath(series), json(text(page(Json::array()))));
        m_server.on("GET", "/v1/bookmarks/assets/" + idText(series), json("[]"));
        m_server.on("GET", "/v1/watched/assets/" + idText(series), json("[]"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate locations, so it has to be on before
        // anything looks up a path to store data in.
        QStandardPaths::setTestModeEnabled(true);
        useServer(m_server);
    }

    // Qt Test calls this before each test function and before each data row. Favourites are stored
    // outside the view models, so without clearing them a star set by one test would show up in
    // the next.
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        FavoritesService::clearStoredFavorites();
    }

    void filmLoadsInOrderAndPublishesOnce()
    {
        scriptFilm();
        MovieDetailViewModel viewModel(film);
        // The status is read inside the signal handler, so the list holds one entry per published
        // change, in order, including a brief Loading that polling could miss.
        QList<ViewModelStatus::Status> seen;
        connect(&viewModel, &AssetDetailViewModel::stateChanged, this, [&] { seen << viewModel.status(); });
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);

        const QString id = QString::fromStdString(idText(film));
        // The four requests go out one after another: the record, the favourites, the sequels,
        // then the similar titles. Comparing the full list also catches an extra or repeated
        // request.
        QCOMPARE(sent(), QStringList({"GET /v1/assets/" + id, "GET /v1/favorites/assets?skip=0",
                                      "GET /v1/assets/" + id + "/related?relationType=sequel&skip=0&take=12",
                                      "GET /v1/assets/" + id + "/related?relationType=similar&skip=0&take=12"}));
        // Four answers lead to just two signals: favourites and related rows are folded into the
        // single Loaded publication.
        QCOMPARE(seen, QList({ViewModelStatus::Loading, ViewModelStatus::Loaded}));
        const AssetModel *model = viewModel.model();
        QCOMPARE(model->title, QStringLiteral("Фильм"));
        // The record said "serial", yet the page's own model is a movie. The related title two
        // checks below came with the same type and keeps it, so the override applies to the page's
        // asset alone.
        QCOMPARE(model->assetType, AssetType::movie);
        QCOMPARE(model->duration, std::optional<qint64>(89));
        QCOMPARE(model->genres, std::optional<QString>("драма, комедия, триллер"));
        QCOMPARE(model->sequels->size(), size_t(1));
        QCOMPARE(model->sequels->front().assetType, AssetType::serial);
        QCOMPARE(model->similar->size(), size_t(1));
        QVERIFY(viewModel.isFavorites());
        QVERIFY(model->isFavorites);

        // A reload keeps the page loaded: it never passes through loading.
        seen.clear();
        viewModel.loadMovie(film, false);
        // The wait matches on exactly one Loaded entry. Had the reload gone through Loading, the
        // list would start with that and never become equal.
        QTRY_COMPARE(seen, QList({ViewModelStatus::Loaded}));
    }

    // A related answer far longer than the 12 titles asked for keeps those 12.
    void overlongRelatedAnswerKeepsWhatWasAskedFor()
    {
        scriptFilm();
        // The scripted server ignores take=12 and returns 300 titles with ids 100 to 399, so the
        // cut to 12 has to happen on the client, for both related rows.
        Json many = Json::array();
        for (int i = 0; i < 300; ++i)
            many.push_back(listItem(uuid(100 + i), "movie", "похожий"));
        m_server.on("GET", relatedPath(film), json(text(page(many))));
        MovieDetailViewModel viewModel(film);
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.model()->sequels->size(), size_t(12));
        QCOMPARE(viewModel.model()->similar->size(), size_t(12));
        QCOMPARE(viewModel.similar()->count(), 12);
    }

    void tokenIsRefreshedOnlyWhileASubscriptionCheckIsPending_data()
    {
        QTest::addColumn<QDateTime>("checkUntil");
        QTest::addColumn<bool>("refreshes");
        // An offset of 600 seconds either way leaves ample margin, because the dates are fixed
        // when the rows are built and compared only later, when a row runs.
        QTest::newRow("pending") << QDateTime::currentDateTimeUtc().addSecs(600) << true;
        QTest::newRow("over") << QDateTime::currentDateTimeUtc().addSecs(-600) << false;
        QTest::newRow("none") << QDateTime() << false;
    }
    void tokenIsRefreshedOnlyWhileASubscriptionCheckIsPending()
    {
        QFETCH(QDateTime, checkUntil);
        QFETCH(bool, refreshes);
        scriptFilm();
        // Stored tokens give the refresh request something to send.
        TokenStore::saveAuthInfo(QStringLiteral("old.access.token"), QStringLiteral("old-refresh"));
        m_server.on("POST", "/v1/auth/refresh-token",
                    json(R"({"accessToken":"a.b.c","refreshToken":"r","expiresIn":"2031-01-02T03:04:05.678Z"})"));

        MovieDetailViewModel viewModel(film);
        viewModel.appear(checkUntil);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        const QStringList lines = sent();
        QCOMPARE(m_server.count("POST", "/v1/auth/refresh-token"), refreshes ? 1 : 0);
        // The position proves the order. With a refresh, the POST is request 0 and the film's
        // record request 1; without one, the record comes first at 0. The match is on the whole
        // line, so the related requests, which begin the same way, do not count.
        QCOMPARE(lines.indexOf("GET /v1/assets/" + QString::fromStdString(idText(film))), refreshes ? 1 : 0);
        // init() does not touch the token store, so the test signs out itself to keep its tokens
        // from reaching later tests.
        AuthService::logout();
    }

    void failuresOfTheLoad()
    {
        MovieDetailViewModel viewModel(film);
        m_server.on("GET", assetPath(film), json(R"({"code":500})", 500));
        // ignoreMessage() must be set up before the message is logged. It is also a check: Qt Test
        // fails the test if the message never comes.
        QTest::ignoreMessage(QtInfoMsg, "Error when load movie");
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Failed);
        // The record is the first link of the chain. When it fails, neither favourites nor related
        // titles are requested.
        QCOMPARE(m_server.count("GET", favoritesPath), 0);
        QCOMPARE(m_server.count("GET", relatedPath(film)), 0);

        // The retry goes back to idle and the next appearance loads the whole film.
        scriptFilm();
        // Has to follow scriptFilm(), which scripts the same path with a good answer.
        m_server.on("GET", relatedPath(film), json(R"({"code":500})", 500));
        viewModel.retry();
        // Checked without waiting: retry() resets the state at once and leaves the loading to the
        // next appear().
        QCOMPARE(viewModel.status(), ViewModelStatus::Idle);
        QTest::ignoreMessage(QtInfoMsg, "Error when load related");
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        // A failed related row does not fail the page. The row stays nullopt, which is distinct
        // from an empty list that was really answered.
        QCOMPARE(viewModel.model()->sequels, std::nullopt);
        QCOMPARE(viewModel.model()->similar, std::nullopt);
        // The similar titles are not asked for after the sequels failed.
        for (const auto &request : m_server.requests())
            QVERIFY(request.rawQuery.find("similar") == std::string::npos);

        // The second related row failing keeps the first.
        m_server.onSequence("GET", relatedPath(film),
                            {json(text(page(Json::array({listItem(uuid(5), "movie", "x")})))),
                             json(R"({"code":500})", 500)});
        QTest::ignoreMessage(QtInfoMsg, "Error when load related");
        viewModel.loadMovie(film, false);
        // The status is already Loaded from the previous load, so waiting on it would pass
        // immediately. The sequels were nullopt until now, which makes them the sign that the
        // reload has been published.
        QTRY_VERIFY(viewModel.model()->sequels.has_value());
        QCOMPARE(viewModel.model()->similar, std::nullopt);
    }

    // A page closed while one of its requests is under way asks for nothing more.
    void pageLeftBeforeTheAnswerPublishesNothing_data()
    {
        QTest::addColumn<bool>("isSeries");
        // The path whose answer is held back. For the film it is the first request; for the series
        // it is the bookmarks, asked for once the record has arrived and before the favourites.
        QTest::addColumn<std::string>("pending");
        QTest::newRow("film, its record pending") << false << assetPath(film);
        QTest::newRow("series, its bookmarks pending") << true << "/v1/bookmarks/assets/" + idText(series);
    }
    void pageLeftBeforeTheAnswerPublishesNothing()
    {
        QFETCH(bool, isSeries);
        QFETCH(std::string, pending);
        if (isSeries) {
            scriptSerial();
            ScriptedAnswer slow = json(text(Json::array()));
            slow.delayMs = 300;
            // Replaces the instant answer scripted by scriptSerial(), so the order of the two
            // calls matters.
            m_server.on("GET", pending, slow);
        } else {
            scriptFilm();
            ScriptedAnswer slow = json(text(assetRecord(film, "movie", "Фильм")));
            slow.delayMs = 300;
            m_server.on("GET", pending, slow);
        }
        std::unique_ptr<AssetDetailViewModel> viewModel;
        if (isSeries)
            viewModel = std::make_unique<SerialDetailViewModel>(series);
        else
            viewModel = std::make_unique<MovieDetailViewModel>(film);
        viewModel->appear(noCheck);
        // Waiting for the request to arrive makes sure the page is destroyed while the answer is
        // under way, not before anything was sent.
        QTRY_COMPARE(m_server.count("GET", pending), 1);
        viewModel.reset();
        // 500 ms outlasts the 300 ms delay, so a load that had survived the page would have had
        // time to send its next request.
        QTest::qWait(500);
        // The load ended with the page: nothing more was asked for.
        QCOMPARE(m_server.count("GET", "/v1/watched/assets/" + idText(series)), 0);
        QCOMPARE(m_server.count("GET", favoritesPath), 0);
        // Each kind of page is caught by its own next step: an empty bookmarks answer would lead a
        // series to the history, and a record would lead a film to the favourites.
        QCOMPARE(m_server.count("GET", relatedPath(isSeries ? series : film)), 0);
    }

    void aNewerLoadWins()
    {
        scriptFilm();
        ScriptedAnswer slow = json(text(assetRecord(film, "movie", "Старое")));
        slow.delayMs = 400;
        // Answers are handed out by order of arrival: the first load gets the old title after 400
        // ms, the second the new title at once. The old answer therefore comes in last.
        m_server.onSequence("GET", assetPath(film), {slow, json(text(assetRecord(film, "movie", "Новое")))});
        MovieDetailViewModel viewModel(film);
        int published = 0;
        connect(&viewModel, &AssetDetailViewModel::stateChanged, this, [&] {
            if (viewModel.status() == ViewModelStatus::Loaded)
                ++published;
        });
        viewModel.loadMovie(film, false);
        // The pause lets the first request reach the server and take the slow answer before the
        // second load starts.
        QTest::qWait(50);
        viewModel.loadMovie(film, false);
        QTRY_COMPARE(published, 1);
        // Waits past the 400 ms delay. The count must still be 1 afterwards, showing that the
        // overtaken load neither publishes nor replaces the new title.
        QTest::qWait(600);
        QCOMPARE(published, 1);
        QCOMPARE(viewModel.model()->title, QStringLiteral("Новое"));
    }

    void starSettlesOnTheReloadedList_data()
    {
        QTest::addColumn<bool>("startsFavorite");
        QTest::addColumn<ScriptedAnswer>("change");
        QTest::addColumn<ScriptedAnswer>("reloaded");
        QTest::addColumn<bool>("endsFavorite");
        const ScriptedAnswer with = json(text(page(Json::array({favoriteEntry(film)}))));
        const ScriptedAnswer without = json(text(page(Json::array())));
        const ScriptedAnswer failed = json(R"({"code":500})", 500);
        QTest::newRow("add accepted") << false << json("", 204) << with << true;
        QTest::newRow("add refused") << false << json(R"({"code":403})", 403) << without << false;
        // The change itself was accepted here, but the list could not be read again, so the star
        // falls back to where it started. In the other rows the reloaded list decides: "remove
        // refused" ends starred because the list still contains the film.
        QTest::newRow("add, list lost") << false << json("", 204) << failed << false;
        QTest::newRow("remove accepted") << true << json("", 204) << without << false;
        QTest::newRow("remove refused") << true << failed << with << true;
    }
    void starSettlesOnTheReloadedList()
    {
        QFETCH(bool, startsFavorite);
        QFETCH(ScriptedAnswer, change);
        QFETCH(ScriptedAnswer, reloaded);
        QFETCH(bool, endsFavorite);
        scriptFilm();
        if (!startsFavorite)
            m_server.on("GET", favoritesPath, json(text(page(Json::array()))));
        MovieDetailViewModel viewModel(film);
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.isFavorites(), startsFavorite);

        // The delay keeps the change running long enough to observe the busy state and to make the
        // second press.
        change.delayMs = 100;
        m_server.on(startsFavorite ? "DELETE" : "POST", item(film), change);
        // Set only after the page has loaded, so the first load sees the starting list and the
        // reload after the change sees this one.
        m_server.on("GET", favoritesPath, reloaded);
        // From here on a warning fails the test, so the refused change and the lost list must be
        // handled without logging one.
        QTest::failOnWarning(QRegularExpression(".*"));
        viewModel.toggleFavorite();
        // The star follows the press at once; a second press while it runs is ignored.
        QCOMPARE(viewModel.isFavorites(), !startsFavorite);
        QVERIFY(viewModel.favoriteBusy());
        viewModel.toggleFavorite();
        QTRY_VERIFY(!viewModel.favoriteBusy());
        // Compared without a further wait: the busy flag covers the change and the list reload
        // together, so the star is final once it drops.
        QCOMPARE(viewModel.isFavorites(), endsFavorite);
        // The ignored second press sent nothing the other way.
        QCOMPARE(m_server.count(startsFavorite ? "POST" : "DELETE", item(film)), 0);
    }

    void playButtonDetoursAndMarksForReload()
    {
        scriptFilm(false);
        MovieDetailViewModel viewModel(film);
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QVERIFY(!viewModel.needsReload());
        // Returning without a detour does not reload.
        viewModel.appear(noCheck);
        // An absence cannot be waited for, so the test gives an unwanted request 100 ms to show up
        // before counting.
        QTest::qWait(100);
        QCOMPARE(m_server.count("GET", assetPath(film)), 1);

        // The argument tells whether the user is signed in. Signed out leads to Auth; signed in
        // without access to the film leads to Subscriptions. Taking the detour is what sets
        // needsReload().
        QCOMPARE(viewModel.playTapped(false), AssetDetailViewModel::PlayAction::Auth);
        QVERIFY(viewModel.needsReload());
        QCOMPARE(viewModel.playTapped(true), AssetDetailViewModel::PlayAction::Subscriptions);

        // From now on every return reloads, without a token refresh.
        scriptFilm(true);
        // The same future date refreshes the token on a first appearance, as the "pending" row
        // shows. On a return after a detour it must not, hence the zero count below.
        viewModel.appear(QDateTime::currentDateTimeUtc().addSecs(600));
        QTRY_COMPARE(m_server.count("GET", assetPath(film)), 2);
        // The page stays Loaded during the reload, so the changed flag, not the status, shows that
        // the new record is in.
        QTRY_VERIFY(viewModel.model()->isAvailableForPlay);
        QCOMPARE(m_server.count("POST", "/v1/auth/refresh-token"), 0);
        QCOMPARE(viewModel.playTapped(true), AssetDetailViewModel::PlayAction::Play);
        QCOMPARE(viewModel.playAssetId(), film);
        // -1 means there is no saved position to resume from.
        QCOMPARE(viewModel.playPosition(), qint64(-1));
    }

    void seriesChoosesItsEpisodeFromTheBookmarks()
    {
        scriptSerial();
        // e21 was bookmarked a day later than e12, so it is the one to play, from position 90,
        // although e12 comes earlier in the series.
        m_server.on("GET", "/v1/bookmarks/assets/" + idText(series),
                    json(text(Json::array({bookmarkEntry(e12, 300, "2024-05-01T10:00:00Z"),
                                           bookmarkEntry(e21, 90, "2024-05-02T10:00:00Z")}))));
        SerialDetailViewModel viewModel(series);
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        const AssetModel *model = viewModel.model();
        QCOMPARE(model->episodeToPlay->title, QStringLiteral("Сезон 2 серия 1"));
        QCOMPARE(viewModel.playTapped(true), AssetDetailViewModel::PlayAction::Play);
        QCOMPARE(viewModel.playAssetId(), e21);
        QCOMPARE(viewModel.playPosition(), qint64(90));
        // Bookmarks answered: the history is not asked for. The order is the page's.
        QCOMPARE(m_server.count("GET", "/v1/watched/assets/" + idText(series)), 0);
        const QStringList lines = sent();
        // With a regular expression, indexOf() must match the whole line, which is why both
        // patterns end in ".*".
        QVERIFY(lines.indexOf(QRegularExpression("GET /v1/bookmarks.*")) < lines.indexOf(QRegularExpression("GET /v1/fav.*")));
        // The series' own flag stays false; the view model's follows the list.
        QVERIFY(!model->isFavorites);
        // A series' model reports movie as well, so this field does not tell a series page from a
        // film page.
        QCOMPARE(model->assetType, AssetType::movie);

        // "Выбрать сезон" hands the seasons screen the tree with the series' backdrop.
        const QuenviaRoute route = viewModel.seasonsRoute();
        const auto *seasons = route.as<QuenviaRoute::SeasonsView>();
        QVERIFY(seasons);
        QCOMPARE(seasons->serialId, series);
        QCOMPARE(seasons->serialTitle, QStringLiteral("Сериал"));
        QCOMPARE(seasons->poster, model->background);
        QCOMPARE(seasons->seasons.size(), size_t(2));
        SeasonViewModel fromRoute;
        fromRoute.setRoute(route);
        // One call covers one message, and the two bookmarks log one each.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        fromRoute.appear();
        QTRY_COMPARE(fromRoute.status(), ViewModelStatus::Loaded);
        // Seasons are indexed from zero: 1 is the second season, where the newest bookmark, e21,
        // sits.
        QCOMPARE(fromRoute.currentSeasonIndex(), 1);
        QCOMPARE(fromRoute.seasons()->episodesAt(1)->rows().front().bookmarkPosition, std::optional<qint64>(90));
    }

    void seriesWithoutBookmarksReadsTheHistory()
    {
        scriptSerial();
        // The history says e12 was watched. It is the last episode of its season, so the one to
        // play is the next in order, e21 in the second season, with no position to resume.
        m_server.on("GET", "/v1/watched/assets/" + idText(series),
                    json(text(Json::array({Json{{"id", idText(e12)}, {"lastDate", "2024-05-01T10:00:00Z"}}}))));
        SerialDetailViewModel viewModel(series);
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.model()->episodeToPlay->title, QStringLiteral("Сезон 2 серия 1"));
        QCOMPARE(viewModel.playAssetId(), e21);
        QCOMPARE(viewModel.playPosition(), qint64(-1));
        QCOMPARE(m_server.count("GET", "/v1/watched/assets/" + idText(series)), 1);
    }

    void seriesWithoutEpisodesHasNothingToPlay()
    {
        scriptSerial();
        // Overrides the record with one that has no episodes, leaving the page loaded but with
        // nothing to start.
        m_server.on("GET", assetPath(series), json(text(serialRecord(series, {{}}))));
        SerialDetailViewModel viewModel(series);
        viewModel.appear(noCheck);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QVERIFY(!viewModel.model()->episodeToPlay);
        QCOMPARE(viewModel.playTapped(true), AssetDetailViewModel::PlayAction::None);
        // Signed out still goes to the login screen.
        QCOMPARE(viewModel.playTapped(false), AssetDetailViewModel::PlayAction::Auth);
    }

    // The player's leaving save is answered after the screen has shown again and fetched its marks.
    void seasonsFetchTheirMarksAgainOnceALeavingSaveIsAnswered()
    {
        const std::string bookmarksPath = "/v1/bookmarks/assets/" + idText(series);
        // The first fetch finds no marks; the second, due only after the save is answered, finds
        // e12 at 300.
        m_server.onSequence("GET", bookmarksPath,
                            {json("[]"), json(text(Json::array({bookmarkEntry(e12, 300, "2024-05-01T11:00:00Z")})))});
        ScriptedAnswer slowSave = json("", 204);
        slowSave.delayMs = 400;
        m_server.on("POST", "/v1/bookmarks/assets/" + idText(e12), slowSave);
        // Builds the season tree through the same mapper the series page uses, so the screen can
        // be tested without requesting the record.
        const auto record =
            decodeJsonValue<AssetDto>(serialRecord(series, {{e11, e12}, {e21}}), BaseApiClient::dateRule());
        SeasonViewModel viewModel(series, *AssetDetailMapper::serialModel(record).seasons);
        viewModel.appear();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.state().value()->at(0).episodes->at(1).bookmarkPosition, std::nullopt);

        // The shared instance takes the request as a callable, with the asset and position to
        // save. The client is created on the owner passed in, so the save does not hang on the
        // screen or on this test's objects.
        LeavingSaves::instance().save([](QObject *owner, QUuid id, qint64 position) {
            return BookmarksApiClient(owner).saveBookmarkReporting(id, position);
        }, e12, 300);
        // Half of the save's 400 ms delay: the save is still unanswered, so no second fetch may
        // have happened yet.
        QTest::qWait(200);
        QCOMPARE(m_server.count("GET", bookmarksPath), 1);
        QTRY_COMPARE(viewModel.state().value()->at(0).episodes->at(1).bookmarkPosition, std::optional<qint64>(300));
        QCOMPARE(m_server.count("GET", bookmarksPath), 2);

        // A save of an asset of another series fetches nothing.
        m_server.on("POST", "/v1/bookmarks/assets/" + idText(film), json("", 204));
        LeavingSaves::instance().save([](QObject *owner, QUuid id, qint64 position) {
            return BookmarksApiClient(owner).saveBookmarkReporting(id, position);
        }, film, 10);
        // Once the save is settled, a further 100 ms gives a mistaken fetch time to arrive.
        // Waiting here also leaves no save pending in the shared instance for the next test.
        QTRY_VERIFY(LeavingSaves::instance().isSettled());
        QTest::qWait(100);
        QCOMPARE(m_server.count("GET", bookmarksPath), 2);
    }

    void seasonsFetchTheirBookmarksOnEveryAppearance()
    {
        const std::string bookmarksPath = "/v1/bookmarks/assets/" + idText(series);
        // One answer per appearance: e11 at 120 first, then e11 moved on to 600 with e21 added at
        // 30.
        m_server.onSequence("GET", bookmarksPath,
                            {json(text(Json::array({bookmarkEntry(e11, 120, "2024-05-01T10:00:00Z")}))),
                             json(text(Json::array({bookmarkEntry(e11, 600, "2024-05-01T11:00:00Z"),
                                                    bookmarkEntry(e21, 30, "2024-05-01T11:00:00Z")})))});
        const auto record =
            decodeJsonValue<AssetDto>(serialRecord(series, {{e11, e12}, {e21}}), BaseApiClient::dateRule());
        SeasonViewModel viewModel(series, *AssetDetailMapper::serialModel(record).seasons);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        viewModel.appear();
        QCOMPARE(viewModel.status(), ViewModelStatus::Loading);
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.state().value()->at(0).episodes->at(0).bookmarkPosition, std::optional<qint64>(120));

        // Back from the player: fresh marks, the list stays on screen meanwhile.
        QList<ViewModelStatus::Status> seen;
        connect(&viewModel, &SeasonViewModel::stateChanged, this, [&] { seen << viewModel.status(); });
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        viewModel.appear();
        // A Loading entry would keep the list from ever matching, so this also proves the episodes
        // were not taken off the screen.
        QTRY_COMPARE(seen, QList({ViewModelStatus::Loaded}));
        QCOMPARE(m_server.count("GET", bookmarksPath), 2);
        QCOMPARE(viewModel.state().value()->at(0).episodes->at(0).bookmarkPosition, std::optional<qint64>(600));
        QCOMPARE(viewModel.state().value()->at(1).episodes->at(0).bookmarkPosition, std::optional<qint64>(30));
        // Two entries, not three: the fresh e11 mark replaces the one from the first appearance.
        QCOMPARE(viewModel.bookmarksDict()->size(), size_t(2));
        // The focus starts on the newest bookmarked episode (equal dates: the first listed).
        QCOMPARE(viewModel.currentSeasonIndex(), 0);
        QCOMPARE(viewModel.currentEpisodeIndex(), 0);
        QCOMPARE(viewModel.seasons()->count(), 2);
        QCOMPARE(viewModel.seasons()->episodesAt(1)->rows().front().bookmarkPosition, std::optional<qint64>(30));
    }

    void seasonsWithoutEpisodesAskForNothing()
    {
        // Covers both forms of a season without episodes, nullopt and an empty vector. Both are
        // dropped, so the state is Loaded with an empty list, reached inside appear() without a
        // request or a wait.
        SeasonViewModel viewModel(series, {SeasonModel(uuid(40), {}, {}, 1, std::nullopt),
                                           SeasonModel(uuid(41), {}, {}, 2, std::vector<AssetModel>{})});
        viewModel.appear();
        QCOMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QVERIFY(viewModel.state().value()->empty());
        QCOMPARE(m_server.requests().size(), size_t(0));
    }

    void personAssetsAreReplacedOnEveryLoad()
    {
        const std::string path = "/v1/persons/" + idText(person);
        Json answer{{"id", idText(person)}, {"uri", "p"}, {"firstName", "Анна"},
                    {"assets", Json::array({listItem(uuid(50), "movie", "a"), listItem(uuid(51), "episode", "b")})}};
        m_server.on("GET", path, json(R"({"code":404})", 404));
        PersonViewModel viewModel(person);
        QTest::ignoreMessage(QtInfoMsg, "Error when load assets");
        viewModel.appear();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Failed);
        QCOMPARE(m_server.requests().front().target, path + "?includeAssets=100");
        m_server.on("GET", path, json(text(answer)));
        // Forgets the failed request, so the count of 2 further down is made up of the load after
        // the retry and the explicit loadPerson().
        m_server.clearRequests();

        viewModel.retry();
        viewModel.appear();
        QTRY_COMPARE(viewModel.status(), ViewModelStatus::Loaded);
        QCOMPARE(viewModel.state().value()->size(), size_t(2));
        QCOMPARE(viewModel.state().value()->at(1).assetType, AssetType::episode);
        // A second load replaces the list instead of appending to it.
        viewModel.loadPerson(person);
        // The status is already Loaded, so the second request is awaited instead. The 100 ms after
        // it let the answer be applied; an appended list would then hold 4 entries.
        QTRY_COMPARE(m_server.count("GET", path), 2);
        QTest::qWait(100);
        QCOMPARE(viewModel.state().value()->size(), size_t(2));
    }
};

// Runs the tests under a QCoreApplication, whose event loop is enough for timers, signals and
// networking. The moc include that follows is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(DetailViewModelsTest)
#include "tst_detailviewmodels.moc"
