/*
 * Runs CountryService, which fetches the country list from a scripted server and stores it in a
 * file-backed KeyValueCache. Each test gets its own TemporaryCache with a clock it can move, and
 * calls restart to check what survives beyond the running service. Comparing both the returned
 * list and the number of requests tells a stored answer from a fetched one. The remaining cases
 * cover failed requests, damaged entries, no storage at all and a folder that cannot be written.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "services/CountryService.h"

#include <QFile>
#include <QStandardPaths>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// The id 643 appears twice with different titles, so a lookup by id shows which entry it takes.
// The last two entries have no phoneCode and must decode all the same.
const Json countriesJson = Json::array({
    {{"id", 643}, {"title", "Россия"}, {"codeIso2", "RU"}, {"phoneCode", "7"}, {"movieCount", 10}, {"serialCount", 2}},
    {{"id", 112}, {"title", "Беларусь"}, {"codeIso2", "BY"}, {"movieCount", 0}, {"serialCount", 0}},
    {{"id", 643}, {"title", "Россия (второй)"}, {"codeIso2", "RU"}, {"movieCount", 0}, {"serialCount", 0}},
});

std::string countriesAnswer(const Json &items = countriesJson)
{
    return text(Json{{"totalCount", items.size()}, {"items", items}});
}

// Decodes the very JSON the server sends, so expectations follow any change to countriesJson.
std::vector<CountryDto> expectedCountries()
{
    return decodeJsonValue<std::vector<CountryDto>>(countriesJson);
}

} // namespace

class CountryServiceTest : public ServerTestCase
{
    Q_OBJECT
    std::unique_ptr<TemporaryCache> m_cache;

    int listRequests() const { return m_server.count("GET", "/v1/countries"); }

private Q_SLOTS:
    // A new TemporaryCache for each test and data row keeps stored entries and a moved clock from
    // leaking into the next one. The base init has to be called by hand.
    void init()
    {
        ServerTestCase::init();
        m_cache = std::make_unique<TemporaryCache>();
        m_server.on("GET", "/v1/countries", json(countriesAnswer()));
    }

    void firstCallFetchesLaterCallsReadTheCache()
    {
        const CountryService first(m_cache->open());
        // The argument false means no forced load, so a stored list may be used.
        QCOMPARE(QCoro::waitFor(first.getCountries(false)), expectedCountries());
        QCOMPARE(listRequests(), 1);
        QCOMPARE(m_server.requests().front().rawQuery, std::string("withAssets=false"));

        // Another instance, and the same after a restart, within the 20 minutes.
        const CountryService second(m_cache->open());
        QCOMPARE(QCoro::waitFor(second.getCountries(false)), expectedCountries());
        TemporaryCache::restart();
        // 20 minutes are 1200 seconds, so at 1199 the entry is still valid by one second.
        m_cache->now = m_cache->now.addSecs(1199);
        const CountryService afterRestart(m_cache->open());
        QCOMPARE(QCoro::waitFor(afterRestart.getCountries(false)), expectedCountries());
        QCOMPARE(listRequests(), 1);

        // Once the entry has expired the list is fetched again.
        m_cache->now = m_cache->now.addSecs(1);
        // 1199 + 1 = 1200 seconds: the entry counts as expired at exactly 20 minutes, not only
        // after it.
        QCOMPARE(QCoro::waitFor(afterRestart.getCountries(false)), expectedCountries());
        QCOMPARE(listRequests(), 2);
    }

    void forcedLoadReplacesTheStoredList()
    {
        const CountryService service(m_cache->open());
        QCoro::waitFor(service.getCountries(false));
        // One country instead of three, so the size alone tells the new list from the stored one.
        const Json changed = Json::array({countriesJson[1]});
        m_server.on("GET", "/v1/countries", json(countriesAnswer(changed)));
        QCOMPARE(QCoro::waitFor(service.getCountries(true))->size(), size_t(1));
        QCOMPARE(listRequests(), 2);
        TemporaryCache::restart();
        // An unforced read after the restart returns the new list without a third request, so the
        // forced load has also replaced the entry in storage.
        QCOMPARE(QCoro::waitFor(CountryService(m_cache->open()).getCountries(false))->size(), size_t(1));
        QCOMPARE(listRequests(), 2);
    }

    void failedFetchGivesNone_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("force");
        QTest::newRow("server error") << json(R"({"code":500})", 500) << false;
        QTest::newRow("server error, forced") << json(R"({"code":500})", 500) << true;
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        QTest::newRow("dropped connection, forced") << dropped << true;
        QTest::newRow("undecodable body, forced") << json(R"({"items":[{"id":"x"}]})") << true;
    }

    void failedFetchGivesNone()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, force);
        const CountryService service(m_cache->open());
        // Fills the cache while the good answer is still registered, so the forced load has
        // something to forget. This has to come before the failing answer is set.
        if (force)
            QCoro::waitFor(service.getCountries(false));
        m_server.on("GET", "/v1/countries", answer);
        // The quotation marks are part of the logged text and must match.
        QTest::ignoreMessage(QtInfoMsg, "\"Error when getting the country list\"");
        QCOMPARE(QCoro::waitFor(service.getCountries(force)), std::nullopt);
        // A forced load forgot the stored list first: nothing stale is left behind.
        QVERIFY(!QFile::exists(service.cache()->filePath(QStringLiteral("countries"))));
        // Looks at the cache's own view as well as the file, since either could still hold the old
        // list.
        QVERIFY(!service.cache()->entry(QStringLiteral("countries")));
    }

    void getCountryFindsTheFirstWithTheId_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("first of two") << qint64(643) << QStringLiteral("Россия");
        QTest::newRow("single") << qint64(112) << QStringLiteral("Беларусь");
        // An empty title marks the row where no country is expected.
        QTest::newRow("absent") << qint64(1) << QString();
    }

    void getCountryFindsTheFirstWithTheId()
    {
        QFETCH(qint64, id);
        QFETCH(QString, title);
        const auto country = QCoro::waitFor(CountryService(m_cache->open()).getCountry(id));
        QCOMPARE(country.has_value(), !title.isEmpty());
        if (country)
            QCOMPARE(country->title, title);
    }

    void getCountryWithoutAListIsNone()
    {
        m_server.on("GET", "/v1/countries", json("{}", 503));
        // getCountry reads through the list, so a failed fetch logs the same line and ends in
        // nullopt.
        QTest::ignoreMessage(QtInfoMsg, "\"Error when getting the country list\"");
        QCOMPARE(QCoro::waitFor(CountryService(m_cache->open()).getCountry(643)), std::nullopt);
    }

    void worksWithoutAStorage()
    {
        // The null pointer is passed explicitly because the default constructor would open the
        // shared storage area instead.
        const CountryService service(std::shared_ptr<KeyValueCache>{});
        QCOMPARE(QCoro::waitFor(service.getCountries(false)), expectedCountries());
        QCOMPARE(QCoro::waitFor(service.getCountry(112))->codeIso2, QStringLiteral("BY"));
        // With nowhere to store the list, each of the two calls has to fetch it.
        QCOMPARE(listRequests(), 2);
    }

    // Three kinds of damage: JSON cut off in the middle, bytes that are not JSON, and a proper
    // envelope whose value has text ids where countries have numbers.
    void brokenStoredEntryIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("truncated") << QByteArray(R"({"format":"quenvia-cache/1","key":"countries","value":[{"id")");
        QTest::newRow("foreign") << QByteArray("<plist><dict/></plist>");
        QTest::newRow("favourites under this key") << QByteArray(
            R"({"format":"quenvia-cache/1","key":"countries","value":[{"id":"6A1F3C1E-9D0B-4A57-8D1E-0E4B2C9A7F10",)"
            R"("type":"movie","createDate":"2024-03-01T10:15:30.123Z"}]})");
    }

    void brokenStoredEntryIsReplaced()
    {
        QFETCH(QByteArray, bytes);
        auto cache = m_cache->open();
        QFile file(cache->filePath(QStringLiteral("countries")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the service reads the file.
        file.close();
        QCOMPARE(QCoro::waitFor(CountryService(cache).getCountries(false)), expectedCountries());
        QCOMPARE(listRequests(), 1);
        TemporaryCache::restart();
        // Read straight from the cache after a restart, to show that the good list has overwritten
        // the broken file.
        QCOMPARE(cache->read<std::vector<CountryDto>>(QStringLiteral("countries")), expectedCountries());
    }

    void unwritableStorageStillAnswers()
    {
        auto cache = m_cache->open();
        // The cache folder turns into a file: every write fails.
        QVERIFY(QDir(m_cache->directory()).removeRecursively());
        // An ordinary file now has the folder's name, so no entry can be created beneath it.
        QFile blocker(m_cache->directory());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const CountryService service(cache);
        QCOMPARE(QCoro::waitFor(service.getCountries(true)), expectedCountries());
        TemporaryCache::restart();
        QCOMPARE(QCoro::waitFor(service.getCountries(false)), expectedCountries());
        // The failed write does not spoil the first answer, but leaves nothing to find after the
        // restart, so the second call fetches again.
        QCOMPARE(listRequests(), 2);
    }

    void defaultStorageIsTheSharedAreaUnderTheUsersCache()
    {
        // Test mode redirects the standard paths, which keeps the user's real cache untouched. It
        // must be on before the path is worked out and the service is created.
        QStandardPaths::setTestModeEnabled(true);
        const QString area = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/quenvyl");
        // A failed check returns before the removal at the end, so leftovers of an earlier run are
        // cleared here; a stored list could otherwise answer in place of the server.
        QDir(area).removeRecursively();
        const CountryService service;
        QVERIFY(service.cache());
        QCOMPARE(service.cache()->directory(), area);
        QCOMPARE(QCoro::waitFor(service.getCountries(false)), expectedCountries());
        QVERIFY(QFile::exists(service.cache()->filePath(QStringLiteral("countries"))));
        QDir(area).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(CountryServiceTest)
#include "tst_countryservice.moc"
