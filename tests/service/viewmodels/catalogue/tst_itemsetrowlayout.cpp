/*
 * Checks how an item set from the server becomes a row of cards: which kind of card, in which
 * order, with or without a header and a closing tile. itemset builds the input from a string of
 * letters, ItemsetRowLayout::of turns it into a layout, and describe writes the cards back as
 * texts that show which input item each came from. Further tests pass layouts or item sets through
 * CardListModel and ItemsetRowsModel to see what a view would read, and check the progress
 * calculation. No server is involved.
 */
#include <QTest>

#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/catalogue/ItemsetRowLayout.h"
#include "viewmodels/catalogue/ItemsetRowsModel.h"

using namespace quenvia;

// The enums are used as column types in the test table, and QtTest carries such values through the
// meta-type system. The macro has to stand at global scope, outside any namespace, with the full
// type names.
Q_DECLARE_METATYPE(quenvia::MainSectionItemsetType)
Q_DECLARE_METATYPE(quenvia::MainSectionItemsetDisplayType)
Q_DECLARE_METATYPE(quenvia::MainSectionItemsetDataSourceType)

namespace {

using Items = MainSectionItemsetType;
using Layout = MainSectionItemsetDisplayType;
using Source = MainSectionItemsetDataSourceType;

// Puts n in decimal, padded with zeros to 12 digits, into the last group: idOf(3) ends in
// 000000000003. Different n give different ids, which lets describe search back from an id to its
// position.
QUuid idOf(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// A hand-built item set. `items` gives one card per letter: 'a' an asset, 'c' a collection, '-' an
// item with neither; the asset or collection of the n-th letter has id idOf(n). "none" gives no
// content at all.
MainSectionItemsetModel itemset(Items itemsType, const QString &items, Layout display, Source source,
                                const QString &uri = QStringLiteral("row-collection"))
{
    MainSectionItemsetModel model;
    model.uri = uri;
    model.title = QStringLiteral("Сейчас смотрят");
    model.itemsType = itemsType;
    model.displayType = display;
    model.dataSourceType = source;
    // Returns before content is set. That differs from an empty string, which gives content
    // holding zero cards: the table expects no row at all for the first and a header for the
    // second.
    if (items == QLatin1String("none"))
        return model;
    std::vector<MainSectionItemModel> cards;
    for (int n = 0; n < items.size(); ++n) {
        MainSectionItemModel item;
        // Another letter leaves the item without a value, but it still takes up its position. In
        // "a-ca" the assets therefore have the ids of 0 and 3.
        if (items[n] == u'a') {
            AssetModel asset;
            asset.id = idOf(n);
            item.asset = asset;
        } else if (items[n] == u'c') {
            AssetCollectionModel collection;
            collection.id = idOf(n);
            item.assetCollection = collection;
        }
        cards.push_back(std::move(item));
    }
    // Taken before the move: in the call below, the order in which the arguments are evaluated is
    // not fixed, so cards.size() there could read a vector already moved from.
    const auto count = qint64(cards.size());
    model.content = PagedResultModel<MainSectionItemModel>(std::move(cards), count, 0, 5);
    return model;
}

// The cards as "kind:n" texts (n = the position of the item the card shows), "SeeAll" for the tile.
QStringList describe(const ItemsetRowLayout &layout)
{
    QStringList cards;
    for (const CatalogueCard &card : layout.cards) {
        const QString kind = QString::fromLatin1(QMetaEnum::fromType<CardKind::Kind>().valueToKey(card.kind));
        if (card.kind == CardKind::SeeAll) {
            cards << kind;
            continue;
        }
        // Undoes idOf by trying 0, 1, 2 and so on. The search stops at 100, so a card with a
        // foreign key comes out as "Poster:100", for example, and fails the comparison instead of
        // looping on.
        int n = 0;
        while (idOf(n) != card.key() && n < 100)
            ++n;
        cards << kind + u':' + QString::number(n);
    }
    return cards;
}

} // namespace

class ItemsetRowLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowFollowsTheTable_data()
    {
        // Each row below has to give its values in this column order, and the names and types must
        // match the QFETCH lines of the test.
        QTest::addColumn<Items>("itemsType");
        QTest::addColumn<QString>("items");
        QTest::addColumn<Layout>("display");
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("cards");

