/*
 * Checks how decoded main section item sets become rows of cards. Small builders put together
 * service JSON, decodeJson turns it into DTOs, and the tests hand those to
 * MainSectionItemsetModel::models for a page or to fromDto for a single item set, along with a
 * skip, a take and a card limit. The expectations cover which rows and cards survive, which
 * picture and title a card gets, which fields are carried over and how identity works. The tests
 * share no mutable state, so their order does not matter, but the expected values rest on the ids
 * and figures baked into the builders.
 */
#include <QSet>
#include <QTest>

#include "dto/PagedResultDto.h"
#include "dto/mainsection/MainSectionItemsetDto.h"
#include "models/MainSectionItemsetModel.h"

using namespace quenvia;

namespace {

// Each fixture asset carries one poster and two backgrounds, so the chosen picture tells which list and
// which size the row asked for.
QByteArray asset(const char *id, const char *type = "movie", const char *extra = "")
{
    // The uri and title are derived from the id: id X gives "u-X" and "Title X", which later tests
    // compare against. extra is pasted straight after the backgrounds array, so it has to be empty
    // or bring its own leading comma, as in ,"titleAlias":"Alias".
    return QByteArray(R"({"id":")") + id + R"(","uri":"u-)" + id + R"(","type":")" + type
        + R"(","title":"Title )" + id + R"(",)"
        + R"("posters":[{"width":215,"height":325,"url":"https://img/poster.jpg","format":"jpg"}],)"
        + R"("backgrounds":[{"width":752,"height":421,"url":"https://img/banner.jpg","format":"jpg"},)"
        + R"({"width":455,"height":255,"url":"https://img/wide.jpg","format":"jpg"}])" + extra + "}";
}

QByteArray assetItem(const char *id, const char *type = "movie", const char *extra = "")
{
    // The envelope's type stays "asset" while the type argument goes to the asset inside, so an
    // episode still arrives as an item of type asset.
    return QByteArray(R"({"type":"asset","asset":)") + asset(id, type, extra) + "}";
}

QByteArray collectionItem(const char *id)
{
    // The nested asset has posters and backgrounds of its own, which gives
    // collectionCardHasNoPicturesOrContent something that could wrongly reach the card.
    return QByteArray(R"({"type":"assetCollection","assetCollection":{"id":")") + id
        + R"(","uri":"c-)" + id + R"(","title":"Collection )" + id
        + R"(","displayPriority":1,"description":"About )" + id + R"(")"
        + R"(,"assets":{"totalCount":1,"items":[)" + asset("00000000-0000-0000-0000-0000000000c1") + "]}}}";
}

// The defaults describe an ordinary row with a title and a contentUri. Passing an empty extra
// leaves both keys out; a non-empty one needs its own leading comma.
QByteArray itemset(const char *id, const char *itemsType, const QByteArrayList &items,
                   const char *displayType = "verticalPoster", const char *datasource = "static",
                   const char *extra = R"(,"title":"Row","contentUri":"row-content")")
{
    // The content figures stay at totalCount 100, skip 0 and take 12 however many items are given.
    // A test that expects other figures, such as totalCount 2 for two kept cards, thereby shows
    // that they are not copied into the row.
    return QByteArray(R"({"id":")") + id + R"(","mainSectionId":"00000000-0000-0000-0000-00000000000f","uri":"own-uri",)"
        + R"("itemsType":")" + itemsType + R"(","displayType":")" + displayType + R"(","datasourceType":")"
        + datasource + R"(")" + extra + R"(,"content":{"totalCount":100,"skip":0,"take":12,"items":[)"
        + items.join(',') + "]}}";
}

PagedResultDto<MainSectionItemsetDto> page(const QByteArrayList &itemsets)
{
    // These figures differ from the skip, take and card limit the tests pass. A conversion that
    // took its limit from the page would keep nine rows instead of four in
    // answersAreCutToWhatWasAskedFor.
    return decodeJson<PagedResultDto<MainSectionItemsetDto>>(
        R"({"totalCount":50,"skip":40,"take":10,"items":[)" + itemsets.join(',') + "]}");
}

MainSectionItemsetDto one(const QByteArray &json)
{
    return decodeJson<MainSectionItemsetDto>(json);
}

// The A ids name card contents, assets in some tests and collections in others, while the ROW ids
// name item sets. Keeping the two groups apart makes a mix-up of row and card ids visible.
const char *const A1 = "00000000-0000-0000-0000-0000000000a1";
const char *const A2 = "00000000-0000-0000-0000-0000000000a2";
const char *const A3 = "00000000-0000-0000-0000-0000000000a3";
const char *const ROW1 = "10000000-0000-0000-0000-000000000001";
const char *const ROW2 = "10000000-0000-0000-0000-000000000002";
const char *const ROW3 = "10000000-0000-0000-0000-000000000003";

} // namespace

