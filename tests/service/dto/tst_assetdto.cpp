/*
 * Checks the wire types for films, series, seasons, episodes, collections, persons, genres,
 * countries and images. Whole fixtures are decoded first and their values compared. A long table
 * then edits these fixtures, or one value inside them, and states for each edit the key where
 * decoding must fail or that it must succeed. Several fixtures are read as more than one type on
 * purpose, because similar types differ in which keys they require and which value forms they
 * take. The closing slots fix the order of encoded keys and check round trips.
 */
#include "DtoTestSupport.h"

#include "dto/ListResultDto.h"
#include "dto/asset/AssetCollectionDto.h"
#include "dto/asset/AssetDto.h"
#include "dto/asset/AssetShortDto.h"
#include "dto/asset/AssetStreamDto.h"
#include "dto/asset/GenreDto.h"
#include "dto/asset/GenreListItemDto.h"
#include "dto/asset/ImageDto.h"
#include "dto/asset/SerialDto.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Names are free text that the rows repeat exactly. The "page" and "list" entries decode the type
// inside its container, so their failure paths begin with items.
const Decoders &decoders()
{
    static const Decoders d{
        {"AssetDto", decoderOf<AssetDto>()},
        {"AssetStreamDto", decoderOf<AssetStreamDto>()},
        {"AssetListItemDto page", decoderOf<PagedResultDto<AssetListItemDto>>()},
        {"AssetShortDto page", decoderOf<PagedResultDto<AssetShortDto>>()},
        {"AssetCollectionDto", decoderOf<AssetCollectionDto>()},
        {"SeasonDto", decoderOf<SeasonDto>()},
        {"EpisodeDto", decoderOf<EpisodeDto>()},
        {"SerialDto", decoderOf<SerialDto>()},
        {"PersonDto", decoderOf<PersonDto>()},
        {"GenreDto", decoderOf<GenreDto>()},
        {"GenreListItemDto", decoderOf<GenreListItemDto>()},
        {"CountryDto list", decoderOf<ListResultDto<CountryDto>>()},
        {"ImageInfoDto", decoderOf<ImageInfoDto>()},
        {"ImageDto", decoderOf<ImageDto>()},
        {"LocalizedDataDto", decoderOf<LocalizedDataDto>()},
    };
    return d;
}

// The marker failurePath() returns when nothing was thrown. Rows that expect success compare
// against it.
const QString kDecoded = QStringLiteral("<decoded>");

} // namespace