        const QStringList none;
        // Kinds this row never draws, whatever they carry.
        QTest::newRow("tv channels") << Items::tvChannel << "aa" << Layout::verticalPoster << Source::defaut << false << none;
        QTest::newRow("banners") << Items::banner << "a" << Layout::carousel << Source::defaut << false << none;
        QTest::newRow("unknown items") << Items::unknown << "a" << Layout::verticalPoster << Source::defaut << false << none;
        // No content: not even the title.
        QTest::newRow("asset row without content") << Items::asset << "none" << Layout::verticalPoster << Source::defaut << false << none;
        QTest::newRow("collection row without content") << Items::assetCollection << "none" << Layout::squarePoster << Source::defaut << false << none;
        // Carousels: banners and no header, whatever the source.
        QTest::newRow("carousel") << Items::asset << "aa" << Layout::carousel << Source::defaut << false << QStringList{"Banner:0", "Banner:1"};
        QTest::newRow("carousel of bookmarks") << Items::asset << "a" << Layout::carousel << Source::bookmark << false << QStringList{"Banner:0"};
        QTest::newRow("carousel of watched") << Items::asset << "a" << Layout::carousel << Source::watched << false << QStringList{"Banner:0"};
        // Continue watching: any other display, never the tile.
        QTest::newRow("bookmarks as vertical posters") << Items::asset << "aa" << Layout::verticalPoster << Source::bookmark << true << QStringList{"ContinueWatching:0", "ContinueWatching:1"};
        QTest::newRow("watched as horizontal posters") << Items::asset << "a" << Layout::horizontalPoster << Source::watched << true << QStringList{"ContinueWatching:0"};
        // Posters; only a static vertical-poster row has the tile.
        QTest::newRow("static vertical posters") << Items::asset << "aa" << Layout::verticalPoster << Source::defaut << true << QStringList{"Poster:0", "Poster:1", "SeeAll"};
        QTest::newRow("static big vertical posters") << Items::asset << "a" << Layout::verticalPosterBig << Source::defaut << true << QStringList{"Poster:0"};
        QTest::newRow("static square posters") << Items::asset << "a" << Layout::squarePoster << Source::defaut << true << QStringList{"Poster:0"};
        QTest::newRow("static unknown display") << Items::asset << "a" << Layout::unknown << Source::defaut << true << QStringList{"Poster:0"};
        // From here the display is the one that earned the tile above, and just the source
        // changes, so the missing tile is due to the source.
        QTest::newRow("favourites") << Items::asset << "a" << Layout::verticalPoster << Source::favorite << true << QStringList{"Poster:0"};
        QTest::newRow("recommendations") << Items::asset << "a" << Layout::verticalPoster << Source::recommendation << true << QStringList{"Poster:0"};
        QTest::newRow("unknown source") << Items::asset << "a" << Layout::verticalPoster << Source::unknown << true << QStringList{"Poster:0"};
        // No items: the header and an empty strip, or the tile alone.
        QTest::newRow("no items") << Items::asset << "" << Layout::horizontalPoster << Source::defaut << true << none;
        QTest::newRow("only see all") << Items::asset << "" << Layout::verticalPoster << Source::defaut << true << QStringList{"SeeAll"};
        // Items without the row's kind of value leave no gap.
        QTest::newRow("asset row skips others") << Items::asset << "a-ca" << Layout::verticalPoster << Source::defaut << true << QStringList{"Poster:0", "Poster:3", "SeeAll"};
        QTest::newRow("collections") << Items::assetCollection << "cc" << Layout::squarePoster << Source::defaut << true << QStringList{"Collection:0", "Collection:1"};
        QTest::newRow("collections as carousel keep the header") << Items::assetCollection << "c" << Layout::carousel << Source::defaut << true << QStringList{"Collection:0"};
        // The bookmark source would make an asset row a ContinueWatching one; a collection row
        // ignores it, as it ignores the carousel display in the row before.
        QTest::newRow("collection row skips others") << Items::assetCollection << "a-c" << Layout::verticalPoster << Source::bookmark << true << QStringList{"Collection:2"};
    }

    void rowFollowsTheTable()
    {
        QFETCH(Items, itemsType);
        QFETCH(QString, items);
        QFETCH(Layout, display);
        QFETCH(Source, source);
        QFETCH(bool, header);
        QFETCH(QStringList, cards);

        const ItemsetRowLayout layout = ItemsetRowLayout::of(itemset(itemsType, items, display, source));
        QCOMPARE(layout.showsHeader, header);
        QCOMPARE(describe(layout), cards);
        // A row is drawn if it has a header or at least one card. A carousel has no header but is
        // drawn for its banners, "no items" is drawn for its header alone, and the banner row has
        // neither.
        QCOMPARE(layout.isDrawn(), header || !cards.isEmpty());
    }

