/*
 * Checks the JSON coding of the service models in both directions: encoding writes the fields that
 * are present in a fixed order, decoding gives the same data back, and bad input is reported with
 * the path of the failing value. One richly filled asset with nested seasons, persons and episodes
 * is the base of the asset tests. withoutKey and withValue change an encoded text in one place,
 * and failurePath turns the outcome of decoding into a string to compare. Absent, null, zero and
 * empty values are kept apart throughout.
 */
#include <QTest>

#include "models/AssetModel.h"
#include "models/EpisodeModel.h"
#include "models/ImageModel.h"
#include "models/PersonModel.h"
#include "models/SeasonModel.h"

using namespace quenvia;

namespace {

// The ids are read in lower case here, while the encoder writes them in capitals, so the expected
// texts below contain AAAAAAAA and not aaaaaaaa.
const QUuid kAsset = QUuid::fromString(QLatin1String("aaaaaaaa-0000-0000-0000-000000000001"));
const QUuid kSeason = QUuid::fromString(QLatin1String("bbbbbbbb-0000-0000-0000-000000000001"));
const QUuid kPerson = QUuid::fromString(QLatin1String("cccccccc-0000-0000-0000-000000000001"));

ImageModel picture(const char *url)
{
    return ImageModel(QUrl(QString::fromLatin1(url)), 455, 255);
}

// Every field filled, nested models included, so a round trip shows that nothing is lost.
AssetModel fullAsset()
{
    // A default asset gets a generated id, so two calls of this function give different episodes.
    // A test that compares has to keep one asset and not build it twice.
    AssetModel episode;
    episode.title = QStringLiteral("Episode 1");
    episode.assetType = AssetType::episode;
    episode.duration = 2700;
    // Zero is a real position here; coding that took it for an absent value would lose it.
    episode.bookmarkPosition = 0;

    // The middle name and the list of assets are present but empty, which has to come back as
    // something other than absent.
    PersonModel person(kPerson, QStringLiteral("p"), QStringLiteral("Анна"), QString(), QStringLiteral("Петрова"),
                       PersonRole::actor, std::vector<AssetModel>{}, std::nullopt, picture("https://img/v.jpg"),
                       std::nullopt,
                       PersonCharacterModel(QStringLiteral("Героиня"),
                                            std::vector<ImageModel>{picture("https://img/c.jpg")}));

    // The same episode is used inside the season, through its id as the episode to play, and among
    // the similar assets, so nested models are coded at several depths. sequels is an empty list
    // on purpose different from an absent one.
    return AssetModel(kAsset, QStringLiteral("film"), QStringLiteral("Фильм"), QStringLiteral("Sub"),
                      picture("https://img/p.jpg?w=215"), picture("https://img/b.jpg"), 7.5, 8.0, 2021,
                      QStringLiteral("Драма, Комедия"), QStringLiteral("Россия"), QStringLiteral("Описание"), true,
                      AssetType::serial, MpaaRating::PG13,
                      std::vector<SeasonModel>{SeasonModel(kSeason, QStringLiteral("s1"), QStringLiteral("Сезон 1"), 1,
                                                           std::vector<AssetModel>{episode})},
                      true, 95, 30,
                      EpisodeModel{.id = episode.id,
                                   .uri = QString(),
                                   .title = QStringLiteral("1 сезон 1 серия"),
                                   .displayOrder = 0,
                                   .isAvailableForPlay = false,
                                   .bookmarkPosition = 0},
                      std::vector<PersonModel>{person}, std::vector<AssetModel>{}, std::vector<AssetModel>{episode});
}

// Compares every field, not only the id that == looks at.
void compareAssets(const AssetModel &a, const AssetModel &b)
{
    // Both sides go through the encoder, so a field it left out would be missing from both texts
    // unnoticed. The key list in assetKeysInDeclaredOrderAbsentOnesLeftOut covers that case.
    QCOMPARE(encodeJson(a), encodeJson(b));
}

QByteArray withoutKey(const QByteArray &json, const char *key)
{
    // Reaches top-level keys only. The result is decoded by the tests and not compared as text, so
    // the key order after the dump does not matter.
    Json object = Json::parse(json.toStdString());
    object.erase(key);
    return QByteArray::fromStdString(object.dump());
}

QByteArray withValue(const QByteArray &json, const char *key, const Json &value)
{
    Json object = Json::parse(json.toStdString());
    // Replaces the key if it is there and adds it otherwise; the test for unknown keys relies on
    // the adding. A C++ nullptr becomes a JSON null.
    object[key] = value;
    return QByteArray::fromStdString(object.dump());
}

// Gives the path of the value that decoding failed on, or "<decoded>" on success. The marker is
// needed because a failure at the root has an empty path, so an empty string cannot stand for
// success. Exceptions of other types pass through and fail the test.
template <class T>
QString failurePath(const QByteArray &json)
{
    try {
        decodeJson<T>(json);
    } catch (const DecodingError &e) {
        return QString::fromStdString(e.path());
    }
    return QStringLiteral("<decoded>");
}

// Raw strings with "//" stay out of the class: moc would read them as comments.
const char *const kFilePoster = R"({"url":"file:///etc/passwd","width":1,"height":1})";
// The episode has the other keys an asset is always written with, so the missing
// isAvailableForPlay is what decoding stops at, two lists deep.
const char *const kSeasonWithBadEpisode =
    R"([{"id":"BBBBBBBB-0000-0000-0000-000000000001","uri":"s","title":"t","displayOrder":1,)"
    R"("episodes":[{"id":"AAAAAAAA-0000-0000-0000-000000000002","uri":"e","title":"e","assetType":"episode",)"
    R"("isFavorites":false}]}])";
// The query in the address and the fractional height both have to survive coding.
const char *const kImage = R"({"url":"https://img/a.jpg?x=1","width":455,"height":255.5})";
const char *const kImageWithoutHeight = R"({"url":"https://img/a.jpg","width":455})";
const char *const kImageNoAddress = R"({"url":"no address","width":1,"height":1})";
const char *const kImageData = R"({"url":"data:text/plain,x","width":1,"height":1})";
// The text "1" would convert to a valid number, so this shows that the decoder does not convert.
const char *const kImageWidthText = R"({"url":"https://img/a.jpg","width":"1","height":1})";

} // namespace

