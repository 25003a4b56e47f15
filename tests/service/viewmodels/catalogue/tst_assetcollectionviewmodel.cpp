/*
 * Checks how AssetCollectionViewModel pages a collection into its card model, by scripting answers
 * on the test server and comparing the queries it received. A test usually builds a grid with
 * loadedGrid, changes the answer with serve, triggers loading by a card's id and waits for the
 * count or status. serve has to come before the trigger it is meant for. Recorded requests outlive
 * a change of script, so the expected queries add up through a test until clearRequests is called.
 */
#include "CatalogueFixtures.h"
#include "ServerTestCase.h"
#include "viewmodels/catalogue/AssetCollectionViewModel.h"

#include <cmath>

using namespace quenvia;
using namespace quenvia::test;

namespace {

const std::string contentPath = "/v1/assets/collections/now-watching/content";

// Assets first .. first + count - 1 of a collection of `total`.
Json contentPage(int first, int count, qint64 total)
{
    Json items = Json::array();
    // The type depends on the place in the page, not on the asset's number: index 0 is a movie and
    // index 1 a serial, which the paging test reads back from its second card.
    for (int i = 0; i < count; ++i)
        items.push_back(assetItem(first + i, i % 2 ? "serial" : "movie"));
    return pageOf(std::move(items), total);
}

QString assetId(int n)
{
    return uuid(n).toString(QUuid::WithoutBraces);
}

} // namespace

class AssetCollectionViewModelTest : public ServerTestCase
{
    Q_OBJECT

    QStringList queries() const { return queriesTo(m_server, contentPath); }

    void serve(Json answer, int delayMs = 0)
    {
        // Old scripts go first so that the new answer replaces them; requests already recorded
        // stay.
        m_server.clearScripts();
        m_server.on("GET", contentPath, delayed(json(text(answer)), delayMs));
    }

    std::unique_ptr<AssetCollectionViewModel> loadedGrid(Json firstPage)
    {
        auto vm = std::make_unique<AssetCollectionViewModel>();
        vm->setUri(QStringLiteral("now-watching"));
        serve(std::move(firstPage));
        vm->loadAssets();
        // QTRY_COMPARE returns without a value when it fails, which would not compile in a
        // function that returns a pointer, hence the void lambda. A failure leaves just the
        // lambda: the caller still gets the view model and runs on.
        [&] { QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded); }();
        return vm;
    }

