/*
 * Checks which route a card hands out, depending on the row it sits in. The data-driven test
 * builds one asset, puts it in one of four list models through routeInRow and compares the route
 * read from the first row with an expected text. The second test covers the cards that are not
 * assets: collections, the see-all tile, persons and channels. Routes are compared by their text,
 * so a failing case prints both sides in readable form.
 */
#include "ServiceTestSupport.h"
#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/common/AssetRowModel.h"
#include "viewmodels/common/ChannelRowModel.h"
#include "viewmodels/common/PersonRowModel.h"
#include "viewmodels/common/QuenviaRoute.h"
#include "viewmodels/common/SeasonRowModel.h"
#include "viewmodels/player/EpisodeCardsModel.h"

#include <QTest>

#include <memory>

using namespace quenvia;
using namespace quenvia::test;

namespace {

// What the first row of a list model opens, as the route's text; the "route" role is the only way a card
// learns it.
QString routeOf(const QAbstractItemModel &model)
{
    // roleNames() maps role numbers to names, so the name has to be looked up by value. The
    // fallback of -1 marks a model without the role, which then shows up as a readable text in the
    // comparison.
    const int role = model.roleNames().key("route", -1);
    return role < 0 ? QStringLiteral("no route role") : model.data(model.index(0, 0), role).value<QuenviaRoute>().text();
}

// The id uuid(10) is the one spelled out in film, series and player below, so the two must change
// together.
AssetModel asset(AssetType type, std::optional<qint64> bookmark)
{
    AssetModel model;
    model.id = uuid(10);
    model.title = QStringLiteral("Фильм");
    model.assetType = type;
    model.bookmarkPosition = bookmark;
    return model;
}

// The list a card of an asset sits in: a catalogue row of the given kind, a detail row, a season's
// episodes on the seasons screen or the player's episodes panel.
enum class Row { catalogue, detail, season, playerEpisodes };

// The kind matters for a catalogue row alone; the other rows ignore it, which is why their test
// data passes 0. The model lives just as long as its case block, and the route leaves it as a
// plain string.
QString routeInRow(Row row, CardKind::Kind kind, const AssetModel &model)
{
    switch (row) {
    case Row::catalogue: {
        CardListModel cards;
        // The card gets its kind here, when it is made from the asset. The same asset can
        // therefore open a page as a poster and the player as a continue-watching card.
        cards.append({CatalogueCard::ofAsset(kind, model)});
        return routeOf(cards);
    }
    case Row::detail: {
        AssetRowModel rows;
        rows.setRows({model});
        return routeOf(rows);
    }
    case Row::season: {
        SeasonRowModel seasons;
        SeasonModel season;
        season.id = uuid(20);
        // The episodes field is optional, so the list is set explicitly to hold the one asset.
        season.episodes = std::vector<AssetModel>{model};
        seasons.setRows({season});
        // The season's episodes are a list model of their own; the route is read from that model
        // while seasons is still alive.
        return routeOf(*seasons.episodesAt(0));
    }
    case Row::playerEpisodes: {
        EpisodeCardsModel episodes;
        episodes.setEpisodes({model});
        return routeOf(episodes);
    }
    }
    // The switch has no default, so a compiler can warn when a new Row value is not handled. This
    // return serves a value outside the enum.
    return {};
}

// Both texts carry the same id and differ in the route's name, so a card that opens the wrong kind
// of page fails the comparison.
const QString film = QStringLiteral("movie(id: 00000000-0000-4000-8000-000000000010)");
const QString series = QStringLiteral("serial(id: 00000000-0000-4000-8000-000000000010)");

// The position is passed as text so that "none" can stand for a missing one: player("30") ends in
// "position: 30)", player("none") in "position: none)".
QString player(const QString &position)
{
    return QStringLiteral("vodPlayer(assetId: 00000000-0000-4000-8000-000000000010, position: %1)").arg(position);
}

} // namespace

// Lets a QVariant carry Row, which addColumn and QFETCH rely on. The macro specialises a Qt
// template and so has to stand outside the namespaces.
Q_DECLARE_METATYPE(Row)

class CardRoutesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An asset's card opens its page (a series' page for a series, a film's for every other type) or
    // starts the player at the resume position, by the row it is in.
    void assetCardsOpenWhatTheirRowOpens_data()
    {
        QTest::addColumn<Row>("row");
        // Held as int, so rows without a card kind can pass a plain 0; the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<AssetType>("type");
        QTest::addColumn<std::optional<qint64>>("bookmark");
        QTest::addColumn<QString>("route");

        // A typed empty optional, because the streamed value must have exactly the column's type
        // and std::nullopt has another one.
        const std::optional<qint64> none;
        QTest::newRow("poster of a film") << Row::catalogue << int(CardKind::Poster) << AssetType::movie << none << film;
        QTest::newRow("poster of a series") << Row::catalogue << int(CardKind::Poster) << AssetType::serial << none << series;
        QTest::newRow("poster of a season") << Row::catalogue << int(CardKind::Poster) << AssetType::season << none << film;
        QTest::newRow("banner of a series") << Row::catalogue << int(CardKind::Banner) << AssetType::serial << none << series;
        QTest::newRow("banner of an episode") << Row::catalogue << int(CardKind::Banner) << AssetType::episode << none << film;
        // A continue-watching card plays even a series instead of opening its page: bookmark 30
        // becomes position 30.
        QTest::newRow("continue a series") << Row::catalogue << int(CardKind::ContinueWatching) << AssetType::serial
                                           << std::optional<qint64>(30) << player("30");
        QTest::newRow("continue without a bookmark") << Row::catalogue << int(CardKind::ContinueWatching)
                                                     << AssetType::movie << none << player("none");
        // The bookmark of 5 is there to be ignored: a detail row opens the page all the same.
        QTest::newRow("similar film") << Row::detail << 0 << AssetType::movie << std::optional<qint64>(5) << film;
        QTest::newRow("sequel series") << Row::detail << 0 << AssetType::serial << none << series;
        QTest::newRow("episode page in a detail row") << Row::detail << 0 << AssetType::episode << none << film;
        QTest::newRow("season's episode at its position") << Row::season << 0 << AssetType::episode
                                                          << std::optional<qint64>(95) << player("95");
        QTest::newRow("season's episode from the start") << Row::season << 0 << AssetType::episode << none << player("none");
        // Zero is a real position, distinct from a missing one, so the route must say 0 and not
        // none.
        QTest::newRow("season's episode at 0") << Row::season << 0 << AssetType::episode << std::optional<qint64>(0)
                                               << player("0");
        QTest::newRow("negative bookmark is none") << Row::season << 0 << AssetType::episode << std::optional<qint64>(-5)
                                                   << player("none");
        QTest::newRow("player's episode at its position") << Row::playerEpisodes << 0 << AssetType::episode
                                                          << std::optional<qint64>(300) << player("300");
        QTest::newRow("player's episode from the start") << Row::playerEpisodes << 0 << AssetType::episode << none
                                                         << player("none");
    }

    void assetCardsOpenWhatTheirRowOpens()
    {
        QFETCH(Row, row);
        QFETCH(int, kind);
        QFETCH(AssetType, type);
        QFETCH(std::optional<qint64>, bookmark);
        QFETCH(QString, route);
        QCOMPARE(routeInRow(row, CardKind::Kind(kind), asset(type, bookmark)), route);
    }

    // Tiles open their collection, person cards the person's page, channel cards the channel's player.
    void otherCardsOpenTheirPage()
    {
        CardListModel cards;
        AssetCollectionModel collection;
        collection.uri = QStringLiteral("collection/new");
        collection.title = QStringLiteral("Новинки");
        PersonModel person;
        person.id = uuid(14);
        person.firstName = QStringLiteral("Анна");
        person.lastName = QStringLiteral("Белова");
        // The order of these cards gives the row numbers 0, 1 and 2 used below.
        cards.append({CatalogueCard::ofCollection(collection), CatalogueCard::seeAll(QStringLiteral("itemset/popular"), QStringLiteral("Популярное")),
                      CatalogueCard::ofPerson(person)});
        // get() hands out a row's values by role name, which lets the test read rows past the
        // first; routeOf reads row 0 alone.
        const auto route = [&](int row) { return cards.get(row).value(QStringLiteral("route")).value<QuenviaRoute>().text(); };
        QCOMPARE(route(0), QStringLiteral("assetCollection(uri: collection/new, title: Новинки)"));
        QCOMPARE(route(1), QStringLiteral("assetCollection(uri: itemset/popular, title: Популярное)"));
        // The page title is the first and last name joined by a space.
        QCOMPARE(route(2), QStringLiteral("person(id: 00000000-0000-4000-8000-000000000014, title: Анна Белова)"));

        PersonRowModel persons;
        persons.setRows({person});
        // The same person must lead to the same route from a person row as from a catalogue card.
        QCOMPARE(routeOf(persons), QStringLiteral("person(id: 00000000-0000-4000-8000-000000000014, title: Анна Белова)"));

        ChannelRowModel channels;
        channels.setRows({std::make_shared<ChannelModel>(uuid(13), QStringLiteral("Канал"), std::nullopt, std::nullopt,
                                                         std::nullopt, QString(), false)});
        // The channel's name takes no part in the route; the id alone identifies it.
        QCOMPARE(routeOf(channels), QStringLiteral("tvPlayer(channelId: 00000000-0000-4000-8000-000000000013)"));
    }
};

// No window is shown, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(CardRoutesTest)
#include "tst_cardroutes.moc"
