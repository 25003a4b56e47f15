/*
 * Covers an asset store that holds one page at a time, the keys of a digit pad, and the user
 * settings shared across the process. The store tests script a page for movies or serials, load it
 * and count assetsChanged to see when a page is published. Between them they check that a success
 * replaces the page, a failure keeps the old one, and an answer that arrives too late is dropped.
 * The settings test depends on no profile having been set earlier in the same process.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "services/AssetService.h"
#include "services/UserSettings.h"
#include "viewmodels/common/Unique.h"

#include <QSignalSpy>

#include <set>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Duration, rating and backgrounds are filled in so that a test can show the store does not carry
// them over.
Json listItem(int n, const char *type)
{
    return Json{{"id", idText(uuid(n))}, {"uri", "item-" + std::to_string(n)}, {"type", type},
                {"title", "Title " + std::to_string(n)}, {"duration", 5400}, {"kinopoiskRating", 7.5},
                {"backgrounds", Json::array({Json{{"width", 455}, {"height", 255}, {"url", "https://img.example/b.jpg"},
                                                  {"format", "jpg"}}})}};
}

} // namespace

class SmallServicesTest : public ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:

    void assetStorePublishesOnePage_data()
    {
        QTest::addColumn<bool>("movies");
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("type");
        QTest::newRow("movies") << true << std::string("/v1/assets/movies") << std::string("movie");
        QTest::newRow("serials") << false << std::string("/v1/assets/serials") << std::string("serial");
    }

    void assetStorePublishesOnePage()
    {
        QFETCH(bool, movies);
        QFETCH(std::string, path);
        QFETCH(std::string, type);
        // With 42 in total, 40 skipped and 2 taken, this is the last page. None of these numbers
        // equals what an unused store reports (0, 0 and 20), so a value that was not taken over
        // would show.
        m_server.on("GET", path,
                    json(text(Json{{"totalCount", 42}, {"skip", 40}, {"take", 2},
                                   {"items", Json::array({listItem(1, type.c_str()), listItem(2, type.c_str())})}})));
        AssetService store;
        QCOMPARE(store.assets().result().size(), size_t(0));
        QCOMPARE(store.assets().take(), std::optional<qint64>(20));
        // The spy is created before the load, so it counts the signal from loading as well as the
        // one from reset.
        QSignalSpy changed(&store, &AssetService::assetsChanged);

        QCoro::waitFor(movies ? store.loadMovies(40, 2) : store.loadSerials(40, 2));
        QCOMPARE(m_server.requests().front().rawQuery, std::string("skip=40&take=2"));
        // One load gives one signal, sent once the page is in place.
        QCOMPARE(changed.count(), 1);
        const auto &assets = store.assets();
        QCOMPARE(assets.totalCount(), qint64(42));
        QCOMPARE(assets.skip(), std::optional<qint64>(40));
        QCOMPARE(assets.take(), std::optional<qint64>(2));
        QCOMPARE(assets.result().size(), size_t(2));
        const AssetModel &first = assets.result().front();
        QCOMPARE(first.id, uuid(1));
        QCOMPARE(first.uri, QStringLiteral("item-1"));
        QCOMPARE(first.title, QStringLiteral("Title 1"));
        // Only id, uri and title are carried over.
        QVERIFY(!first.poster && !first.duration && !first.kinopoiskRating);

        store.reset();
        // The count is cumulative: one from the load and one from the reset. A reset brings back
        // the starting values, not the skip and take of the last request.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(store.assets().result().size(), size_t(0));
        QCOMPARE(store.assets().totalCount(), qint64(0));
        QCOMPARE(store.assets().skip(), std::optional<qint64>(0));
        QCOMPARE(store.assets().take(), std::optional<qint64>(20));
    }

    // The first load fills the store with one item; the second gets a 500. The error must reach
    // the caller while the item stays and no signal is sent.
    void assetStoreKeepsItsPageOnFailure()
    {
        m_server.on("GET", "/v1/assets/movies", json(text(Json{{"totalCount", 1}, {"items", Json::array({listItem(1, "movie")})}})));
        AssetService store;
        QCoro::waitFor(store.loadMovies(0, 20));
        m_server.on("GET", "/v1/assets/movies", json("{}", 500));
        // Created after the first load, so the zero expected below refers to the failed load
        // alone.
        QSignalSpy changed(&store, &AssetService::assetsChanged);

        // Wraps the load, whose result is not used, in a task that yields a value, the form
        // outcomeOf is given elsewhere. The int means nothing; an error from the load passes
        // through co_await.
        struct Probe
        {
            static QCoro::Task<int> load(AssetService &s)
            {
                co_await s.loadMovies(20, 20);
                co_return 0;
            }
        };
        const auto outcome = outcomeOf(Probe::load(store));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::status);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.assets().result().size(), size_t(1));
    }

    // A page asked for earlier that arrives after a newer load (or a reset) must not replace it.
    void assetStoreDropsAStaleAnswer_data()
    {
        QTest::addColumn<bool>("resetInstead");
        QTest::newRow("newer load") << false;
        QTest::newRow("reset") << true;
    }

    // The movies answer is held back for 400 ms, so the serials load or the reset is finished
    // before it arrives. The two pages differ in size, one item against two, so the final total
    // tells whose page is shown.
    void assetStoreDropsAStaleAnswer()
    {
        QFETCH(bool, resetInstead);
        ScriptedAnswer slow = json(text(Json{{"totalCount", 1}, {"items", Json::array({listItem(1, "movie")})}}));
        slow.delayMs = 400;
        m_server.on("GET", "/v1/assets/movies", slow);
        m_server.on("GET", "/v1/assets/serials",
                    json(text(Json{{"totalCount", 2}, {"items", Json::array({listItem(2, "serial"), listItem(3, "serial")})}})));
        AssetService store;
        QSignalSpy changed(&store, &AssetService::assetsChanged);

        // The task starts running at the call, so its request is older than whatever follows even
        // though it is awaited last.
        auto older = store.loadMovies(0, 20);
        if (resetInstead) {
            store.reset();
        } else {
            QCoro::waitFor(store.loadSerials(0, 20));
            QCOMPARE(store.assets().totalCount(), qint64(2));
        }
        // Taken after the newer load or the reset, so any further signal could come just from the
        // older answer.
        const int published = changed.count();
        // The older load has to be waited for, or the checks would run before its answer had a
        // chance to do harm. The task can be moved but not copied.
        QCoro::waitFor(std::move(older));
        QCOMPARE(changed.count(), published);
        QCOMPARE(store.assets().totalCount(), resetInstead ? qint64(0) : qint64(2));
        QCOMPARE(store.assets().result().size(), resetInstead ? size_t(0) : size_t(2));
    }

    // The order is that of a phone pad, with 0 after 9. Ten distinct ids in the set prove that no
    // two keys share one.
    void digitPadHasTenKeysWithTheirOwnIds()
    {
        const auto pad = Unique::digitPad();
        std::vector<qint64> values;
        std::set<QUuid> ids;
        for (const auto &key : pad) {
            values.push_back(key.value);
            ids.insert(key.id);
        }
        QCOMPARE(values, (std::vector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
        QCOMPARE(ids.size(), size_t(10));

        // Made again: the same numbers, new keys.
        const auto again = Unique::digitPad();
        for (size_t i = 0; i < pad.size(); ++i) {
            QCOMPARE(again[i].value, pad[i].value);
            QVERIFY(again[i].id != pad[i].id);
        }
        // A plain number converts to a key implicitly and gets an id of its own on the way.
        const Unique literal = 7;
        QCOMPARE(literal.value, qint64(7));
        QVERIFY(!literal.id.isNull());
    }

    // The first checks see the state before any setProfile: an empty name but an id that is not
    // null. The profile set here stays for the rest of the process, so a test that needs the
    // starting state has to come before this one.
    void sharedUserSettingsHoldACopy()
    {
        QCOMPARE(UserSettings::shared().profile.name, QString());
        QVERIFY(!UserSettings::shared().profile.id.isNull());
        QVERIFY(!UserSettings::shared().profile.isChild);
        QCOMPARE(&UserSettings::shared(), &UserSettings::shared());

        ProfileModel profile(uuid(5), QStringLiteral("Маша"), std::nullopt, true, MpaaRating::PG, QStringLiteral("1234"),
                             false);
        UserSettings::setProfile(profile);
        // Changing the local object after handing it over shows that the settings keep a copy: the
        // name read below is still the old one.
        profile.name = QStringLiteral("changed afterwards");
        QCOMPARE(UserSettings::shared().profile.id, uuid(5));
        QCOMPARE(UserSettings::shared().profile.name, QStringLiteral("Маша"));
        QVERIFY(UserSettings::shared().profile.isChild);
    }
};

QTEST_GUILESS_MAIN(SmallServicesTest)
#include "tst_smallservices.moc"
