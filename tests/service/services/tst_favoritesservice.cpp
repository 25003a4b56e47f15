/*
 * Checks how FavoritesService combines the list from the API with the copy it stores under the key
 * "favorites". Before each test, init supplies a new temporary cache and an answer with two
 * favourites, and the tests then replace just the answers they need. Adding or removing sends the
 * change and then reloads the list, so the new list answer must be registered before the change is
 * made. The count of list requests shows whether a question was answered from the stored copy, and
 * the cache's clock is moved by hand to let that copy expire.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "storage/TokenStore.h"
#include "services/FavoritesService.h"

#include <QFile>
#include <QTimer>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// The series is the one the episode belongs to, but it is not on the list itself. That makes it
// the id to add, or to ask about when the answer should be no.
const QUuid film = uuid(1);
const QUuid series = uuid(2);
const QUuid episode = uuid(3);

// The serialId key is left out when there is none, instead of being sent as null.
Json favorite(const QUuid &id, const char *type, const char *date, std::optional<QUuid> serialId = {})
{
    Json item{{"id", idText(id)}, {"type", type}, {"createDate", date}};
    if (serialId)
        item["serialId"] = idText(*serialId);
    return item;
}

// Dates in the forms the API sends; the cache keeps them in its own form.
const Json twoFavorites = Json::array({favorite(film, "movie", "2024-03-01T10:15:30.123+03:00"),
                                       favorite(episode, "episode", "2024-02-29T23:59:59Z", series)});

std::string favoritesAnswer(const Json &items)
{
    return text(page(items));
}

// Expected lists are decoded from the same JSON the server sends, so comparing them covers the
// dates as well without building the objects by hand.
std::vector<FavoritesDto> decoded(const Json &items)
{
    return decodeJsonValue<std::vector<FavoritesDto>>(items, BaseApiClient::dateRule());
}

const std::string listPath = "/v1/favorites/assets";

std::string itemPath(const QUuid &id)
{
    return listPath + "/" + idText(id);
}

} // namespace

class FavoritesServiceTest : public ServerTestCase
{
    Q_OBJECT
    std::unique_ptr<TemporaryCache> m_cache;

    // Changes go to item paths with POST or DELETE, so they do not add to this count.
    int listRequests() const { return m_server.count("GET", listPath); }

private Q_SLOTS:
    // Qt Test calls the init of the test class itself, so the base class's init has to be called
    // from here or it would not run.
    void init()
    {
        ServerTestCase::init();
        // Favourites live in the area of who is watching.
        m_cache = std::make_unique<TemporaryCache>(QString::fromLatin1(TokenStore::identityCacheName));
        m_server.on("GET", listPath, json(favoritesAnswer(twoFavorites)));
    }

    void listIsAskedForWithTheFixedQueryAndStored()
    {
        const FavoritesService service(m_cache->open());
        QCOMPARE(QCoro::waitFor(service.getFavorites(false)), decoded(twoFavorites));
        QCOMPARE(m_server.requests().front().target, std::string("/v1/favorites/assets?skip=0"));

        // The stored list reads back equal, dates included, after a restart.
        TemporaryCache::restart();
        // Reads the cache directly instead of asking the service, so a request cannot stand in for
        // a list that was not stored.
        QCOMPARE(m_cache->open()->read<std::vector<FavoritesDto>>(QStringLiteral("favorites")), decoded(twoFavorites));
    }

    // A new service is made for each question, so what they share is the stored entry and not the
    // object. At 899 seconds it still counts; one second later, at 900, the list is requested
    // again. The "no" for the series also comes from the stored list and costs no request.
    void detailPagesShareTheEntryFor15Minutes()
    {
        QVERIFY(QCoro::waitFor(FavoritesService(m_cache->open()).isFavorite(film)));
        m_cache->now = m_cache->now.addSecs(899);
        QVERIFY(QCoro::waitFor(FavoritesService(m_cache->open()).isFavorite(episode)));
        QVERIFY(!QCoro::waitFor(FavoritesService(m_cache->open()).isFavorite(series)));
        QCOMPARE(listRequests(), 1);
        m_cache->now = m_cache->now.addSecs(1);
        QVERIFY(QCoro::waitFor(FavoritesService(m_cache->open()).isFavorite(film)));
        QCOMPARE(listRequests(), 2);
    }

    void addingReloadsSoTheNewMarkNeedsNoFurtherRequest()
    {
        const FavoritesService service(m_cache->open());
        QCoro::waitFor(service.getFavorites(false));
        // The longer list replaces the answer from init before addFavorite runs, because the
        // reload happens inside that call.
        Json afterAdd = twoFavorites;
        afterAdd.push_back(favorite(series, "serial", "2024-05-01T12:00:00.000Z"));
        m_server.on("GET", listPath, json(favoritesAnswer(afterAdd)));
        m_server.on("POST", itemPath(series), json("", 204));

        QCOMPARE(QCoro::waitFor(service.addFavorite(series)), decoded(afterAdd));
        QCOMPARE(m_server.count("POST", itemPath(series)), 1);
        // One request from getFavorites and one from the reload. The question that follows must
        // leave the count at two, which shows that the reloaded list was stored.
        QCOMPARE(listRequests(), 2);
        QVERIFY(QCoro::waitFor(FavoritesService(m_cache->open()).isFavorite(series)));
        QCOMPARE(listRequests(), 2);
    }

    // After the removal just the episode is left on the server. The last question is answered from
    // the reloaded list, so the count stays at two.
    void removingSendsDeleteWithoutBodyThenReloads()
    {
        const FavoritesService service(m_cache->open());
        QCoro::waitFor(service.getFavorites(false));
        const Json afterRemove = Json::array({twoFavorites[1]});
        m_server.on("GET", listPath, json(favoritesAnswer(afterRemove)));
        m_server.on("DELETE", itemPath(film), json("", 200));

        QCOMPARE(QCoro::waitFor(service.removeFavorite(film)), decoded(afterRemove));
        // The requests are copied into a local, so the iterator found below stays valid while it
        // is used.
        const auto requests = m_server.requests();
        const auto removal = std::find_if(requests.begin(), requests.end(),
                                          [](const ReceivedRequest &r) { return r.method == "DELETE"; });
        QVERIFY(removal != requests.end());
        QCOMPARE(removal->path, itemPath(film));
        QVERIFY(removal->body.empty());
        QVERIFY(!QCoro::waitFor(service.isFavorite(film)));
        QCOMPARE(listRequests(), 2);
    }

    // A refused POST does not surface as an error: the service reloads anyway and returns the
    // server's list, in which the series is still missing.
    void rejectedChangeShowsInTheReloadedList()
    {
        const FavoritesService service(m_cache->open());
        m_server.on("POST", itemPath(series), json(R"({"code":403})", 403));
        QCOMPARE(QCoro::waitFor(service.addFavorite(series)), decoded(twoFavorites));
        QVERIFY(!QCoro::waitFor(service.isFavorite(series)));
    }

    // The change is accepted but the reload fails, so the old list no longer matches the server.
    // It is dropped instead of kept, and the caller gets no list.
    void failedReloadLeavesNoStoredList()
    {
        const FavoritesService service(m_cache->open());
        QVERIFY(QCoro::waitFor(service.isFavorite(film)));
        m_server.on("POST", itemPath(series), json("", 204));
        m_server.on("GET", listPath, json(R"({"code":500})", 500));
        // An expected message has to be announced before the call that logs it, and each
        // announcement covers one occurrence. The inner quotes are part of the logged text.
        QTest::ignoreMessage(QtInfoMsg, "\"Handle error when getting favorites list\"");
        QCOMPARE(QCoro::waitFor(service.addFavorite(series)), std::nullopt);
        QVERIFY(!QFile::exists(service.cache()->filePath(QStringLiteral("favorites"))));

        // Nothing stored and the list still failing: not a favourite.
        QTest::ignoreMessage(QtInfoMsg, "\"Handle error when getting favorites list\"");
        // The film was a favourite at the start of this test, but with no stored list and no
        // answer there is nothing left to confirm it.
        QVERIFY(!QCoro::waitFor(service.isFavorite(film)));
    }

    // The server answers with a list, but its id is not a UUID. The caller sees the same result
    // and the same log message as for a failed request.
    void undecodableListIsAFailure()
    {
        m_server.on("GET", listPath, json(R"({"totalCount":1,"items":[{"id":"not-an-id"}]})"));
        QTest::ignoreMessage(QtInfoMsg, "\"Handle error when getting favorites list\"");
        QCOMPARE(QCoro::waitFor(FavoritesService(m_cache->open()).getFavorites(false)), std::nullopt);
    }

    // Clearing is static and works from the cache options, yet the service made earlier notices
    // it: its next question goes to the API, which raises the count to two.
    void clearingForgetsTheProfilesList()
    {
        const FavoritesService service(m_cache->open());
        QVERIFY(QCoro::waitFor(service.isFavorite(film)));
        FavoritesService::clearStoredFavorites(m_cache->options());
        QVERIFY(!QFile::exists(service.cache()->filePath(QStringLiteral("favorites"))));

        // The next profile's list comes from the API.
        m_server.on("GET", listPath, json(favoritesAnswer(Json::array())));
        QVERIFY(!QCoro::waitFor(service.isFavorite(film)));
        QCOMPARE(listRequests(), 2);
    }

    void clearingWorksWhenTheCacheCannotBeOpened()
    {
        const FavoritesService service(m_cache->open());
        QVERIFY(QCoro::waitFor(service.isFavorite(film)));
        // The folder turns into a file: the list lives on in memory only, and goes all the same.
        QVERIFY(QDir(m_cache->directory()).removeRecursively());
        // A plain file with the folder's name keeps the folder from being created again.
        QFile blocker(m_cache->directory());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(service.cache()->entry(QStringLiteral("favorites")));
        FavoritesService::clearStoredFavorites(m_cache->options());
        QVERIFY(!service.cache()->entry(QStringLiteral("favorites")));
    }

    // The answer takes 300 ms and the clearing runs at 100 ms, so it falls while the request is
    // open. The waiting caller still receives its list, but storing it would show one profile's
    // favourites to the next.
    void reloadUnderWayWhenClearedIsNotStored()
    {
        const FavoritesService service(m_cache->open());
        ScriptedAnswer slow = json(favoritesAnswer(twoFavorites));
        slow.delayMs = 300;
        m_server.on("GET", listPath, slow);
        // The profile switches while the previous profile's list is on its way.
        QTimer::singleShot(100, [options = m_cache->options()] { FavoritesService::clearStoredFavorites(options); });
        QCOMPARE(QCoro::waitFor(service.getFavorites(false)), decoded(twoFavorites));
        QVERIFY(!service.cache()->entry(QStringLiteral("favorites")));
        QVERIFY(!QFile::exists(service.cache()->filePath(QStringLiteral("favorites"))));
    }

    // With a null cache nothing is kept between questions, so two questions cost two requests.
    void worksWithoutAStorage()
    {
        const FavoritesService service(std::shared_ptr<KeyValueCache>{});
        QVERIFY(QCoro::waitFor(service.isFavorite(film)));
        QVERIFY(QCoro::waitFor(service.isFavorite(episode)));
        QCOMPARE(listRequests(), 2);
    }

    void truncatedStoredListIsFetchedAgain()
    {
        auto cache = m_cache->open();
        QFile file(cache->filePath(QStringLiteral("favorites")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray whole = "{\"format\":\"quenvia-cache/1\",\"key\":\"favorites\",\"value\":[]}";
        // Cutting four bytes removes the colon, the empty list and the closing brace, which leaves
        // invalid JSON. If it were taken for an empty list, the film would not be a favourite and
        // no request would go out.
        file.write(whole.left(whole.size() - 4));
        file.close();
        QVERIFY(QCoro::waitFor(FavoritesService(cache).isFavorite(film)));
        QCOMPARE(listRequests(), 1);
    }
};

QTEST_GUILESS_MAIN(FavoritesServiceTest)
#include "tst_favoritesservice.moc"
