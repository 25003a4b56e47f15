/*
 * Runs SearchViewModel against a scripted HTTP server and checks both the requests it sends and
 * the rows it shows. A test scripts answers for the search path on m_server, types through
 * setQuery, then waits in the event loop, since answers arrive asynchronously. The JSON helpers
 * number their hits, so a row can be recognised by its title alone. Several tests give answers a
 * delay and then wait longer than that delay, so an answer that should be ignored has had its
 * chance to do harm.
 */
#include "CatalogueFixtures.h"
#include "ServerTestCase.h"
#include "viewmodels/search/SearchViewModel.h"

#include <QUrlQuery>

using namespace quenvia;
using namespace quenvia::test;

namespace {

const std::string searchPath = "/v1/search";

// Everything that identifies a hit comes from n: hit(4, "serial") has the uri "hit-4" and the
// title "Hit 4". Persons get the same "title" field, and the tests expect it back as the card's
// fullName.
Json hit(int n, const char *type)
{
    return Json{{"id", idText(uuid(n))},
                {"uri", "hit-" + std::to_string(n)},
                {"title", std::string("Hit ") + std::to_string(n)},
                {"kinopoiskRating", 6.5},
                {"type", type}};
}

Json hits(std::initializer_list<std::pair<int, const char *>> list)
{
    Json items = Json::array();
    for (const auto &[n, type] : list)
        items.push_back(hit(n, type));
    // The total is taken from list, not from items, which has been moved from by the same call.
    return pageOf(std::move(items), qint64(list.size()));
}

QStringList titles(const CardListModel &cards)
{
    QStringList list;
    for (int i = 0; i < cards.count(); ++i) {
        const QVariantMap card = cards.get(i);
        // A person card keeps its name under another key than a film card. Reading the wrong key
        // would give an empty string, not an error, so the kind has to be checked first.
        list << (card.value("kind").toInt() == CardKind::Person ? card.value("fullName") : card.value("title")).toString();
    }
    return list;
}

} // namespace

class SearchViewModelTest : public ServerTestCase
{
    Q_OBJECT

    // The decoded "q" of each search, and the rest of its query.
    QStringList sentTexts() const
    {
        QStringList texts;
        // Requests to other paths are skipped. The raw query is percent-encoded, so the Cyrillic
        // letters and the blank compare equal to the typed text only after full decoding.
        for (const auto &request : m_server.requests()) {
            if (request.path == searchPath)
                texts << QUrlQuery(QString::fromStdString(request.rawQuery)).queryItemValue("q", QUrl::FullyDecoded);
        }
        return texts;
    }

private Q_SLOTS:
    // Each typed letter sends one search of the whole text; a blank is a text too.
    void everyChangeSearchesTheWholeText()
    {
        m_server.on("GET", searchPath, json(text(hits({{1, "movie"}}))));
        SearchViewModel vm;
        QSignalSpy shown(&vm, &SearchViewModel::resultsShown);
        // Each search is left to finish before the next letter is typed. Otherwise a newer text
        // would overtake the older one and its answer would be dropped, and the count of four
        // below would not be reached.
        for (const QString &text : {QStringLiteral("С"), QStringLiteral("Се"), QStringLiteral("Сев")}) {
            vm.setQuery(text);
            QTRY_COMPARE(vm.searching(), false);
        }
        vm.setQuery(QStringLiteral(" "));
        // Three letters and the blank make four. The blank is neither trimmed away nor treated as
        // clearing the field.
        QTRY_COMPARE(shown.count(), 4);
        QCOMPARE(sentTexts(), QStringList({"С", "Се", "Сев", " "}));
        // The paging is read from the first search: it starts at 0, asks for 40 hits and names no
        // type, so the sorting by kind is left to the view model.
        const QUrlQuery first(QString::fromStdString(m_server.requests().front().rawQuery));
        QCOMPARE(first.queryItemValue("skip"), QStringLiteral("0"));
        QCOMPARE(first.queryItemValue("take"), QStringLiteral("40"));
        QVERIFY(!first.hasQueryItem("type"));
    }