class TstModelJson : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void assetRoundTripKeepsEveryField()
    {
        const AssetModel asset = fullAsset();
        const QByteArray json = encodeJson(asset);
        const AssetModel back = decodeJson<AssetModel>(json);
        compareAssets(asset, back);
        // The zero set in fullAsset comes back as a value two levels down, not as an empty
        // optional.
        QCOMPARE(back.seasons->front().episodes->front().bookmarkPosition, std::optional<qint64>(0));
        // The two spaces show that the empty middle name came back as present; an absent one would
        // leave a single space.
        QCOMPARE(back.persons->front().fullName(), QStringLiteral("Анна  Петрова"));
        QCOMPARE(back.poster, asset.poster);
    }

    void assetKeysInDeclaredOrderAbsentOnesLeftOut()
    {
        AssetModel asset;
        // The id is set by hand because the generated one would change the expected text on every
        // run.
        asset.id = kAsset;
        asset.uri = QStringLiteral("u");
        asset.title = QStringLiteral("t");
        QCOMPARE(encodeJson(asset),
                 QByteArray(R"({"id":"AAAAAAAA-0000-0000-0000-000000000001","uri":"u","title":"t",)"
                            R"("isAvailableForPlay":false,"assetType":"movie","isFavorites":false})"));
        const QByteArray full = encodeJson(fullAsset());
        // OrderedJson keeps the keys as they stand in the text; an object that sorted them would
        // hide the order under test.
        const OrderedJson object = OrderedJson::parse(full.toStdString());
        QStringList keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys << QString::fromStdString(it.key());
        // sequels is listed although its vector is empty: a key is left out when the optional is
        // absent, not when the list has no elements.
        QCOMPARE(keys, QStringList({"id", "uri", "title", "subTitle", "poster", "background", "kinopoiskRating",
                                    "imdbRating", "releaseYear", "genres", "countries", "descriptionText",
                                    "isAvailableForPlay", "assetType", "mpaaRating", "seasons", "isFavorites",
                                    "duration", "bookmarkPosition", "episodeToPlay", "persons", "sequels",
                                    "similar"}));
    }

    void assetDecodeFailures_data()
    {
        // A path joins object keys with dots and gives list positions from zero in brackets, so
        // seasons[0].episodes[0].isAvailableForPlay points into the first episode of the first
        // season.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        const QByteArray full = encodeJson(fullAsset());
        QTest::newRow("missing isFavorites") << withoutKey(full, "isFavorites") << "isFavorites";
        // Null is accepted for an optional field such as mpaaRating, but the id is required, so
        // here it is a failure.
        QTest::newRow("null id") << withValue(full, "id", nullptr) << "id";
        // The words for enum values are matched with their case: "movie" decodes, "Movie" does
        // not.
        QTest::newRow("asset type in capitals") << withValue(full, "assetType", "Movie") << "assetType";
        QTest::newRow("unknown rating") << withValue(full, "mpaaRating", "X") << "mpaaRating";
        QTest::newRow("poster address not http")
            << withValue(full, "poster", Json::parse(kFilePoster))
            << "poster.url";
        QTest::newRow("episode of a season lacks its flag")
            << withValue(full, "seasons",
                         Json::parse(kSeasonWithBadEpisode))
            << "seasons[0].episodes[0].isAvailableForPlay";
        QTest::newRow("null element of a list") << withValue(full, "similar", Json::parse("[null]")) << "similar[0]";
        // The document as a whole has the wrong kind, so there is no key to name and the path is
        // empty.
        QTest::newRow("not an object") << QByteArray("[]") << "";
    }
    void assetDecodeFailures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<AssetModel>(json), path);
    }

    void nullOptionalIsAbsentAndUnknownKeysAreIgnored()
    {
        // Both edits go into one text, so decoding has to accept the null and the unknown key
        // together and still read the title.
        QByteArray json = withValue(encodeJson(fullAsset()), "mpaaRating", nullptr);
        json = withValue(json, "somethingElse", 1);
        const AssetModel asset = decodeJson<AssetModel>(json);
        QVERIFY(!asset.mpaaRating);
        QCOMPARE(asset.title, QStringLiteral("Фильм"));
    }

    void seasonEpisodesAbsentIsNotEmpty()
    {
        const QByteArray bare = R"({"id":"bbbbbbbb-0000-0000-0000-000000000001","uri":"s","title":"t","displayOrder":2})";
        const SeasonModel season = decodeJson<SeasonModel>(bare);
        // Episodes that were not sent and an empty list mean different things. The first has no
        // key in the output, the second is written as "episodes":[], and both forms are checked
        // below.
        QVERIFY(!season.episodes);
        QCOMPARE(season.id, kSeason);
        QCOMPARE(encodeJson(season),
                 QByteArray(R"({"id":"BBBBBBBB-0000-0000-0000-000000000001","uri":"s","title":"t","displayOrder":2})"));
        SeasonModel empty = season;
        empty.episodes = std::vector<AssetModel>{};
        QCOMPARE(encodeJson(empty),
                 QByteArray(R"({"id":"BBBBBBBB-0000-0000-0000-000000000001","uri":"s","title":"t","displayOrder":2,)"
                            R"("episodes":[]})"));
        QCOMPARE(failurePath<SeasonModel>(withoutKey(bare, "displayOrder")), QStringLiteral("displayOrder"));
    }

    void episodePositionZeroIsWritten()
    {
        EpisodeModel episode{.id = kAsset,
                             .uri = QString(),
                             .title = QStringLiteral("e"),
                             .displayOrder = 0,
                             .isAvailableForPlay = false,
                             .bookmarkPosition = 0};
        // The position is left out only once it is reset; testing the number itself for truth
        // would drop the zero as well.
        QVERIFY(encodeJson(episode).contains(R"("bookmarkPosition":0)"));
        episode.bookmarkPosition.reset();
        QVERIFY(!encodeJson(episode).contains("bookmarkPosition"));
        // The flag was false, yet its key is still required: leaving it out is an error and not
        // another way to say false.
        QCOMPARE(failurePath<EpisodeModel>(withoutKey(encodeJson(episode), "isAvailableForPlay")),
                 QStringLiteral("isAvailableForPlay"));
    }

    void personWithOnlyRequiredKeys()
    {
        const PersonModel person(kPerson, QStringLiteral("p"), QStringLiteral("Иван"), std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        const QByteArray json = encodeJson(person);
        // The eight optionals after the first name leave no trace in the text, not even as null.
        QCOMPARE(json, QByteArray(R"({"id":"CCCCCCCC-0000-0000-0000-000000000001","uri":"p","firstName":"Иван"})"));
        const PersonModel back = decodeJson<PersonModel>(json);
        QCOMPARE(back.firstName, QStringLiteral("Иван"));
        QVERIFY(!back.middleName && !back.lastName && !back.role && !back.assets && !back.character);
        // Reading accepts an explicit null as well, although the encoder leaves the key out.
        QVERIFY(!decodeJson<PersonModel>(withValue(json, "character", nullptr)).character);
        QCOMPARE(failurePath<PersonModel>(withoutKey(json, "firstName")), QStringLiteral("firstName"));
        QCOMPARE(failurePath<PersonModel>(withValue(json, "role", "Actor")), QStringLiteral("role"));
    }

    void imageCoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The expected path also marks the good case: "<decoded>" means that the text has to be
        // accepted.
        QTest::addColumn<QString>("path");
        QTest::newRow("complete") << QByteArray(kImage)
                                  << "<decoded>";
        QTest::newRow("missing height") << QByteArray(kImageWithoutHeight) << "height";
        QTest::newRow("url not an address") << QByteArray(kImageNoAddress) << "url";
        QTest::newRow("url of another scheme") << QByteArray(kImageData)
                                               << "url";
        QTest::newRow("width as text") << QByteArray(kImageWidthText)
                                       << "width";
    }
    void imageCoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<ImageModel>(json), path);
        // Only the complete image can be looked at further. The literal values pin what was read,
        // and the second check sends the image through the encoder and back.
        if (path == QLatin1String("<decoded>")) {
            const ImageModel image = decodeJson<ImageModel>(json);
            QCOMPARE(image, ImageModel(QUrl(QStringLiteral("https://img/a.jpg?x=1")), 455, 255.5));
            QCOMPARE(decodeJson<ImageModel>(encodeJson(image)), image);
        }
    }
};

// The models are coded without a window system, so a QCoreApplication is enough to run these
// tests.
QTEST_GUILESS_MAIN(TstModelJson)
#include "tst_modeljson.moc"
