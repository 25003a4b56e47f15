/*
 * Checks how the main page's sections, their rows and the items in those rows are read and
 * written. Reading is lenient in some places and strict in others, and the tests pin that border:
 * an unreadable kind becomes unknown, a broken collection on a row is dropped, but the same
 * collection inside an item fails the whole page. Fixtures are addressed down to a single row,
 * item or banner, edited, and decoded either directly or through the decoder map. Encoding is
 * checked for key order and for what the lenient readings leave behind.
 */
#include "DtoTestSupport.h"

#include "dto/mainsection/MainSectionDto.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Decoders for the variant rows, from the outermost list down to a single banner. The same fault
// can thus be tested on its own and inside its page, where the expected path grows accordingly.
const Decoders &decoders()
{
    static const Decoders d{
        {"sections", decoderOf<std::vector<MainSectionDto>>()},
        {"rows", decoderOf<PagedResultDto<MainSectionItemsetDto>>()},
        {"row", decoderOf<MainSectionItemsetDto>()},
        {"item", decoderOf<MainSectionItemDto>()},
        {"banner", decoderOf<BannerDto>()},
    };
    return d;
}

// Addresses into one page fixture. The part after # is a path to the nested object, so the indexes
// depend on the order of rows in that file: films at 0, channels at 1, banners at 2, a collection
// at 3. Reordering the fixture means changing these too.
const char *const kRows = "itemsets_page";
const char *const kFilmRow = "itemsets_page#/items/0";
const char *const kBannerRow = "itemsets_page#/items/2";
const char *const kCollectionRow = "itemsets_page#/items/3";
const char *const kAssetItem = "itemsets_page#/items/0/content/items/0";
const char *const kBanner = "itemsets_page#/items/2/content/items/0/banner";

} // namespace

class TstMainSectionDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sectionsAndRows()
    {
        const auto sections = decodeFixture<std::vector<MainSectionDto>>("main_sections");
        QCOMPARE(sections.size(), size_t(3));
        QCOMPARE(sections[1].uri, QStringLiteral("tv"));
        // A section id is plain text, so a short value such as 7 is valid; rows, in contrast, need
        // a UUID for their section.
        QCOMPARE(sections[1].id, QStringLiteral("7"));
        QCOMPARE(sections[0].localizedData->at("en").title, QStringLiteral("Home"));
        // The last section has a page of rows that is present but empty, which must stay distinct
        // from having no page at all.
        QVERIFY(sections[2].itemsets && sections[2].itemsets->items.empty());

        const auto rows = decodeFixture<PagedResultDto<MainSectionItemsetDto>>(kRows);
        QCOMPARE(rows.items.size(), size_t(4));
        const auto &films = rows.items[0];
        QCOMPARE(films.itemsType, MainSectionItemsetType::asset);
        // The enumerator is spelled defaut, but its JSON text is static, as the first row of the
        // kind table shows.
        QCOMPARE(films.datasourceType, MainSectionItemsetDataSourceType::defaut);
        QCOMPARE(films.displayType, MainSectionItemsetDisplayType::verticalPoster);
        QCOMPARE(films.content->items.at(0).asset->title, QStringLiteral("Долгая дорога"));
        QCOMPARE(rows.items[1].tvChannels->items.at(0).streamURL, QStringLiteral("https://live.example.com/ch/1"));
        const auto &promo = rows.items[2].content->items;
        // An item has its own type, apart from the row's, and the members filled differ by item:
        // the first here holds a banner, the second a collection.
        QCOMPARE(promo.at(0).type, MainSectionItemsetType::banner);
        QVERIFY(promo.at(0).banner->linkItemType == LinkItemType::subscription);
        QCOMPARE(promo.at(1).assetCollection->displayPriority, 10);
        QCOMPARE(rows.items[3].assetCollection->assets->items.size(), size_t(1));
        // A row of films fills its content alone; the channel and collection members stay empty.
        QVERIFY(!films.tvChannels && !films.assetCollection);
    }

    // What the lenient readings make of a kind member.
    void kindReadings_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("itemsType");
        QTest::addColumn<QString>("datasourceType");
        QTest::addColumn<QString>("displayType");
        QTest::newRow("as sent") << QStringList{} << "asset" << "static" << "verticalPoster";
        // A missing, null or wrongly typed kind reads as unknown and does not fail the row, so a
        // new kind from the server cannot make the whole page unreadable.
        QTest::newRow("missing") << QStringList{"/itemsType", "/datasourceType", "/displayType"}
                                 << "unknown" << "unknown" << "unknown";
        QTest::newRow("null") << QStringList{"/itemsType=null", "/datasourceType=null", "/displayType=null"}
                              << "unknown" << "unknown" << "unknown";
        QTest::newRow("not text") << QStringList{"/itemsType=1", "/datasourceType=[]", "/displayType={}"}
                                  << "unknown" << "unknown" << "unknown";
        // The enumerator name defaut is not a JSON text, so it reads as unknown just like any
        // other unlisted word.
        QTest::newRow("unknown text") << QStringList{R"(/itemsType="collection")", R"(/datasourceType="defaut")",
                                                     R"(/displayType="grid")"}
                                      << "unknown" << "unknown" << "unknown";
        // Kinds are matched by exact letter case: Asset and Static are unknown, while carousel is
        // a listed display type and is kept.
        QTest::newRow("other letter case") << QStringList{R"(/itemsType="Asset")", R"(/datasourceType="Static")",
                                                          R"(/displayType="carousel")"}
                                           << "unknown" << "unknown" << "carousel";
        // Keys are case-sensitive as well. The value under dataSourceType is ignored, so the
        // result is unknown and not bookmark, and the other two kinds keep the fixture's values.
        QTest::newRow("capital S key") << QStringList{"/datasourceType", R"(/dataSourceType="bookmark")"}
                                       << "asset" << "unknown" << "verticalPoster";
    }
    void kindReadings()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, itemsType);
        QFETCH(QString, datasourceType);
        QFETCH(QString, displayType);
        const auto row = decodeFixture<MainSectionItemsetDto>(kFilmRow, edits);
        QCOMPARE(enumRawString(row.itemsType), itemsType);
        QCOMPARE(enumRawString(row.datasourceType), datasourceType);
        QCOMPARE(enumRawString(row.displayType), displayType);
        // Only the chosen case survives: encoding writes it.
        const Json written = Json::parse(encodeJson(row).toStdString());
        // The text that was received is not kept: a row sent with the display type grid is written
        // back with unknown.
        QCOMPARE(QString::fromStdString(written.at("displayType").get<std::string>()), displayType);
    }

    void itemReadings()
    {
        // Items read their type as leniently as rows do. An unlisted, absent or numeric type gives
        // unknown, and encoding writes that word in place of the original.
        const auto unknown = decodeJson<MainSectionItemDto>(R"({"type":"collection"})");
        QCOMPARE(unknown.type, MainSectionItemsetType::unknown);
        QCOMPARE(encodeJson(unknown), QByteArray(R"({"type":"unknown"})"));
        QCOMPARE(decodeJson<MainSectionItemDto>("{}").type, MainSectionItemsetType::unknown);
        QCOMPARE(decodeJson<MainSectionItemDto>(R"({"type":7})").type, MainSectionItemsetType::unknown);

        // The type and the payload are read independently, so an unrecognised type does not
        // discard the asset that came with it.
        const auto capital = decodeFixture<MainSectionItemDto>(kAssetItem, {R"(/type="Asset")"});
        QCOMPARE(capital.type, MainSectionItemsetType::unknown);
        QVERIFY(capital.asset);

        // The reverse also holds: a banner type without a banner still decodes, so code using the
        // item must test the member and not rely on the type.
        const auto bannerless = decodeJson<MainSectionItemDto>(R"({"type":"banner"})");
        QCOMPARE(bannerless.type, MainSectionItemsetType::banner);
        QVERIFY(!bannerless.banner);
    }

    void droppedRowCollection_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("not an object") << "[1]";
        // The first two values fail at the top of the collection, this one several levels down, in
        // the format of a poster. It shows that a fault at any depth drops the collection. The
        // adjacent literals join into one JSON object.
        QTest::newRow("image of unknown format")
            << R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","uri":"c","title":"C","displayPriority":1,)"
               R"("assets":{"totalCount":1,"items":[{"id":"3f2b8c1e-7a4d-4e9b-9c21-5d6e7f8a9b0c","uri":"a",)"
               R"("type":"movie","title":"A","posters":[{"width":1,"height":1,"url":"u","format":"jpeg"}]}]}})";
    }
    // On a row, a collection that cannot be decoded becomes empty and the rest of the row is kept,
    // which the uri and display type confirm. The second half puts the same value into an item,
    // where nothing is swallowed.
    void droppedRowCollection()
    {
        QFETCH(QString, collection);
        const QString edit = QStringLiteral("/assetCollection=") + collection;
        const auto row = decodeFixture<MainSectionItemsetDto>(kCollectionRow, {edit});
        QVERIFY(!row.assetCollection);
        QCOMPARE(row.uri, QStringLiteral("collection-row"));
        QCOMPARE(row.displayType, MainSectionItemsetDisplayType::squarePoster);
        // The same value fails an item, and with it the page of rows.
        const QString path = failurePath([&] {
            decodeFixture<PagedResultDto<MainSectionItemsetDto>>(
                kRows, {QStringLiteral("/items/2/content/items/1/assetCollection=") + collection});
        });
        // The comparison is by prefix because the rest of the path depends on the row: the failure
        // may be at the collection itself or at a member deep inside it.
        QVERIFY2(path.startsWith(QLatin1String("items[2].content.items[1].assetCollection")), qPrintable(path));
    }

    void variants_data()
    {
        addVariantColumns();
        const QString ok = QStringLiteral("<decoded>");
        const auto row = &variantRow;
        row("section id any text", "sections", "main_sections", {R"(/0/id="not-a-uuid")"}, ok);
        row("section without title", "sections", "main_sections", {"/1/title"}, "[1].title");
        row("section numeric description", "sections", "main_sections", {"/0/description=5"}, "[0].description");
        // The inserted row has an id and a uri but no mainSectionId, and that one broken row fails
        // the entire list of sections.
        row("section broken row", "sections", "main_sections",
            {R"(/2/itemsets/items=[{"id":"11111111-2222-4333-8444-555555555555","uri":"x"}])"},
            "[2].itemsets.items[0].mainSectionId");
        row("row section id not a UUID", "row", kFilmRow, {R"(/mainSectionId="main")"}, "mainSectionId");
        row("row without uri", "row", kFilmRow, {"/uri"}, "uri");
        // Content, channels and collection are all optional, so a row may hold none of them.
        row("row without content, channels or collection", "row", kFilmRow, {"/content"}, ok);
        row("row numeric title", "row", kFilmRow, {"/title=1"}, "title");
        row("row broken channel", "row", "itemsets_page#/items/1", {"/tvChannels/items/0/tunerPosition"},
            "tvChannels.items[0].tunerPosition");
        // Localized data is a map, and the language key appears in the path like a member name.
        row("row broken localized data", "row", kFilmRow, {"/localizedData/en=1"}, "localizedData.en");
        row("row broken item asset", "row", kFilmRow, {"/content/items/0/asset/type=null"},
            "content.items[0].asset.type");
        row("row null collection", "row", kCollectionRow, {"/assetCollection=null"}, ok);
        // Unlike the kinds of rows and items, a banner's link type is strict: unlisted text or
        // other letter case is an error. Null is accepted and means no link type.
        row("item broken banner", "item", "itemsets_page#/items/2/content/items/0", {R"(/banner/linkItemType="collection")"},
            "banner.linkItemType");
        row("item null members", "item", kAssetItem, {"/asset=null", "/banner=null"}, ok);
        row("banner null link type", "banner", kBanner, {"/linkItemType=null"}, ok);
        row("banner link type of other case", "banner", kBanner, {R"(/linkItemType="Asset")"}, "linkItemType");
        row("banner numeric link id", "banner", kBanner, {"/linkItemId=5"}, "linkItemId");
        // With all six of these members removed the banner still decodes, so none of them is
        // required.
        row("banner empty", "banner", kBanner, {"/title", "/description", "/linkItemId", "/linkItemUri", "/linkItemType", "/main"}, ok);
        // A fault in a banner image is not dropped like a row's collection; it travels up through
        // item and row and fails the page.
        row("page with broken banner row", "rows", kRows, {"/items/2/content/items/0/banner/main/0/url=null"},
            "items[2].content.items[0].banner.main[0].url");
    }
    void variants() { checkVariant(decoders()); }

    void encodingAndRoundTrips()
    {
        const auto row = decodeFixture<MainSectionItemsetDto>(kFilmRow);
        const QStringList keys = keysOf(encodeJson(row));
        QCOMPARE(keys, (QStringList{"id", "mainSectionId", "uri", "contentUri", "itemsType", "datasourceType",
                                    "displayType", "title", "description", "content", "localizedData"}));
        QVERIFY(encodeJson(row).contains(R"("datasourceType":"static")"));

        // A row with the three required members only. The optional keys stay out of its output,
        // but the three kinds are written even though they were never received.
        const auto bare = decodeJson<MainSectionItemsetDto>(
            R"({"id":"11111111-2222-4333-8444-555555555555","mainSectionId":"66666666-7777-4888-9999-aaaaaaaaaaaa","uri":"r"})");
        QCOMPARE(keysOf(encodeJson(bare)),
                 (QStringList{"id", "mainSectionId", "uri", "itemsType", "datasourceType", "displayType"}));

        QVERIFY(roundTrips(decodeFixture<std::vector<MainSectionDto>>("main_sections")));
        // The full page brings all four row shapes through encoding and back, including the row
        // whose data source is spelled differently in C++ and JSON.
        QVERIFY(roundTrips(decodeFixture<PagedResultDto<MainSectionItemsetDto>>(kRows)));
        QVERIFY(roundTrips(decodeFixture<BannerDto>(kBanner)));
        QVERIFY(roundTrips(decodeFixture<MainSectionItemsetDto>(kBannerRow)));
    }
};

QTEST_GUILESS_MAIN(TstMainSectionDto)
#include "tst_mainsectiondto.moc"