    // Films and series to one row, persons to the other; channels, programmes, seasons and
    // episodes nowhere.
    void hitsAreSortedIntoTheTwoRows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("assets");
        QTest::addColumn<QStringList>("persons");
        // One hit of every kind: 1 and 4 go to the assets in the server's order, 3 goes to the
        // persons, and 2, 5, 6 and 7 must turn up in neither row.
        QTest::newRow("mixed") << QString::fromStdString(text(hits(
            {{1, "movie"}, {2, "channel"}, {3, "person"}, {4, "serial"}, {5, "epg"}, {6, "season"}, {7, "episode"}})))
                               << QStringList({"Hit 1", "Hit 4"}) << QStringList{"Hit 3"};
        QTest::newRow("persons only") << QString::fromStdString(text(hits({{3, "person"}, {8, "person"}})))
                                      << QStringList() << QStringList({"Hit 3", "Hit 8"});
        QTest::newRow("other kinds only") << QString::fromStdString(text(hits({{2, "channel"}, {7, "episode"}})))
                                          << QStringList() << QStringList();
    }

    void hitsAreSortedIntoTheTwoRows()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, assets);
        QFETCH(QStringList, persons);
        m_server.on("GET", searchPath, json(answer.toStdString()));
        SearchViewModel vm;
        QSignalSpy shown(&vm, &SearchViewModel::resultsShown);
        vm.setQuery(QStringLiteral("Hit"));
        // Waits for the signal and not for a row count, because the "other kinds only" answer
        // leaves both rows empty and a count would have nothing to wait for.
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(titles(*vm.assets()), assets);
        QCOMPARE(titles(*vm.persons()), persons);
        for (int i = 0; i < vm.assets()->count(); ++i) {
            const QVariantMap card = vm.assets()->get(i);
            QCOMPARE(card.value("kinopoiskRating").toDouble(), 6.5);
            // Hit 4 is the only serial in the data, so every other asset card has to be a movie.
            // With no assets the loop does not run.
            QCOMPARE(card.value("assetType").toString(), card.value("uri").toString() == u"hit-4" ? "serial" : "movie");
        }
    }

    // The first search answers late, the second at once: the second text's rows stay on show.
    void lateAnswerForAnOlderTextIsDropped()
    {
        m_server.onSequence("GET", searchPath,
                            {delayed(json(text(hits({{1, "movie"}}))), 400), json(text(hits({{2, "movie"}})))});
        SearchViewModel vm;
        vm.setQuery(QStringLiteral("С"));
        // The first request must have reached the server before the second text is typed, so that
        // it is the one that takes the slow answer.
        QTRY_COMPARE(m_server.count("GET", searchPath), 1);
        vm.setQuery(QStringLiteral("Се"));
        QTRY_COMPARE(titles(*vm.assets()), QStringList{"Hit 2"});
        // 700 ms outlasts the 400 ms delay, so the older answer is due before the rows are
        // compared again.
        settle(700);
        QCOMPARE(titles(*vm.assets()), QStringList{"Hit 2"});
        QCOMPARE(sentTexts(), QStringList({"С", "Се"}));
    }

    // Emptying the field while a search is under way leaves both rows empty for good.
    void clearingWhileAnAnswerIsOutstandingLeavesNoRows()
    {
        m_server.onSequence("GET", searchPath,
                            {json(text(hits({{1, "movie"}, {3, "person"}}))),
                             delayed(json(text(hits({{2, "movie"}, {4, "person"}}))), 300)});
        SearchViewModel vm;
        vm.setQuery(QStringLiteral("С"));
        // The first search fills the rows, so that clearing the field has something to remove.
        QTRY_COMPARE(vm.assets()->count(), 1);
        vm.setQuery(QStringLiteral("Се"));
        vm.setQuery(QString());
        // Checked without waiting: setQuery with an empty text empties the rows before it returns.
        QCOMPARE(vm.assets()->count(), 0);
        QCOMPARE(vm.persons()->count(), 0);
        // Outlasts the 300 ms answer to the second text, which must not fill the rows again.
        settle(600);
        QCOMPARE(vm.assets()->count(), 0);
        QCOMPARE(vm.persons()->count(), 0);
        QVERIFY(!vm.searching());
    }

    // A failed search after a successful one for another text shows no rows of that other text.
    void failedSearchLeavesNoRowsOfAnotherText()
    {
        m_server.on("GET", searchPath, json(text(hits({{1, "movie"}, {3, "person"}}))));
        SearchViewModel vm;
        QSignalSpy shown(&vm, &SearchViewModel::resultsShown);
        vm.setQuery(QStringLiteral("Сев"));
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(vm.assets()->count(), 1);

        m_server.clearScripts();
        m_server.on("GET", searchPath, json("{}", 500));
        vm.setQuery(QStringLiteral("Север"));
        // resultsShown is emitted for a failed search too, so the count goes from 1 to 2 although
        // there is nothing to show.
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 5000);
        QCOMPARE(vm.assets()->count(), 0);
        QCOMPARE(vm.persons()->count(), 0);
        QCOMPARE(vm.query(), QStringLiteral("Север"));
    }

    void destroyedWithASearchInFlight()
    {
        m_server.on("GET", searchPath, delayed(json(text(hits({{1, "movie"}}))), 300));
        auto vm = std::make_unique<SearchViewModel>();
        vm->setQuery(QStringLiteral("С"));
        // Makes sure the search is really under way when the view model is destroyed.
        QTRY_COMPARE(m_server.count("GET", searchPath), 1);
        vm.reset();
        // The 300 ms answer comes due during this wait, with its view model already gone. There is
        // nothing left to compare; the test passes by getting through it.
        settle(600);
    }
};

QTEST_GUILESS_MAIN(SearchViewModelTest)
#include "tst_searchviewmodel.moc"
