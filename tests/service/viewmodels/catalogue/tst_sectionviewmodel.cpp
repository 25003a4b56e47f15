#include "CatalogueFixtures.h"
#include "ServerTestCase.h"
#include "viewmodels/catalogue/SectionViewModel.h"

#include <memory>

using namespace quenvia;
using namespace quenvia::test;

namespace {

const std::string homePath = "/v1/main-sections/main/itemsets";

QString rowId(int n)
{
    return uuid(1000 + n).toString(QUuid::WithoutBraces);
}

// The titles of the rows on show.
QStringList titles(const SectionViewModel &vm)
{
    QStringList list;
    for (int i = 0; i < vm.rows()->count(); ++i)
        list << vm.rows()->itemset(i).title;
    return list;
}

QStringList rowTitles(int first, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Row %1").arg(first + i);
    return list;
}

} // namespace

class SectionViewModelTest : public ServerTestCase
{
    Q_OBJECT

    void waitForStatus(const SectionViewModel &vm, ViewModelStatus::Status status)
    {
        QTRY_COMPARE_WITH_TIMEOUT(vm.status(), status, 5000);
    }

    void serve(Json answer, int delayMs = 0)
    {
        m_server.clearScripts();
        m_server.on("GET", homePath, delayed(json(text(answer)), delayMs));
    }

private Q_SLOTS:
    void eachTabLoadsItsOwnSection_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("home") << "home" << "/v1/main-sections/main/itemsets";
        QTest::newRow("films") << "movies" << "/v1/main-sections/movies/itemsets";
        QTest::newRow("series") << "serials" << "/v1/main-sections/serials/itemsets";
        QTest::newRow("kids") << "kids" << "/v1/main-sections/kids/itemsets";
    }

    void eachTabLoadsItsOwnSection()
    {
        QFETCH(QString, tab);
        QFETCH(QString, path);
        std::unique_ptr<SectionViewModel> vm;
        if (tab == u"home")
            vm = std::make_unique<HomeViewModel>();
        else if (tab == u"movies")
            vm = std::make_unique<MoviesViewModel>();
        else if (tab == u"serials")
            vm = std::make_unique<SerialsViewModel>();
        else
            vm = std::make_unique<KidsViewModel>();
        m_server.on("GET", path.toStdString(), json(text(itemsetPage(1, 3))));

        QSignalSpy status(vm.get(), &SectionViewModel::statusChanged);
        vm->appear();
        QCOMPARE(vm->status(), ViewModelStatus::Loading);
        waitForStatus(*vm, ViewModelStatus::Loaded);
        QCOMPARE(queriesTo(m_server, path.toStdString()), QStringList{"includeContent=12&skip=0&take=5"});
        QCOMPARE(titles(*vm), rowTitles(1, 3));
        QCOMPARE(vm->skip(), 5);
        QCOMPARE(status.count(), 2);
    }

    // The last row's appearance asks for the next page; other rows ask for nothing; the first empty
    // page ends the list and nothing is asked for after it.
    void pagesAppendUntilAnEmptyPage()
    {
        HomeViewModel vm;
        serve(itemsetPage(1, 5));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QSignalSpy inserted(vm.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(vm.rows(), &QAbstractItemModel::modelReset);

        serve(itemsetPage(6, 2));
        vm.loadMoreIfNeeded(rowId(3));
        settle(200);
        QCOMPARE(queriesTo(m_server, homePath).size(), 1);

        vm.loadMoreIfNeeded(rowId(5));
        QTRY_COMPARE(vm.rows()->count(), 7);
        QCOMPARE(vm.status(), ViewModelStatus::Loaded);
        QCOMPARE(titles(vm), rowTitles(1, 7));

        serve(pageOf(Json::array()));
        vm.loadMoreIfNeeded(rowId(7));
        QTRY_VERIFY(vm.endReached());
        vm.loadMoreIfNeeded(rowId(7));
        vm.loadSections();
        settle(200);
        QCOMPARE(queriesTo(m_server, homePath),
                 QStringList({"includeContent=12&skip=0&take=5", "includeContent=12&skip=5&take=5",
                              "includeContent=12&skip=10&take=5"}));
        QCOMPARE(vm.rows()->count(), 7);
        QCOMPARE(vm.skip(), 10);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // A second trigger while a page is under way sends nothing and adds nothing twice.
    void twoTriggersBeforeAnAnswerSendOneRequest()
    {
        HomeViewModel vm;
        serve(itemsetPage(1, 5), 300);
        vm.loadSections();
        vm.loadSections();
        waitForStatus(vm, ViewModelStatus::Loaded);

        serve(itemsetPage(6, 5), 300);
        vm.loadMoreIfNeeded(rowId(5));
        vm.loadMoreIfNeeded(rowId(5));
        vm.loadSections();
        QTRY_COMPARE(vm.rows()->count(), 10);
        settle(500);
        QCOMPARE(queriesTo(m_server, homePath).size(), 2);
        QCOMPARE(titles(vm), rowTitles(1, 10));
        QCOMPARE(vm.skip(), 10);
    }

    void emptyFirstPageIsLoadedWithoutRows()
    {
        HomeViewModel vm;
        serve(pageOf(Json::array(), 0));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QCOMPARE(vm.rows()->count(), 0);
        QCOMPARE(vm.skip(), 0);
        vm.loadSections();
        settle(200);
        QCOMPARE(queriesTo(m_server, homePath).size(), 1);
    }

    // A page of banners and channels draws nothing: the next page follows at once, while the tab
    // still shows its progress indicator.
    void pageThatDrawsNothingAsksForTheNextAtOnce()
    {
        HomeViewModel vm;
        m_server.onSequence("GET", homePath,
                            {json(text(pageOf(Json::array({bannerItemset(1), bannerItemset(2)})))),
                             delayed(json(text(itemsetPage(3, 2))), 200)});
        QSignalSpy status(&vm, &SectionViewModel::statusChanged);
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QCOMPARE(queriesTo(m_server, homePath),
                 QStringList({"includeContent=12&skip=0&take=5", "includeContent=12&skip=5&take=5"}));
        QCOMPARE(titles(vm), rowTitles(3, 2));
        QCOMPARE(vm.skip(), 10);
        // Idle -> loading -> loaded: never an empty loaded screen in between.
        QCOMPARE(status.count(), 2);
    }

    // A section whose every page draws nothing is not paged through without end: a few pages in a
    // row, then the tab shows what it has (here the empty list), and the answer's total count ends
    // the list even sooner.
    void pagesDrawingNothingStopAfterAFew_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<bool>("endReached");
        const QString first = QStringLiteral("includeContent=12&skip=0&take=5");
        const QString second = QStringLiteral("includeContent=12&skip=5&take=5");
        const QString third = QStringLiteral("includeContent=12&skip=10&take=5");
        QTest::newRow("endless section") << qint64(1000000) << QStringList{first, second, third} << false;
        QTest::newRow("total count reached") << qint64(7) << QStringList{first, second} << true;
    }
    void pagesDrawingNothingStopAfterAFew()
    {
        QFETCH(qint64, total);
        QFETCH(QStringList, queries);
        QFETCH(bool, endReached);
        HomeViewModel vm;
        serve(pageOf(Json::array({bannerItemset(1), bannerItemset(2)}), total));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        settle(300);
        QCOMPARE(queriesTo(m_server, homePath), queries);
        QCOMPARE(vm.rows()->count(), 0);
        QCOMPARE(vm.endReached(), endReached);
    }

    // A later page that repeats item sets already shown adds only the new ones, and an answer longer
    // than asked for keeps the 12 cards per row that were asked for.
    void repeatsAndOverlongRowsAreCut()
    {
        HomeViewModel vm;
        Json first = itemsetPage(1, 5);
        first["items"][0] = assetItemset(1, 500);
        serve(first);
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QCOMPARE(vm.rows()->itemset(0).content->items().size(), size_t(12));
        serve(itemsetPage(4, 4));
        vm.loadMoreIfNeeded(rowId(5));
        QTRY_COMPARE(vm.rows()->count(), 7);
        settle(100);
        QCOMPARE(titles(vm), rowTitles(1, 7));
    }

    // The last page by the answer's total count ends the list: its last row asks for nothing more.
    void totalCountEndsTheList()
    {
        HomeViewModel vm;
        serve(pageOf(itemsetPage(1, 5)["items"], 5));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QVERIFY(vm.endReached());
        vm.loadMoreIfNeeded(rowId(5));
        settle(200);
        QCOMPARE(queriesTo(m_server, homePath).size(), 1);
        QCOMPARE(vm.rows()->count(), 5);
    }

    // Hiding the tab while its first page is under way drops that page; the next showing starts
    // afresh from the first page.
    void lateAnswerAfterTheTabWasLeftIsDropped()
    {
        HomeViewModel vm;
        serve(itemsetPage(1, 3), 300);
        vm.appear();
        QCOMPARE(vm.status(), ViewModelStatus::Loading);
        vm.disappear();
        QCOMPARE(vm.status(), ViewModelStatus::Idle);
        settle(600);
        QCOMPARE(vm.status(), ViewModelStatus::Idle);
        QCOMPARE(vm.rows()->count(), 0);

        serve(itemsetPage(1, 3));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QCOMPARE(titles(vm), rowTitles(1, 3));
        QCOMPARE(vm.skip(), 5);
    }

    void lateAnswerAfterResetIsDropped()
    {
        HomeViewModel vm;
        serve(itemsetPage(1, 5));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        serve(itemsetPage(6, 5), 300);
        vm.loadMoreIfNeeded(rowId(5));
        vm.reset();
        settle(600);
        QCOMPARE(vm.status(), ViewModelStatus::Idle);
        QCOMPARE(vm.rows()->count(), 0);
        QCOMPARE(vm.skip(), 0);
    }

    // Rows, and an error view, stay while the tab is hidden; coming back sends nothing.
    void leavingTheTabKeepsWhatIsShown()
    {
        HomeViewModel vm;
        serve(itemsetPage(1, 3));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        vm.disappear();
        vm.appear();
        settle(200);
        QCOMPARE(vm.rows()->count(), 3);
        QCOMPARE(queriesTo(m_server, homePath).size(), 1);

        MoviesViewModel failing;
        m_server.on("GET", "/v1/main-sections/movies/itemsets", json("{}", 500));
        QTest::ignoreMessage(QtInfoMsg, "Error when load sections");
        failing.appear();
        QTRY_COMPARE_WITH_TIMEOUT(failing.status(), ViewModelStatus::Failed, 5000);
        failing.disappear();
        failing.appear();
        settle(200);
        QCOMPARE(failing.status(), ViewModelStatus::Failed);
    }

    // A failed later page shows the error view; its retry starts again from the first page, so the
    // section's first rows come back.
    void retryAfterAFailedLaterPageStartsFromTheFirstPage()
    {
        HomeViewModel vm;
        serve(itemsetPage(1, 5));
        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);

        m_server.clearScripts();
        m_server.on("GET", homePath, json("{}", 500));
        QTest::ignoreMessage(QtInfoMsg, "Error when load sections");
        vm.loadMoreIfNeeded(rowId(5));
        waitForStatus(vm, ViewModelStatus::Failed);
        QVERIFY(vm.error());

        serve(itemsetPage(1, 5));
        m_server.clearRequests();
        vm.retry();
        QCOMPARE(vm.status(), ViewModelStatus::Loading);
        waitForStatus(vm, ViewModelStatus::Loaded);
        QCOMPARE(queriesTo(m_server, homePath), QStringList{"includeContent=12&skip=0&take=5"});
        QCOMPARE(titles(vm), rowTitles(1, 5));
        QCOMPARE(vm.skip(), 5);
    }

    // Walking across the tab bar: a tab that is left before it settles sends nothing.
    void tabPassedOverSendsNothing()
    {
        HomeViewModel vm;
        vm.setSettleDelay(150);
        serve(itemsetPage(1, 3));
        vm.appear();
        QTest::qWait(50);
        vm.disappear();
        settle(300);
        QCOMPARE(queriesTo(m_server, homePath).size(), 0);
        QCOMPARE(vm.status(), ViewModelStatus::Idle);

        vm.appear();
        waitForStatus(vm, ViewModelStatus::Loaded);
        QCOMPARE(queriesTo(m_server, homePath).size(), 1);
    }

    // The view model goes away with its request under way (clean under the sanitizers).
    void destroyedWithARequestInFlight()
    {
        serve(itemsetPage(1, 3), 300);
        auto vm = std::make_unique<HomeViewModel>();
        vm->appear();
        QTRY_COMPARE(queriesTo(m_server, homePath).size(), 1);
        vm.reset();
        settle(600);
    }
};

QTEST_GUILESS_MAIN(SectionViewModelTest)
#include "tst_sectionviewmodel.moc"