// The private slots are the tests. Qt Test finds them through the meta-object, so a function moved
// out of the slots section would no longer run.
class TstMainSectionModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsKeepPageOrderAndDropWhatCannotBeShown()
    {
        const auto rows = MainSectionItemsetModel::models(
            page({itemset(ROW1, "asset", {assetItem(A1), assetItem(A2)}),
                  itemset(ROW2, "tvChannel", {assetItem(A1), assetItem(A2)}),
                  itemset(ROW3, "assetCollection", {collectionItem(A1), collectionItem(A2)})}),
            0, 5, 12);
        // The tvChannel row is dropped although both its items hold valid assets: the row's own
        // type rules it out. ROW3 moves up to index 1, so no gap is left.
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].id, QUuid::fromString(QLatin1String(ROW1)));
        QCOMPARE(rows[0].itemsType, MainSectionItemsetType::asset);
        QCOMPARE(rows[1].id, QUuid::fromString(QLatin1String(ROW3)));
        QCOMPARE(rows[1].itemsType, MainSectionItemsetType::assetCollection);
        QCOMPARE(rows[1].content->items().size(), size_t(2));
    }

    // An answer longer than the request asked for keeps what was asked for: the first `take` item
    // sets, the first `maxCards` cards of each, and one row per item set id.
    void answersAreCutToWhatWasAskedFor()
    {
        // Eighty items, assets and collections in turn, so a row of either type finds 40 that suit
        // it.
        QByteArrayList many;
        for (int i = 0; i < 40; ++i)
            many << assetItem(A1) << collectionItem(A2);
        // ROW1 comes twice, and the second one has a single card. Finding 12 cards in rows[0]
        // shows that the first of two equal ids is the one kept.
        QByteArrayList itemsets{itemset(ROW1, "asset", many), itemset(ROW1, "asset", {assetItem(A2)}),
                                itemset(ROW2, "assetCollection", many)};
        // The digit is appended as one character, so the counter has to stay below ten. The
        // temporary byte array lives until the full expression ends, long enough for itemset to
        // copy its text.
        for (int i = 0; i < 8; ++i)
            itemsets << itemset(QByteArray("20000000-0000-0000-0000-00000000000").append(char('0' + i)).constData(),
                                "asset", {assetItem(A3)});
        const auto rows = MainSectionItemsetModel::models(page(itemsets), 0, 5, 12);
        // The eleven item sets are cut to the first five before repeats are dropped: ROW1, ROW1,
        // ROW2 and the ids ending in 0 and 1. Removing the repeat leaves four. Dropping repeats
        // first would give five rows, the last one ending in 2.
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(rows[0].id, QUuid::fromString(QLatin1String(ROW1)));
        // The limit counts kept cards, not items looked at. The first 12 items hold only 6 assets,
        // so the 12th card comes from the 23rd item.
        QCOMPARE(rows[0].content->items().size(), size_t(12));
        QCOMPARE(rows[0].content->totalCount(), 12);
        QCOMPARE(rows[1].id, QUuid::fromString(QLatin1String(ROW2)));
        QCOMPARE(rows[1].content->items().size(), size_t(12));
        QCOMPARE(rows[3].id, QUuid::fromString(QLatin1String("20000000-0000-0000-0000-000000000001")));
    }

    void emptyPageGivesNoRows()
    {
        QVERIFY(MainSectionItemsetModel::models(page({}), 0, 5, 12).empty());
    }

    void itemSetsWithoutCards_data()
    {
        // Qt Test pairs this function with itemSetsWithoutCards through the _data suffix and runs
        // that test once for each row added here.
        QTest::addColumn<QByteArray>("json");
        // The content key is missing altogether. That still decodes, so it is the conversion that
        // has to cope with it.
        QTest::newRow("asset row without content")
            << QByteArray(R"({"id":"10000000-0000-0000-0000-000000000001","mainSectionId":)"
                          R"("00000000-0000-0000-0000-00000000000f","uri":"x","itemsType":"asset"})");
        QTest::newRow("asset row with no items") << itemset(ROW1, "asset", {});
        // One item calls itself an asset but has no asset object, the other holds a collection.
        // Neither gives a card to an asset row.
        QTest::newRow("asset row whose items all lack an asset")
            << itemset(ROW1, "asset", {R"({"type":"asset"})", collectionItem(A1)});
        // The second item is a valid asset, so the row's type is what rules the item set out, not
        // a lack of usable data. The unknown type below works the same way.
        QTest::newRow("banner row with items")
            << itemset(ROW1, "banner", {R"({"type":"banner","banner":{"title":"b"}})", assetItem(A1)});
        QTest::newRow("unknown items type") << itemset(ROW1, "somethingNew", {assetItem(A1)});
        QTest::newRow("collection row whose items lack a collection")
            << itemset(ROW1, "assetCollection", {assetItem(A1)});
    }
    void itemSetsWithoutCards()
    {
        QFETCH(QByteArray, json);
        // An item set that yields no card converts to an empty result, not to a row with an empty
        // card list.
        QVERIFY(!MainSectionItemsetModel::fromDto(one(json), 0, 5, 12));
    }

    void skippedItemsLeaveTheOthersInOrder()
    {
        const auto row = MainSectionItemsetModel::fromDto(
            one(itemset(ROW1, "asset", {assetItem(A1), R"({"type":"asset"})", assetItem(A3)})), 0, 5, 12);
        // QVERIFY returns from the test when it fails, so the dereferences below are reached only
        // with a row present.
        QVERIFY(row);
        const auto &cards = row->content->items();
        QCOMPARE(cards.size(), size_t(2));
        // Counts the cards that were kept, neither the three items sent nor the 100 stated in the
        // JSON.
        QCOMPARE(row->content->totalCount(), 2);
        QCOMPARE(cards[0].asset->id, QUuid::fromString(QLatin1String(A1)));
        QCOMPARE(cards[1].asset->id, QUuid::fromString(QLatin1String(A3)));
    }

    void pageFiguresComeFromTheRequest()
    {
        QByteArrayList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << assetItem(A1);
        const auto row = MainSectionItemsetModel::fromDto(one(itemset(ROW1, "asset", twelve)), 5, 5, 12);
        QVERIFY(row);
        // Skip 5 and take 5 are recorded on the content but do not trim the cards: all 12 stay,
        // because only the card limit of 12 applies to them. The JSON itself said 100, 0 and 12.
        QCOMPARE(row->content->totalCount(), 12);
        QCOMPARE(row->content->skip(), std::optional<qint64>(5));
        QCOMPARE(row->content->take(), std::optional<qint64>(5));
        QCOMPARE(row->content->items().size(), size_t(12));
    }

    void cardPicture_data()
    {
        // The rows spell out a precedence. A carousel takes the 752 wide background whatever its
        // source, then a watched or bookmark source takes the 455 wide one, and the remaining
        // combinations listed here take the 215 wide poster.
        QTest::addColumn<QByteArray>("displayType");
        QTest::addColumn<QByteArray>("datasource");
        QTest::addColumn<QString>("url");
        // The cells have to be written as 752.0 and the like, since an int would not match a
        // column of double.
        QTest::addColumn<double>("width");
        QTest::newRow("carousel wins over the bookmark source") << QByteArray("carousel") << QByteArray("bookmark")
                                                                << "https://img/banner.jpg" << 752.0;
        QTest::newRow("carousel from the static source") << QByteArray("carousel") << QByteArray("static")
                                                         << "https://img/banner.jpg" << 752.0;
        QTest::newRow("horizontal poster, static source") << QByteArray("horizontalPoster") << QByteArray("static")
                                                          << "https://img/poster.jpg" << 215.0;
        QTest::newRow("vertical poster, watched source") << QByteArray("verticalPoster") << QByteArray("watched")
                                                         << "https://img/wide.jpg" << 455.0;
        QTest::newRow("bookmark source") << QByteArray("horizontalPreview") << QByteArray("bookmark")
                                         << "https://img/wide.jpg" << 455.0;
        QTest::newRow("favourite source") << QByteArray("verticalPoster") << QByteArray("favorite")
                                          << "https://img/poster.jpg" << 215.0;
        // Unknown words for both keys do not make decoding fail; the card falls back to the
        // poster.
        QTest::newRow("unknown display and source") << QByteArray("somethingNew") << QByteArray("somethingElse")
                                                    << "https://img/poster.jpg" << 215.0;
    }
    void cardPicture()
    {
        QFETCH(QByteArray, displayType);
        QFETCH(QByteArray, datasource);
        QFETCH(QString, url);
        QFETCH(double, width);
        const auto row = MainSectionItemsetModel::fromDto(
            one(itemset(ROW1, "asset", {assetItem(A1)}, displayType.constData(), datasource.constData())), 0, 5, 12);
        QVERIFY(row);
        const AssetModel &card = *row->content->items().front().asset;
        // Whichever list the picture came from, it ends up in poster, and background stays empty.
        QVERIFY(card.poster);
        QCOMPARE(card.poster->url, QUrl(url));
        QCOMPARE(card.poster->width, width);
        QVERIFY(!card.background);
    }

    void assetWithoutPicturesHasNoPoster()
    {
        const QByteArray bare = R"({"type":"asset","asset":{"id":"00000000-0000-0000-0000-0000000000a1",)"
                                R"("uri":"u","type":"movie","title":"T"}})";
        // An asset with neither list still makes a card, just one without a picture.
        const auto row = MainSectionItemsetModel::fromDto(one(itemset(ROW1, "asset", {bare})), 0, 5, 12);
        QVERIFY(row);
        QVERIFY(!row->content->items().front().asset->poster);
    }

    void cardTitle_data()
    {
        // The QByteArray cells need an explicit constructor, while a plain literal fits the
        // QString column because Qt Test converts it.
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("title");
        // An alias replaces the title of an episode but not that of a movie, and an episode
        // without one keeps its own title.
        QTest::newRow("episode with an alias") << QByteArray("episode") << QByteArray(R"(,"titleAlias":"Alias")")
                                               << "Alias";
        QTest::newRow("episode without an alias") << QByteArray("episode") << QByteArray() << "Title " + QString(A1);
        QTest::newRow("movie with an alias") << QByteArray("movie") << QByteArray(R"(,"titleAlias":"Alias")")
                                             << "Title " + QString(A1);
    }
    void cardTitle()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, extra);
        QFETCH(QString, title);
        const auto row = MainSectionItemsetModel::fromDto(
            one(itemset(ROW1, "asset", {assetItem(A1, type.constData(), extra.constData())})), 0, 5, 12);
        QVERIFY(row);
        QCOMPARE(row->content->items().front().asset->title, title);
    }

    void assetCardCarriesTheListFields()
    {
        // The extra keys mix values a card takes over, such as rating and duration, with
        // mpaaRating and releaseDate, which it leaves out. Sending the latter shows that they are
        // dropped, not merely missing.
        const auto row = MainSectionItemsetModel::fromDto(
            one(itemset(ROW1, "asset",
                        {assetItem(A1, "episode",
                                   R"(,"kinopoiskRating":7.5,"duration":2700,"bookmarkPosition":60,)"
                                   R"("mpaaRating":"PG","releaseDate":"2020-01-02T03:04:05.000Z")")})),
            0, 5, 12);
        QVERIFY(row);
        const MainSectionItemModel &card = row->content->items().front();
        QCOMPARE(card.type, MainSectionItemsetType::asset);
        // The card's type tells which of the four contents is filled; the other three stay empty.
        QVERIFY(!card.assetCollection && !card.person && !card.channel);
        const AssetModel &asset = *card.asset;
        QCOMPARE(asset.uri, QStringLiteral("u-") + QString(A1));
        QCOMPARE(asset.assetType, AssetType::episode);
        QCOMPARE(asset.kinopoiskRating, std::optional<double>(7.5));
        QCOMPARE(asset.duration, std::optional<qint64>(2700));
        QCOMPARE(asset.bookmarkPosition, std::optional<qint64>(60));
        // Not carried by a card, whatever the list item holds.
        QVERIFY(!asset.mpaaRating && !asset.releaseYear && !asset.subTitle && !asset.seasons);
        QVERIFY(!asset.isAvailableForPlay && !asset.isFavorites);
    }

    void rowFields()
    {
        // The description is really sent, so an empty descriptionText below means that the
        // conversion drops it.
        const auto row = MainSectionItemsetModel::fromDto(
            one(itemset(ROW1, "asset", {assetItem(A1)}, "carousel", "recommendation",
                        R"(,"title":"Row","contentUri":"row-content","description":"Not carried")")),
            0, 5, 12);
        QVERIFY(row);
        QCOMPARE(row->title, QStringLiteral("Row"));
        QCOMPARE(row->uri, QStringLiteral("row-content"));
        QCOMPARE(row->displayType, MainSectionItemsetDisplayType::carousel);
        QCOMPARE(row->dataSourceType, MainSectionItemsetDataSourceType::recommendation);
        QVERIFY(!row->descriptionText);
        QVERIFY(!row->assets);
    }

    void rowWithoutTitleAndContentUriHasEmptyTexts()
    {
        // The empty extra removes the title and contentUri keys. Null and empty QString compare
        // equal, so the checks below accept either.
        const auto row = MainSectionItemsetModel::fromDto(one(itemset(ROW1, "asset", {assetItem(A1)}, "verticalPoster",
                                                                      "static", "")),
                                                          0, 5, 12);
        QVERIFY(row);
        QCOMPARE(row->title, QString());
        // The item set's own uri is a different key and never becomes the row's.
        QCOMPARE(row->uri, QString());
    }

    void collectionCardHasNoPicturesOrContent()
    {
        const auto row = MainSectionItemsetModel::fromDto(one(itemset(ROW3, "assetCollection", {collectionItem(A1)})),
                                                          0, 5, 12);
        QVERIFY(row);
        const MainSectionItemModel &card = row->content->items().front();
        QCOMPARE(card.type, MainSectionItemsetType::assetCollection);
        QVERIFY(!card.asset);
        const AssetCollectionModel &collection = *card.assetCollection;
        QCOMPARE(collection.id, QUuid::fromString(QLatin1String(A1)));
        QCOMPARE(collection.uri, QStringLiteral("c-") + QString(A1));
        QCOMPARE(collection.title, QStringLiteral("Collection ") + QString(A1));
        QCOMPARE(collection.descriptionText, std::optional<QString>(QStringLiteral("About ") + QString(A1)));
        // The source collection carries an asset with pictures, yet neither the pictures nor the
        // nested list reach the card.
        QVERIFY(!collection.poster && !collection.background && !collection.content);
    }

    void rowsKeepTheirIdentityAndCardsGetANewOne()
    {
        const auto source = page({itemset(ROW1, "asset", {assetItem(A1), assetItem(A2)}),
                                  itemset(ROW3, "assetCollection", {collectionItem(A1)})});
        const auto first = MainSectionItemsetModel::models(source, 0, 5, 12);
        const auto second = MainSectionItemsetModel::models(source, 0, 5, 12);
        QCOMPARE(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) {
            // A row takes its id from the item set, so converting the same page twice gives equal
            // rows with equal hashes. Cards get a new identity on each conversion, so even those
            // at the same position differ.
            QVERIFY(first[i] == second[i]);
            QCOMPARE(qHash(first[i]), qHash(second[i]));
            const auto &a = first[i].content->items();
            const auto &b = second[i].content->items();
            for (size_t j = 0; j < a.size(); ++j)
                QVERIFY(a[j] != b[j]);
        }
        // Cards of the same asset within one row are distinct cards too.
        const auto &cards = first[0].content->items();
        QVERIFY(cards[0] != cards[1]);
    }

    void rowsCompareById()
    {
        MainSectionItemsetModel a;
        MainSectionItemsetModel b;
        // A new model starts with an id of its own, as the last check shows, so this copy is what
        // makes the two equal.
        b.id = a.id;
        a.title = QStringLiteral("One");
        b.title = QStringLiteral("Two");
        b.displayType = MainSectionItemsetDisplayType::carousel;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(std::hash<MainSectionItemsetModel>{}(a), std::hash<MainSectionItemsetModel>{}(b));
        // The parentheses around the braces keep the comma inside from splitting the macro's
        // arguments.
        QCOMPARE(QSet<MainSectionItemsetModel>({a, b}).size(), 1);
        QVERIFY(MainSectionItemsetModel() != MainSectionItemsetModel());
    }
};

// Runs the tests under QCoreApplication, without a GUI. The moc include that follows is needed
// because the Q_OBJECT class is defined in a .cpp file; without it the meta-object code would be
// missing at link time.
QTEST_GUILESS_MAIN(TstMainSectionModels)
#include "tst_mainsectionmodels.moc"