    void seeAllOpensTheRowsCollection()
    {
        const ItemsetRowLayout layout =
            ItemsetRowLayout::of(itemset(Items::asset, QStringLiteral("a"), Layout::verticalPoster, Source::defaut));
        CardListModel cards;
        cards.append(layout.cards);
        // The tile comes after the row's own cards, so it is the last entry. Its uri and title are
        // those of the item set, not of an asset.
        const QVariantMap tile = cards.get(cards.count() - 1);
        QCOMPARE(tile.value("uri").toString(), QStringLiteral("row-collection"));
        QCOMPARE(tile.value("title").toString(), QStringLiteral("Сейчас смотрят"));
    }

    void rowWithoutACollectionAddressHasNoTile()
    {
        // Same kind, display and source as the static vertical posters that do get a tile; here
        // the missing address alone takes it away.
        const ItemsetRowLayout layout = ItemsetRowLayout::of(
            itemset(Items::asset, QStringLiteral("a"), Layout::verticalPoster, Source::defaut, QString()));
        QCOMPARE(describe(layout), QStringList{"Poster:0"});
    }

    // A row's card kind sizes its strip: it is its cards' kind, for new rows and refreshed ones alike.
    void rowCarriesItsCardsKind()
    {
        auto banners = itemset(Items::asset, QStringLiteral("aa"), Layout::carousel, Source::defaut);
        // itemset leaves the id unset, so the two rows are given different ones to stay apart as
        // rows of one model.
        banners.id = idOf(90);
        auto continuing = itemset(Items::asset, QStringLiteral("a"), Layout::verticalPoster, Source::bookmark);
        continuing.id = idOf(91);
        const auto kinds = [](const ItemsetRowsModel &rows) {
            QList<int> list;
            for (int i = 0; i < rows.count(); ++i)
                list << rows.data(rows.index(i), ItemsetRowsModel::CardKindRole).toInt();
            return list;
        };
        ItemsetRowsModel rows;
        // append fills an empty model and replace then passes it the same two rows again, so both
        // ways of setting a row are checked for the role. The expected lists stand in parentheses
        // because the macro would split them at the comma.
        rows.append({banners, continuing});
        QCOMPARE(kinds(rows), (QList<int>{CardKind::Banner, CardKind::ContinueWatching}));
        rows.replace({banners, continuing});
        QCOMPARE(kinds(rows), (QList<int>{CardKind::Banner, CardKind::ContinueWatching}));
    }

    void progressIsTheBookmarksShare_data()
    {
        QTest::addColumn<std::optional<qint64>>("position");
        QTest::addColumn<std::optional<qint64>>("duration");
        QTest::addColumn<double>("progress");
        QTest::newRow("half") << std::optional<qint64>(60) << std::optional<qint64>(120) << 0.5;
        // -1 means that there is no progress to give, as opposed to 0.0 for a position at the
        // start. A duration of 0 counts as missing too, which avoids a division by zero.
        QTest::newRow("no bookmark") << std::optional<qint64>() << std::optional<qint64>(120) << -1.0;
        QTest::newRow("no duration") << std::optional<qint64>(60) << std::optional<qint64>() << -1.0;
        QTest::newRow("zero duration") << std::optional<qint64>(60) << std::optional<qint64>(0) << -1.0;
        // The share is held between 0 and 1: 200 of 120 would be about 1.67 and becomes 1.0, and
        // -5 of 120 becomes 0.0.
        QTest::newRow("past the end") << std::optional<qint64>(200) << std::optional<qint64>(120) << 1.0;
        QTest::newRow("negative position") << std::optional<qint64>(-5) << std::optional<qint64>(120) << 0.0;
    }

    void progressIsTheBookmarksShare()
    {
        QFETCH(std::optional<qint64>, position);
        QFETCH(std::optional<qint64>, duration);
        QFETCH(double, progress);
        QCOMPARE(CardListModel::progressOf(position, duration), progress);
    }
};

QTEST_GUILESS_MAIN(ItemsetRowLayoutTest)
#include "tst_itemsetrowlayout.moc"