private Q_SLOTS:
    // 95 assets: pages at 0, 40 and 80; the last card asks for nothing more.
    void collectionOf95IsPagedAt0And40And80()
    {
        auto vm = loadedGrid(contentPage(1, 40, 95));
        QCOMPARE(vm->assets()->count(), 40);
        QCOMPARE(vm->skip(), 40);
        QCOMPARE(vm->totalCount(), 95);

        serve(contentPage(41, 40, 95));
        // Card 39 of 40 is not the last, so no request may follow; the wait gives a wrong one time
        // to show up.
        vm->loadMoreIfNeeded(assetId(39));
        settle(200);
        QCOMPARE(queries().size(), 1);
        vm->loadMoreIfNeeded(assetId(40));
        QTRY_COMPARE(vm->assets()->count(), 80);

        serve(contentPage(81, 15, 95));
        vm->loadMoreIfNeeded(assetId(80));
        QTRY_COMPARE(vm->assets()->count(), 95);
        vm->loadMoreIfNeeded(assetId(95));
        settle(200);
        QCOMPARE(queries(), QStringList({"skip=0&take=40", "skip=40&take=40", "skip=80&take=40"}));
        // skip grows by the page size asked for, not by the cards received: the 15 cards of the
        // third page still move it from 80 to 120.
        QCOMPARE(vm->skip(), 120);
        // A serial opens the series page: the card carries the asset's type.
        QCOMPARE(vm->assets()->get(1).value("assetType").toString(), QStringLiteral("serial"));
    }

    void secondTriggerWhileAPageLoadsSendsNothing()
    {
        auto vm = loadedGrid(contentPage(1, 40, 200));
        serve(contentPage(41, 40, 200), 300);
        vm->loadMoreIfNeeded(assetId(40));
        vm->loadMoreIfNeeded(assetId(40));
        vm->loadAssets();
        QTRY_COMPARE(vm->assets()->count(), 80);
        // The wait is longer than the 300 ms delay, so a second request's answer would have
        // arrived and added its cards before the checks below.
        settle(400);
        QCOMPARE(queries().size(), 2);
        QCOMPARE(vm->assets()->count(), 80);
        QCOMPARE(vm->skip(), 80);
    }

    // An empty page ends the grid, even while the total says there is more.
    void emptyPageEndsTheGrid()
    {
        auto vm = loadedGrid(contentPage(1, 40, 200));
        serve(pageOf(Json::array(), 200));
        vm->loadMoreIfNeeded(assetId(40));
        QTRY_COMPARE(queries().size(), 2);
        settle(200);
        vm->loadMoreIfNeeded(assetId(40));
        vm->loadAssets();
        settle(200);
        QCOMPARE(queries().size(), 2);
        QCOMPARE(vm->status(), ViewModelStatus::Loaded);

        auto empty = loadedGrid(pageOf(Json::array(), 0));
        QCOMPARE(empty->assets()->count(), 0);
        empty->loadAssets();
        settle(200);
        // Two requests belong to the first grid and one to this one; loadAssets on the empty grid
        // adds none.
        QCOMPARE(queries().size(), 3);
    }

    // A later page that fails keeps the cards on show; its retry asks for that page again.
    void laterPageFailureKeepsTheGridAndRetriesThatPage()
    {
        auto vm = loadedGrid(contentPage(1, 40, 95));
        m_server.clearScripts();
        m_server.on("GET", contentPath, json("{}", 500));
        // Registered before the request goes out, because the message is logged once the failure
        // is known.
        QTest::ignoreMessage(QtInfoMsg, "Error when load assets");
        vm->loadMoreIfNeeded(assetId(40));
        QTRY_VERIFY_WITH_TIMEOUT(vm->pageFailed(), 5000);
        QCOMPARE(vm->status(), ViewModelStatus::Loaded);
        QCOMPARE(vm->assets()->count(), 40);

        serve(contentPage(41, 40, 95));
        m_server.clearRequests();
        vm->retry();
        QTRY_COMPARE(vm->assets()->count(), 80);
        QVERIFY(!vm->pageFailed());
        QCOMPARE(queries(), QStringList{"skip=40&take=40"});
    }

    void failedFirstPageShowsTheErrorAndRetriesFromTheStart()
    {
        auto vm = std::make_unique<AssetCollectionViewModel>();
        vm->setUri(QStringLiteral("now-watching"));
        m_server.on("GET", contentPath, json("{}", 500));
        QTest::ignoreMessage(QtInfoMsg, "Error when load assets");
        vm->loadAssets();
        QTRY_COMPARE_WITH_TIMEOUT(vm->status(), ViewModelStatus::Failed, 5000);

        serve(contentPage(1, 10, 10));
        m_server.clearRequests();
        vm->retry();
        QTRY_COMPARE(vm->status(), ViewModelStatus::Loaded);
        QCOMPARE(queries(), QStringList{"skip=0&take=40"});
        QCOMPARE(vm->assets()->count(), 10);
    }

    // A card without posters has no picture; the rating comes along.
    void cardsCarryTheAssetsValues()
    {
        Json page = contentPage(1, 1, 1);
        page["items"][0]["posters"] = Json::array(
            {Json{{"width", 215}, {"height", 325}, {"url", "https://127.0.0.1/p.jpg"}, {"format", "jpg"}}});
        page["items"].push_back(assetItem(2));
        auto vm = loadedGrid(page);
        QCOMPARE(vm->assets()->get(0).value("posterUrl").toString(), QStringLiteral("https://127.0.0.1/p.jpg"));
        QCOMPARE(vm->assets()->get(1).value("posterUrl").toString(), QString());
        QCOMPARE(vm->assets()->get(1).value("kinopoiskRating").toDouble(), 7.5);
        QCOMPARE(vm->assets()->get(1).value("title").toString(), QStringLiteral("Asset 2"));
        // A key missing from the map would convert to 0, so NaN also proves that the model hands
        // out this value.
        QVERIFY(std::isnan(vm->assets()->get(1).value("duration").toDouble()));
    }

    void destroyedWithARequestInFlight()
    {
        auto vm = std::make_unique<AssetCollectionViewModel>();
        vm->setUri(QStringLiteral("now-watching"));
        serve(contentPage(1, 10, 10), 300);
        vm->loadAssets();
        QTRY_COMPARE(queries().size(), 1);
        // The request has reached the server but its answer is still held back. The wait outlasts
        // that delay, so the late answer meets a destroyed view model.
        vm.reset();
        settle(600);
    }
};

QTEST_GUILESS_MAIN(AssetCollectionViewModelTest)
#include "tst_assetcollectionviewmodel.moc"