// The order of the slots does not matter, since each one decodes what it needs. Only variants()
// relies on another slot, variants_data(), which Qt Test calls for it.
class TstAssetDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void film()
    {
        const auto film = decodeFixture<AssetDto>("asset_film");
        QCOMPARE(film.type, AssetType::movie);
        QCOMPARE(film.title, QStringLiteral("Долгая дорога"));
        // The member is called descriptionText, but its JSON key is "description". The variants
        // below test the two names against each other.
        QCOMPARE(film.descriptionText, QStringLiteral("Двое друзей едут через всю страну."));
        QCOMPARE(film.id, QUuid::fromString(QStringLiteral("3F2B8C1E-7A4D-4E9B-9C21-5D6E7F8A9B0C")));
        QVERIFY(film.mpaaRating == MpaaRating::PG13);
        // Dereferenced without a check, so this relies on the fixture having a duration. For an
        // asset it is a whole number, unlike the episode duration in series().
        QCOMPARE(*film.duration, 5400);
        QCOMPARE(*film.imdbRating, 7.1);
        QCOMPARE(film.releaseDate, QDateTime(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(film.persons->size(), size_t(2));
        QVERIFY(film.persons->at(0).role == PersonRole::actor);
        QVERIFY(film.persons->at(0).photosSquare->at(0).format == ImageFormatDto::webp);
        QVERIFY(!film.persons->at(1).lastName);
        QCOMPARE(*film.genres, (std::vector<QString>{"Драма", "Приключения"}));
        // The array order stands, whatever "order" says.
        QCOMPARE(film.posters->at(0).width, 300);
        // The first poster has order 2, which shows that decoding does not sort by this field.
        QCOMPARE(*film.posters->at(0).order, 2);
        QCOMPARE(film.countries->at(1).codeIso2, QStringLiteral("KZ"));
        QVERIFY(!film.countries->at(1).phoneCode);
        // The links of a series stay empty for a film, so an asset without them is a complete
        // payload.
        QVERIFY(!film.seasons && !film.serial && !film.season && !film.next && !film.prev);
    }

    void series()
    {
        const auto series = decodeFixture<AssetDto>("asset_series");
        QCOMPARE(series.type, AssetType::serial);
        // Refers into the decoded asset, as does the episode below, so series has to stay alive
        // while they are used.
        const SeasonDto &season = series.seasons->at(0);
        // The odd capital V is part of the JSON key as well, as encodingKeyOrders() checks.
        // Renaming the member must not change the key.
        QCOMPARE(season.isAVailableForPlay, true);
        QVERIFY(!season.titleOriginal);
        const EpisodeDto &episode = season.episodes->at(0);
        // Episode durations may be fractional. The same kind of value is refused for an asset or a
        // list item.
        QCOMPARE(*episode.duration, 2700.5);
        QCOMPARE(episode.serial.type, AssetType::serial);
        QCOMPARE(episode.season.type, AssetType::season);
        // The neighbours are optional: this episode has a next one and no previous one.
        QCOMPARE(episode.next->uri, QStringLiteral("winter-station-1-2"));
        QVERIFY(!episode.prev);
        // Persons and genres are plain lists here and not optionals. They may be empty, but the
        // variants show that an episode without persons or with null genres is refused.
        QVERIFY(episode.persons.empty() && episode.genres.empty());
    }

    void listsAndCollections()
    {
        const auto page = decodeFixture<PagedResultDto<AssetListItemDto>>("asset_page");
        // The total is independent of the number of items carried: 120 against the 3 entries of
        // this page.
        QCOMPARE(page.totalCount, 120);
        QCOMPARE(page.items.size(), size_t(3));
        QCOMPARE(page.items[1].type, AssetType::season);
        QCOMPARE(page.items[1].titleAlias, QStringLiteral("Зимняя станция, сезон 1"));
        QCOMPARE(*page.items[2].bookmarkPosition, 1260);
        QVERIFY(!page.items[2].mpaaRating);
        // The third item points to the second one as its season, so both the optional id and the
        // plain one must decode to the same UUID.
        QCOMPARE(page.items[2].seasonId, page.items[1].id);

        const auto content = decodeFixture<PagedResultDto<AssetShortDto>>("collection_content");
        QCOMPARE(content.items[1].mpaaRating, MpaaRating::R);

        const auto collection = decodeFixture<AssetCollectionDto>("collection");
        QCOMPARE(collection.descriptionText, QStringLiteral("Самое свежее"));
        // Localized texts are keyed by language code. at() throws for a missing language, so the
        // next check proves that "kk" has an entry and merely lacks a description.
        QCOMPARE(collection.localizedData->at("en").description, QStringLiteral("Fresh"));
        QVERIFY(!collection.localizedData->at("kk").description);
        QCOMPARE(collection.assets->items.at(0).uri, QStringLiteral("the-long-road"));

        const auto person = decodeFixture<PersonDto>("person");
        QVERIFY(person.role == PersonRole::guestStar);
        // Present but empty, which is a different state from an absent list.
        QVERIFY(person.photosHorizontal && person.photosHorizontal->empty());

        const auto genre = decodeFixture<GenreDto>("genre");
        // This type keeps its counts as text. GenreListItemDto takes numbers for the same keys.
        QCOMPARE(genre.movieCount, QStringLiteral("12"));
        QVERIFY(!genre.assets);
        // An empty array must not collapse into "no assets": the unedited genre has none, the
        // edited one has an empty list.
        QVERIFY(decodeFixture<GenreDto>("genre", {"/assets=[]"}).assets->empty());

        const auto stream = decodeFixture<AssetStreamDto>("asset_stream");
        QVERIFY(stream.content && stream.trailer && !stream.error);
        // No key of a stream answer is required, so an empty object equals a default-constructed
        // value. The next line decodes an answer that holds nothing but an error.
        QCOMPARE(decodeJson<AssetStreamDto>("{}"), AssetStreamDto{});
        QCOMPARE(decodeJson<AssetStreamDto>(R"({"error":{"code":403,"message":"Нет доступа"}})").error->code, 403);
    }

    void variants_data()
    {
        addVariantColumns();
        const auto row = &variantRow;
        const QString ok = kDecoded;
        // Asset details
        row("asset description under its member name", "AssetDto", "asset_film",
            {"/description", R"(/descriptionText="x")"}, ok);
        // A whole number written as a float is accepted: 5400.0 decodes, while 5400.5 in the next
        // row fails.
        row("asset whole float duration", "AssetDto", "asset_film", {"/duration=5400.0"}, ok);
        row("asset fractional duration", "AssetDto", "asset_film", {"/duration=5400.5"}, "duration");
        row("asset null rating", "AssetDto", "asset_film", {"/mpaaRating=null"}, ok);
        row("asset unknown rating", "AssetDto", "asset_film", {R"(/mpaaRating="18+")"}, "mpaaRating");
        row("asset kind of list item type", "AssetDto", "asset_film", {R"(/type="Movie")"}, "type");
        row("asset without id", "AssetDto", "asset_film", {"/id"}, "id");
        // This flag is required, and null does not count as a value for it.
        row("asset availability null", "AssetDto", "asset_film", {"/isAvailableForPlay=null"}, "isAvailableForPlay");
        row("asset numeric genre", "AssetDto", "asset_film", {"/genres/1=5"}, "genres[1]");
        row("asset bad person role", "AssetDto", "asset_film", {R"(/persons/1/role="extra")"}, "persons[1].role");
        row("asset bad poster format", "AssetDto", "asset_film", {R"(/posters/1/format="jpeg")"}, "posters[1].format");
        row("asset rating as string", "AssetDto", "asset_film", {R"(/kinopoiskRating="7.4")"}, "kinopoiskRating");
        // Both edits are wrong, so the reported path reveals the reading order. The empty serial
        // fails at its missing id before the country id is looked at.
        row("asset serial before countries", "AssetDto", "asset_film",
            {"/serial={}", R"(/countries/0/id="3f2b8c1e-7a4d-4e9b-9c21-5d6e7f8a9b0c")"}, "serial.id");
        // Country ids are not UUIDs. Applied alone, the edit from the row above now fails at the
        // country itself.
        row("asset bad country id", "AssetDto", "asset_film",
            {R"(/countries/0/id="3f2b8c1e-7a4d-4e9b-9c21-5d6e7f8a9b0c")"}, "countries[0].id");
        // A bare date without a time is refused.
        row("asset date in another form", "AssetDto", "asset_film", {R"(/releaseDate="2019-05-01")"}, "releaseDate");
        row("series with empty seasons", "AssetDto", "asset_series", {"/seasons=[]"}, ok);
        row("series episode without serial", "AssetDto", "asset_series", {"/seasons/0/episodes/0/serial"},
            "seasons[0].episodes[0].serial");
        row("series episode without country flag", "AssetDto", "asset_series",
            {"/seasons/0/episodes/0/isAvailableInCountry"}, "seasons[0].episodes[0].isAvailableInCountry");
        // Seasons, episodes, serials
        const char *season = "asset_series#/seasons/0";
        // These names select a value inside the fixture, so edits and failure paths are relative
        // to it: displayOrder, not seasons[0].displayOrder.
        const char *episode = "asset_series#/seasons/0/episodes/0";
        // Removes the key with the capital V and adds the ordinary spelling. Decoding succeeds, so
        // the first is not required and the second does no harm.
        row("season lower-case v key ignored", "SeasonDto", season,
            {"/isAVailableForPlay", "/isAvailableForPlay=true"}, ok);
        // A season may lack this flag, but an episode may not, as the series row above shows.
        row("season without country flag", "SeasonDto", season, {"/isAvailableInCountry"}, ok);
        row("season without episodes", "SeasonDto", season, {"/episodes"}, ok);
        row("season null episodes", "SeasonDto", season, {"/episodes=null"}, ok);
        row("season without display order", "SeasonDto", season, {"/displayOrder"}, "displayOrder");
        row("season broken episode", "SeasonDto", season, {"/episodes/0/genres=null"}, "episodes[0].genres");
        // Decoding ends at the first failure, so only one path is reported even though two keys
        // are missing.
        row("episode lacks preview flag and display order", "EpisodeDto", episode,
            {"/previewSupported", "/displayOrder"}, "displayOrder");
        row("episode without persons", "EpisodeDto", episode, {"/persons"}, "persons");
        row("episode null season", "EpisodeDto", episode, {"/season=null"}, "season");
        row("episode without neighbours", "EpisodeDto", episode, {"/next"}, ok);
        // The same payload decodes as an AssetDto, where seasons are optional. A SerialDto insists
        // on them.
        row("serial without seasons", "SerialDto", "asset_series", {"/seasons"}, "seasons");
        row("serial record", "SerialDto", "asset_series", {"/previewSupported=false"}, ok);
        // The fixture has no previewSupported, so it fails unedited. The row above adds the key to
        // make it a valid serial.
        row("serial without preview flag", "SerialDto", "asset_series", {}, "previewSupported");
        // List items, short assets, collections
        row("list item whole duration", "AssetListItemDto page", "asset_page", {"/items/0/duration=5400"}, ok);
        row("list item fractional duration", "AssetListItemDto page", "asset_page", {"/items/0/duration=5400.5"},
            "items[0].duration");
        // "Movie" with a capital is refused for list items too, just as for a full asset.
        row("list item type of listing kind", "AssetListItemDto page", "asset_page", {R"(/items/2/type="Movie")"},
            "items[2].type");
        row("list item fractional bookmark", "AssetListItemDto page", "asset_page",
            {"/items/2/bookmarkPosition=12.5"}, "items[2].bookmarkPosition");
        row("list item null optionals", "AssetListItemDto page", "asset_page",
            {"/items/1/serialId=null", "/items/1/titleAlias=null", "/items/2/seasonId=null"}, ok);
        row("list item bad serial id", "AssetListItemDto page", "asset_page", {R"(/items/1/serialId="c3d4")"},
            "items[1].serialId");
        // Of the paging values only the total is required. The next row drops skip and take and
        // still decodes.
        row("page without total", "AssetListItemDto page", "asset_page", {"/totalCount"}, "totalCount");
        row("page without paging values", "AssetListItemDto page", "asset_page", {"/skip", "/take"}, ok);
        row("short asset without title", "AssetShortDto page", "collection_content", {"/items/1/title"},
            "items[1].title");
        row("collection description under member name", "AssetCollectionDto", "collection",
            {"/description", R"(/descriptionText="x")"}, ok);
        row("collection without assets", "AssetCollectionDto", "collection", {"/assets"}, ok);
        row("collection null assets", "AssetCollectionDto", "collection", {"/assets=null"}, ok);
        row("collection empty localized data", "AssetCollectionDto", "collection", {"/localizedData={}"}, ok);
        // A language entry may not be null, though the whole map may be empty. Map keys are joined
        // to the path with a dot, where array indexes use brackets.
        row("collection null localized entry", "AssetCollectionDto", "collection", {"/localizedData/en=null"},
            "localizedData.en");
        row("collection numeric localized title", "AssetCollectionDto", "collection",
            {"/localizedData/kk/title=1"}, "localizedData.kk.title");
        row("collection without priority", "AssetCollectionDto", "collection", {"/displayPriority"}, "displayPriority");
        // The assets of a collection are a page of their own, hence the items step in the path.
        row("collection broken asset", "AssetCollectionDto", "collection", {"/assets/items/0/id=null"},
            "assets.items[0].id");
        // Persons, genres, countries
        row("person without last name", "PersonDto", "person", {"/lastName=null"}, ok);
        row("person without first name", "PersonDto", "person", {"/firstName"}, "firstName");
        row("person unknown role text", "PersonDto", "person", {R"(/role="cameo")"}, "role");
        // "unknown" is an accepted role text in its own right. Unrecognised texts such as "cameo"
        // are refused and not mapped to it.
        row("person role unknown", "PersonDto", "person", {R"(/role="unknown")"}, ok);
        row("person broken photo", "PersonDto", "person", {"/photosVertical/0/height=null"}, "photosVertical[0].height");
        // One fixture serves both genre types. Its counts are strings, so GenreDto reads it
        // unedited and GenreListItemDto only after the counts are replaced by numbers.
        row("genre counts as numbers", "GenreDto", "genre", {"/movieCount=12", "/serialCount=3"}, "movieCount");
        row("genre list item counts as numbers", "GenreListItemDto", "genre", {"/movieCount=12", "/serialCount=3"}, ok);
        row("genre list item counts as strings", "GenreListItemDto", "genre", {}, "movieCount");
        row("country id as UUID", "CountryDto list", "countries",
            {R"(/items/2/id="3f2b8c1e-7a4d-4e9b-9c21-5d6e7f8a9b0c")"}, "items[2].id");
        // Images and localized texts
        row("image info minimal", "ImageInfoDto", "image", {}, ok);
        // ImageDto requires a format, which ImageInfoDto can do without: the same unedited fixture
        // decodes in the row above.
        row("image minimal", "ImageDto", "image", {}, "format");
        // ImageDto keeps the format as free text, so "gif" passes. ImageInfoDto accepts known
        // formats only, in their exact case.
        row("image with any format text", "ImageDto", "image", {R"(/format="gif")", R"(/type="logo")"}, ok);
        row("image info gif", "ImageInfoDto", "image", {R"(/format="gif")"}, "format");
        row("image info capital JPG", "ImageInfoDto", "image", {R"(/format="JPG")"}, "format");
        row("image info null format", "ImageInfoDto", "image", {"/format=null"}, ok);
        row("image info fractional order", "ImageInfoDto", "image", {"/order=1.5"}, "order");
        row("image info numeric url", "ImageInfoDto", "image", {"/url=1"}, "url");
        // The edits strip the image fixture of its three keys. What remains decodes, so localized
        // texts have no required key.
        row("localized data empty", "LocalizedDataDto", "image", {"/width", "/height", "/url"}, ok);
    }
    void variants() { checkVariant(decoders()); }

    void encodingKeyOrders()
    {
        // The fixture has no next asset, so one is added to make that key show up in the encoding.
        const auto film = decodeFixture<AssetDto>("asset_film", {R"(/next={"id":"f6a7b8c9-d0e1-4f2a-9b3c-4d5e6f708192","uri":"n","type":"episode","title":"N"})"});
        const QStringList filmKeys = keysOf(encodeJson(film));
        // Takes the last three keys. Together with the first-key check below, this pins both ends
        // of the order without listing the middle.
        QCOMPARE(filmKeys.mid(filmKeys.size() - 3), (QStringList{"next", "displayOrder", "countries"}));
        QCOMPARE(filmKeys.first(), QStringLiteral("description"));

        // Removes the optional keys the fixture carries. What still decodes is the smallest asset,
        // and its six keys are the required ones in written order.
        const auto minimal = decodeFixture<AssetDto>(
            "asset_film", {"/description", "/previewSupported", "/contentUrl", "/trailerUrl", "/persons", "/genres",
                           "/titleOriginal", "/releaseDate", "/mpaaRating", "/kinopoiskRating", "/imdbRating",
                           "/duration", "/posters", "/backgrounds", "/countries", "/displayOrder"});
        QCOMPARE(keysOf(encodeJson(minimal)),
                 (QStringList{"isAvailableInCountry", "isAvailableForPlay", "id", "uri", "type", "title"}));

        const AssetDto series = decodeFixture<AssetDto>("asset_series");
        const QByteArray episode = encodeJson(series.seasons->at(0).episodes->at(0));
        // Compares only the first seven keys, so later ones can change without touching this
        // check.
        QCOMPARE(keysOf(episode).mid(0, 7),
                 (QStringList{"id", "uri", "type", "title", "displayOrder", "previewSupported", "contentUrl"}));
        // Searches the whole text, nested objects included: an absent value must leave no key and
        // no null behind.
        QVERIFY(!episode.contains("\"prev\"") && !episode.contains("null"));

        // The input lists firstName before uri and id, but the encoding starts with id. The
        // written order comes from the type, not from the payload.
        const auto person = decodeJson<PersonDto>(
            R"({"firstName":"Анна","uri":"anna","id":"b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e","lastName":null})");
        QCOMPARE(keysOf(encodeJson(person)), (QStringList{"id", "uri", "firstName"}));

        const auto image = decodeFixture<ImageInfoDto>("image");
        QCOMPARE(keysOf(encodeJson(image)), (QStringList{"width", "height", "url"}));
        QCOMPARE(encodeJson(LocalizedDataDto{}), QByteArray("{}"));

        const auto season = decodeFixture<SeasonDto>("asset_series#/seasons/0");
        // The key must keep its odd capital V on output, or the encoded season could not be read
        // back with this flag.
        QVERIFY(encodeJson(season).contains("\"isAVailableForPlay\":true"));
    }

    void countryListReadsBackFromItsEncoding()
    {
        // Only the items are taken from the answer, so they are encoded as a bare array and read
        // back as a vector.
        const auto countries = decodeFixture<ListResultDto<CountryDto>>("countries").items;
        // This country has no phone code, so the key is missing here and the member must still be
        // empty after reading back.
        QCOMPARE(keysOf(encodeJson(countries.at(2))), (QStringList{"id", "title", "codeIso2", "movieCount", "serialCount"}));
        const auto back = decodeJson<std::vector<CountryDto>>(encodeJson(countries));
        QCOMPARE(back, countries);
        QVERIFY(!back.at(2).phoneCode);
    }

    // Fixtures that lack a required key for the chosen type, or hold it in another form, are
    // edited first. Otherwise decoding would throw before anything is compared.
    void everyTypeRoundTrips()
    {
        QVERIFY(roundTrips(decodeFixture<AssetDto>("asset_film")));
        QVERIFY(roundTrips(decodeFixture<AssetDto>("asset_series")));
        QVERIFY(roundTrips(decodeFixture<PagedResultDto<AssetListItemDto>>("asset_page")));
        QVERIFY(roundTrips(decodeFixture<PagedResultDto<AssetShortDto>>("collection_content")));
        QVERIFY(roundTrips(decodeFixture<AssetCollectionDto>("collection")));
        QVERIFY(roundTrips(decodeFixture<PersonDto>("person")));
        // The edit adds an empty asset list, which has to come back as an empty list and not as an
        // absent one.
        QVERIFY(roundTrips(decodeFixture<GenreDto>("genre", {"/assets=[]"})));
        QVERIFY(roundTrips(decodeFixture<GenreListItemDto>("genre", {"/movieCount=1", "/serialCount=2"})));
        QVERIFY(roundTrips(decodeFixture<SerialDto>("asset_series", {"/previewSupported=true"})));
        QVERIFY(roundTrips(decodeFixture<AssetStreamDto>("asset_stream")));
        QVERIFY(roundTrips(decodeFixture<EpisodeDto>("asset_series#/seasons/0/episodes/0")));
        // The format is added because ImageDto requires it, and the type so that an optional text
        // makes the trip as well.
        QVERIFY(roundTrips(decodeFixture<ImageDto>("image", {R"(/format="gif")", R"(/type="logo")"})));
    }
};

// Runs without a display. The include after it brings in the meta-object code for the class above.
QTEST_GUILESS_MAIN(TstAssetDto)
#include "tst_assetdto.moc"
