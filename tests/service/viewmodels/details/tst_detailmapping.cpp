/*
 * Checks the steps behind the detail screens that need no service: records turned into models, the
 * choice of the episode to play, bookmarks laid over seasons, shortened texts, grid columns,
 * programmes given to channels, and the refresh of a row. Small builders make the input from
 * numbers, and uuid(n) turns a number into an id, so a case can name an episode as 21. Where a
 * rule has many cases, a function ending in _data lists them and Qt Test runs the test of the same
 * name once for each.
 */
#include <QTest>

#include "ServiceTestSupport.h"
#include "viewmodels/common/AssetRowModel.h"
#include "viewmodels/details/AssetDetailMapper.h"
#include "viewmodels/details/DetailTexts.h"
#include "viewmodels/details/EpisodeToPlay.h"
#include "viewmodels/details/PersonViewModel.h"
#include "viewmodels/details/SeasonViewModel.h"
#include "viewmodels/tv/TVViewModel.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace quenvia;
using namespace quenvia::test;

namespace {

using Texts = std::optional<std::vector<QString>>;
using Seconds = std::optional<double>;
using Whole = std::optional<qint64>;

// The address repeats the size and format, so an expected address tells which picture the mapper
// chose.
ImageInfoDto image(int width, int height, ImageFormatDto format = ImageFormatDto::jpg)
{
    ImageInfoDto info;
    info.width = width;
    info.height = height;
    info.url = QStringLiteral("https://img.test/%1x%2.%3")
                   .arg(width)
                   .arg(height)
                   .arg(format == ImageFormatDto::jpg ? QStringLiteral("jpg") : QStringLiteral("webp"));
    info.format = format;
    return info;
}

CountryDto country(const char *title)
{
    CountryDto dto;
    dto.title = QString::fromUtf8(title);
    return dto;
}

// Seasons given as (display order, episode ids); episode ids are small numbers.
using SeasonSpec = std::vector<std::pair<qint64, std::vector<int>>>;

// Season ids start at 1001, well clear of the small episode numbers. The display order comes from
// the spec and need not match the season's place in the list.
std::vector<SeasonModel> seasons(const SeasonSpec &spec)
{
    std::vector<SeasonModel> result;
    int n = 1000;
    for (const auto &[order, ids] : spec) {
        std::vector<AssetModel> episodes;
        for (int id : ids) {
            AssetModel episode;
            episode.id = uuid(id);
            episodes.push_back(episode);
        }
        result.emplace_back(uuid(++n), QString(), QString(), order, std::move(episodes));
    }
    return result;
}

// Bookmarks differ in the day of one month, all at noon UTC, so a higher day is a newer bookmark.
BookmarkDto bookmark(int episode, qint64 position, int day)
{
    BookmarkDto dto;
    dto.assetId = uuid(episode);
    dto.position = position;
    dto.createdDate = QDateTime(QDate(2024, 5, day), QTime(12, 0), Qt::UTC);
    return dto;
}

// Just the id is set, since that is what ties a watched entry to an episode.
WatchedDto watched(int episode)
{
    WatchedDto dto;
    dto.id = uuid(episode);
    return dto;
}

// The channel id is what links a programme to its channel in mergePrograms.
EpgModel program(const QUuid &channel, const char *title)
{
    return EpgModel(0, QString::fromUtf8(title), std::nullopt, {}, {}, 0, channel, std::nullopt, false);
}

ChannelModelPtr channel(int n)
{
    return std::make_shared<ChannelModel>(uuid(n), QStringLiteral("Channel %1").arg(n), std::nullopt, std::nullopt,
                                          std::nullopt, QString(), false);
}

} // namespace

// Needed for QVariant to carry the columns' types. SeasonSpec goes in by its alias, as the comma
// inside its type would split the macro's argument.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(Seconds)
Q_DECLARE_METATYPE(Whole)
Q_DECLARE_METATYPE(SeasonSpec)
Q_DECLARE_METATYPE(std::vector<BookmarkDto>)
Q_DECLARE_METATYPE(std::vector<WatchedDto>)

class DetailMappingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void genresAreCutToThree_data()
    {
        QTest::addColumn<Texts>("genres");
        QTest::addColumn<std::optional<QString>>("shown");
        // The fourth genre is dropped without a mark that something was cut.
        QTest::newRow("four") << Texts({"драма", "комедия", "триллер", "ужасы"})
                              << std::optional<QString>("драма, комедия, триллер");
        QTest::newRow("one") << Texts({"драма"}) << std::optional<QString>("драма");
        // An empty list gives no text at all, just like a missing one, so the page does not have
        // to tell an empty string from none.
        QTest::newRow("empty") << Texts(std::vector<QString>{}) << std::optional<QString>();
        QTest::newRow("missing") << Texts() << std::optional<QString>();
    }
    void genresAreCutToThree()
    {
        QFETCH(Texts, genres);
        QFETCH(std::optional<QString>, shown);
        AssetDto record;
        record.genres = genres;
        QCOMPARE(AssetDetailMapper::movieModel(record).genres, shown);
        QCOMPARE(AssetDetailMapper::serialModel(record).genres, shown);
    }

    void countriesAreJoined()
    {
        AssetDto record;
        record.countries = std::vector<CountryDto>{country("Россия"), country("Франция"), country("Италия"),
                                                   country("Испания"), country("Германия")};
        // A film lists all of them, a series the first three.
        QCOMPARE(AssetDetailMapper::movieModel(record).countries,
                 std::optional<QString>("Россия, Франция, Италия, Испания, Германия"));
        QCOMPARE(AssetDetailMapper::serialModel(record).countries, std::optional<QString>("Россия, Франция, Италия"));
        // An empty and a missing list both end as no value; the empty one is tried on a film, the
        // missing one on a series.
        record.countries = std::vector<CountryDto>{};
        QCOMPARE(AssetDetailMapper::movieModel(record).countries, std::nullopt);
        record.countries.reset();
        QCOMPARE(AssetDetailMapper::serialModel(record).countries, std::nullopt);
    }

    void filmSecondsBecomeWholeMinutes_data()
    {
        QTest::addColumn<Whole>("seconds");
        QTest::addColumn<Whole>("minutes");
        // Division drops the rest: 5399 = 89 * 60 + 59, so 89 minutes and not 90.
        QTest::newRow("5399") << Whole(5399) << Whole(89);
        QTest::newRow("5400") << Whole(5400) << Whole(90);
        // Less than a minute is 0, which is still a value and not the same as no duration.
        QTest::newRow("59") << Whole(59) << Whole(0);
        QTest::newRow("none") << Whole() << Whole();
    }
    void filmSecondsBecomeWholeMinutes()
    {
        QFETCH(Whole, seconds);
        QFETCH(Whole, minutes);
        AssetDto record;
        record.duration = seconds;
        QCOMPARE(AssetDetailMapper::movieModel(record).duration, minutes);
        // A series' own duration is never shown.
        QCOMPARE(AssetDetailMapper::serialModel(record).duration, std::nullopt);
    }

    void episodeSecondsDropTheFraction_data()
    {
        QTest::addColumn<Seconds>("seconds");
        QTest::addColumn<Whole>("whole");
        QTest::newRow("fraction") << Seconds(2699.9) << Whole(2699);
        QTest::newRow("whole") << Seconds(2700) << Whole(2700);
        QTest::newRow("none") << Seconds() << Whole();
        // NaN, infinity and numbers too large have no qint64 to become, and casting them is
        // undefined behaviour in C++, so they must be caught before the cast.
        QTest::newRow("nan") << Seconds(std::nan("")) << Whole();
        QTest::newRow("infinite") << Seconds(std::numeric_limits<double>::infinity()) << Whole();
        QTest::newRow("too large") << Seconds(1e300) << Whole();
        // One more than the largest qint64. That largest value itself rounds up to 2^63 as a
        // double, so a check for "greater than the maximum" would let this one through.
        QTest::newRow("2^63") << Seconds(9223372036854775808.0) << Whole();
    }
    void episodeSecondsDropTheFraction()
    {
        QFETCH(Seconds, seconds);
        QFETCH(Whole, whole);
        QCOMPARE(AssetDetailMapper::wholeSeconds(seconds), whole);
    }

    void filmModelFromRecord()
    {
        AssetDto record;
        record.id = uuid(1);
        // Set against the expected type, to show that movieModel gives the type movie whatever the
        // record says.
        record.type = AssetType::serial;
        record.title = QStringLiteral("Фильм");
        record.releaseDate = QDateTime(QDate(2019, 6, 15), QTime(12, 0), Qt::UTC);
        // The first picture has the wrong size and the second the wrong format, so just the last
        // one fits. Taking the first in the list, or matching by size alone, would fail.
        record.backgrounds = std::vector<ImageInfoDto>{image(455, 255), image(1920, 1080, ImageFormatDto::webp), image(1920, 1080)};
        PersonDto person;
        person.id = uuid(7);
        person.firstName = QStringLiteral("Анна");
        // Set so that the check on the role below means something: the mapper must drop it.
        person.role = PersonRole::director;
        // The larger photo comes first, so taking the first entry would give the wrong one.
        person.photosVertical = std::vector<ImageInfoDto>{image(600, 900), image(215, 325)};
        record.persons = std::vector<PersonDto>{person};

        const AssetModel model = AssetDetailMapper::movieModel(record);
        QCOMPARE(model.assetType, AssetType::movie);
        QCOMPARE(model.releaseYear, std::optional<qint64>(2019));
        QCOMPARE(model.background->url, QUrl("https://img.test/1920x1080.jpg"));
        QCOMPARE(model.poster, std::nullopt);
        QCOMPARE(model.persons->size(), size_t(1));
        QCOMPARE(model.persons->front().role, std::nullopt);
        QCOMPARE(model.persons->front().photoVertical->url, QUrl("https://img.test/215x325.jpg"));
        QCOMPARE(model.sequels, std::nullopt);
        QCOMPARE(model.similar, std::nullopt);

        record.persons = std::vector<PersonDto>{};
        record.releaseDate.reset();
        record.backgrounds.reset();
        const AssetModel bare = AssetDetailMapper::movieModel(record);
        // An empty list of persons stays an empty list. Genres and countries differ: there an
        // empty list becomes no value.
        QVERIFY(bare.persons && bare.persons->empty());
        QCOMPARE(bare.releaseYear, std::nullopt);
        QCOMPARE(bare.background, std::nullopt);
    }

    void seriesModelCarriesSeasonsWithOneEpisodePicture()
    {
        AssetDto record;
        record.type = AssetType::serial;
        // Two pictures with two uses: the large one becomes the series' background, the small one
        // the picture of its episodes.
        record.backgrounds = std::vector<ImageInfoDto>{image(1920, 1080), image(455, 255)};
        // A record without seasons gives an empty list, not a missing one, so the value can be
        // read without a check.
        QVERIFY(AssetDetailMapper::serialModel(record).seasons->empty());

        SeasonDto first;
        first.displayOrder = 1;
        EpisodeDto episode;
        episode.type = AssetType::episode;
        episode.duration = 2699.9;
        // The episode's own poster must lose to the picture taken from the series.
        episode.posters = std::vector<ImageInfoDto>{image(300, 450)};
        first.episodes = std::vector<EpisodeDto>{episode, episode};
        // Its episodes field is left unset; the model must still get an empty list for this season
        // and keep its place.
        SeasonDto empty;
        record.seasons = std::vector<SeasonDto>{first, empty};

        const AssetModel model = AssetDetailMapper::serialModel(record);
        QCOMPARE(model.assetType, AssetType::movie);
        QCOMPARE(model.poster, std::nullopt);
        QCOMPARE(model.background->url, QUrl("https://img.test/1920x1080.jpg"));
        QCOMPARE(model.seasons->size(), size_t(2));
        QVERIFY(model.seasons->at(1).episodes && model.seasons->at(1).episodes->empty());
        for (const AssetModel &shown : *model.seasons->at(0).episodes) {
            // Both episodes show the same picture, since it comes from the series and not from
            // their own posters.
            QCOMPARE(shown.poster->url, QUrl("https://img.test/455x255.jpg"));
            QCOMPARE(shown.assetType, AssetType::movie);
            QCOMPARE(shown.duration, std::optional<qint64>(2699));
        }
        // The mapper leaves this choice open; EpisodeToPlay makes it from bookmarks and history.
        QVERIFY(!model.episodeToPlay);
    }

    void posterModelKeepsOnlyCardFields()
    {
        AssetListItemDto item;
        item.id = uuid(3);
        item.type = AssetType::episode;
        item.kinopoiskRating = 7.36;
        // The duration and the bookmark are set just to show that a poster's model leaves them
        // out.
        item.duration = 3600;
        item.bookmarkPosition = 60;
        // The 230x340 picture wins over a much larger jpg and over a webp of 215x325. The format
        // is thus decisive, and the size need not be exactly 215x325.
        item.posters = std::vector<ImageInfoDto>{image(1000, 1500), image(215, 325, ImageFormatDto::webp), image(230, 340)};
        const AssetModel model = AssetDetailMapper::posterModel(item);
        QCOMPARE(model.assetType, AssetType::episode);
        QCOMPARE(model.kinopoiskRating, std::optional<double>(7.36));
        QCOMPARE(model.poster->url, QUrl("https://img.test/230x340.jpg"));
        QCOMPARE(model.duration, std::nullopt);
        QCOMPARE(model.bookmarkPosition, std::nullopt);
        item.posters.reset();
        QCOMPARE(AssetDetailMapper::posterModel(item).poster, std::nullopt);
    }

    void labelUsesCyrillicLetters()
    {
        // The season number is printed as given, while the episode is an index from 0: label(2, 3)
        // reads season 2, episode 4.
        const QString label = EpisodeToPlay::label(2, 3);
        QCOMPARE(label, QStringLiteral("Сезон 2 серия 4"));
        // U+0421 is the Cyrillic letter that looks like a Latin C. A mix-up would not be visible
        // in the source or on the screen.
        QCOMPARE(label.at(0), QChar(0x0421));
        QCOMPARE(EpisodeToPlay::label(0, 0), QStringLiteral("Сезон 0 серия 1"));
    }

    void episodeToPlay_data()
    {
        QTest::addColumn<SeasonSpec>("spec");
        QTest::addColumn<std::vector<BookmarkDto>>("bookmarks");
        QTest::addColumn<std::vector<WatchedDto>>("history");
        QTest::addColumn<int>("episode"); // 0: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<Whole>("position");

        // An id spells its season and place: 21 is the first episode of season 2.
        const SeasonSpec two{{1, {11, 12, 13}}, {2, {21, 22}}};
        // Episode 21 is bookmarked on day 2 and 13 on day 1, so 21 wins although it comes second
        // in the list, and its position 200 goes along.
        QTest::newRow("newest bookmark wins") << two
            << std::vector<BookmarkDto>{bookmark(13, 100, 1), bookmark(21, 200, 2)}
            << std::vector<WatchedDto>{} << 21 << "Сезон 2 серия 1" << Whole(200);
        // Both dates are day 3, so a later entry must be strictly newer to replace the one already
        // found: 12 stays.
        QTest::newRow("equal dates: first in answer") << two
            << std::vector<BookmarkDto>{bookmark(12, 50, 3), bookmark(22, 70, 3)}
            << std::vector<WatchedDto>{} << 12 << "Сезон 1 серия 2" << Whole(50);
        // Episode 99 is in no season, so the choice falls back to 11. Reading the history would
        // have led to 12, after the watched 11; a bookmark, even a useless one, rules the history
        // out. The fallback carries no title.
        QTest::newRow("unlisted bookmark: first episode, history unread") << two
            << std::vector<BookmarkDto>{bookmark(99, 50, 3)}
            << std::vector<WatchedDto>{watched(11)} << 11 << "" << Whole();
        // Of the two watched episodes, 12 decides: the answer is 13, not the 15 that follows 14.
        QTest::newRow("after the watched one") << SeasonSpec{{1, {11, 12, 13, 14, 15}}}
            << std::vector<BookmarkDto>{} << std::vector<WatchedDto>{watched(12), watched(14)}
            << 13 << "Сезон 1 серия 3" << Whole();
        // Episode 12 ends season 1 and season 2 holds nothing, so the search moves on to 31. The
        // title takes the display order of the season found, 3.
        QTest::newRow("watched season end skips an empty season")
            << SeasonSpec{{1, {11, 12}}, {2, {}}, {3, {31, 32}}}
            << std::vector<BookmarkDto>{} << std::vector<WatchedDto>{watched(12)} << 31 << "Сезон 3 серия 1" << Whole();
        // Nothing follows 22, so the series starts over at 11, without a title or position.
        QTest::newRow("watched last episode: first episode") << two
            << std::vector<BookmarkDto>{} << std::vector<WatchedDto>{watched(22)} << 11 << "" << Whole();
        QTest::newRow("nothing known: first episode") << two
            << std::vector<BookmarkDto>{} << std::vector<WatchedDto>{} << 11 << "" << Whole();
        // The title shows the display order, here 0, and not the season's place in the list.
        QTest::newRow("season order 0") << SeasonSpec{{0, {1, 2}}}
            << std::vector<BookmarkDto>{bookmark(2, 5, 1)} << std::vector<WatchedDto>{} << 2 << "Сезон 0 серия 2"
            << Whole(5);
        QTest::newRow("empty first season: first episode there is") << SeasonSpec{{1, {}}, {2, {21}}}
            << std::vector<BookmarkDto>{} << std::vector<WatchedDto>{} << 21 << "" << Whole();
        // With no episode in the seasons there is nothing to fall back on, so the choice is empty
        // rather than an episode with an empty id.
        QTest::newRow("no episodes at all") << SeasonSpec{{1, {}}}
            << std::vector<BookmarkDto>{} << std::vector<WatchedDto>{watched(5)} << 0 << "" << Whole();
        QTest::newRow("no seasons") << SeasonSpec{} << std::vector<BookmarkDto>{bookmark(1, 1, 1)}
            << std::vector<WatchedDto>{} << 0 << "" << Whole();
    }
    void episodeToPlay()
    {
        QFETCH(SeasonSpec, spec);
        QFETCH(std::vector<BookmarkDto>, bookmarks);
        QFETCH(std::vector<WatchedDto>, history);
        QFETCH(int, episode);
        QFETCH(QString, title);
        QFETCH(Whole, position);

        const auto chosen = EpisodeToPlay::choose(seasons(spec), bookmarks, history);
        if (episode == 0) {
            QVERIFY(!chosen);
            return;
        }
        QVERIFY(chosen);
        QCOMPARE(chosen->id, uuid(episode));
        QCOMPARE(chosen->title, title);
        QCOMPARE(chosen->bookmarkPosition, position);
        // The chosen episode carries an id, a title and a position. These other fields keep their
        // defaults, so code that needs them must look the episode up by its id.
        QCOMPARE(chosen->uri, QString());
        QCOMPARE(chosen->displayOrder, 0);
        QVERIFY(!chosen->isAvailableForPlay);
    }

    void bookmarksSetPositions()
    {
        std::vector<SeasonModel> shown = seasons({{1, {11, 12}}, {2, {21}}});
        // Gives episode 12 a position of its own, to see that a missing bookmark does not wipe it
        // out.
        shown[0].episodes->at(1).bookmarkPosition = 40;
        // A season whose episodes are missing, not empty; it must come through still missing.
        shown.emplace_back(uuid(3000), QString(), QString(), 3, std::nullopt);
        // The three cases are a plain position, a position of 0, which must be written like any
        // other, and episode 99, which is in no season and must be passed over.
        std::map<QUuid, BookmarkDto> bookmarks{{uuid(11), bookmark(11, 300, 1)}, {uuid(21), bookmark(21, 0, 1)},
                                               {uuid(99), bookmark(99, 9, 1)}};
        // One call covers one message, so two are needed. Qt Test also fails a test when an
        // announced message does not come, so the two log lines are part of what is checked.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^asset id = "));
        const auto updated = SeasonViewModel::withBookmarks(shown, bookmarks);
        QCOMPARE(updated[0].episodes->at(0).bookmarkPosition, std::optional<qint64>(300));
        // Without a bookmark the position it came with stays.
        QCOMPARE(updated[0].episodes->at(1).bookmarkPosition, std::optional<qint64>(40));
        QCOMPARE(updated[1].episodes->at(0).bookmarkPosition, std::optional<qint64>(0));
        QCOMPARE(updated[2].episodes, std::nullopt);
    }

    void descriptionIsCutAt300Characters_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        const QString a300(300, QLatin1Char('a'));
        QTest::newRow("300") << a300 << a300;
        // The dots come on top of the 300 characters, so the text shown is 303 long.
        QTest::newRow("301") << a300 + "b" << a300 + "...";
        QTest::newRow("short") << "Фильм" << "Фильм";
        // A letter with a combining accent counts once.
        const QString accented = QString(299, QLatin1Char('a')) + QStringLiteral("e\u0301");
        // The last letter and its accent are two QChars, which makes 301 of them but 300 visible
        // characters, so nothing is cut. Counting QChars would split the accent from its letter.
        QTest::newRow("combining at 300") << accented << accented;
        QTest::newRow("combining at 301") << accented + "x" << accented + "...";
    }
    void descriptionIsCutAt300Characters()
    {
        QFETCH(QString, description);
        QFETCH(QString, shown);
        QCOMPARE(DetailTexts::shortDescription(description), shown);
    }

    void seasonCountWords_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Numbers ending in 1 take this form, except those ending in 11.
        for (int n : {1, 21})
            QTest::addRow("%d", n) << n << QString::number(n) + " Сезон";
        // Endings 2 to 4 take this form, except 12 to 14.
        for (int n : {2, 3, 4, 22})
            QTest::addRow("%d", n) << n << QString::number(n) + " Сезона";
        // The remaining numbers, including the exceptions: 111 ends in 1 but also in 11, so the
        // last two digits have to be looked at before the last one.
        for (int n : {0, 5, 11, 12, 14, 19, 20, 111})
            QTest::addRow("%d", n) << n << QString::number(n) + " Сезонов";
    }
    void seasonCountWords()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(DetailTexts::seasonCountText(count), text);
    }

    void focusStartsOnTheNewestBookmarkedEpisode()
    {
        const auto shown = seasons({{1, {}}, {2, {21, 22}}, {3, {31}}});
        // The pair holds a season index and an episode index, both from 0. Without bookmarks the
        // empty first season is skipped, which gives season 1, episode 0.
        QCOMPARE(SeasonViewModel::currentEpisode(shown, {}), std::make_pair(1, 0));
        // The newest bookmark, day 9, is for an episode in no season and must not count. Of the
        // other two, 22 on day 3 beats 31 on day 2, which gives the pair (1, 1).
        const std::map<QUuid, BookmarkDto> bookmarks{{uuid(22), bookmark(22, 10, 3)}, {uuid(31), bookmark(31, 10, 2)},
                                                     {uuid(99), bookmark(99, 10, 9)}};
        QCOMPARE(SeasonViewModel::currentEpisode(shown, bookmarks), std::make_pair(1, 1));
        // Without seasons the pair is (0, 0) too, though it then points at no episode; the pair
        // alone does not say whether one exists.
        QCOMPARE(SeasonViewModel::currentEpisode({}, bookmarks), std::make_pair(0, 0));
    }

    void personGridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("insets");
        QTest::addColumn<int>("columns");
        QTest::newRow("1920") << 1920.0 << 0.0 << 7;
        QTest::newRow("1920 less 160") << 1920.0 << 160.0 << 7;
        QTest::newRow("1000 less 160") << 1000.0 << 160.0 << 2;
        QTest::newRow("430") << 430.0 << 0.0 << 1;
        // Before the layout is measured the width is 0; one column is the lower limit, so the grid
        // still has a valid count.
        QTest::newRow("unmeasured") << 0.0 << 0.0 << 1;
        // The insets are larger than the width, 100 - 160 = -60, and the result must still be 1.
        QTest::newRow("negative") << 100.0 << 160.0 << 1;
        // A comparison with NaN is false, so a lower limit set by comparing alone could miss this
        // case.
        QTest::newRow("not finite") << std::nan("") << 0.0 << 1;
    }
    void personGridColumns()
    {
        QFETCH(double, width);
        QFETCH(double, insets);
        QFETCH(int, columns);
        QCOMPARE(PersonViewModel::columnCount(width, insets), columns);
    }

    void channelsTakeTheirFirstProgramme()
    {
        // The channels are shared pointers, so the changes made by mergePrograms show through
        // these variables even though the list passed in is a temporary.
        const auto one = channel(1), two = channel(2), three = channel(3);
        // An old programme that the new list does not replace; it must be removed, not kept.
        three->currentProgram = program(three->id, "old");
        // The programmes come in another order than the channels, so they have to be matched by
        // channel id. Channel two has two of them, and the first, "news", wins.
        TVViewModel::mergePrograms({one, two, three},
                                   {program(two->id, "news"), program(one->id, "film"), program(two->id, "later")});
        QCOMPARE(one->currentProgram->title, QStringLiteral("film"));
        QCOMPARE(two->currentProgram->title, QStringLiteral("news"));
        QVERIFY(!three->currentProgram);
    }

    // A reload with the same cards must not reset the row (the focus would jump to its start).
    void rowsRefreshAppendOrReset()
    {
        const auto assets = [](std::initializer_list<int> ids) {
            std::vector<AssetModel> rows;
            for (int id : ids) {
                AssetModel asset;
                asset.id = uuid(id);
                rows.push_back(asset);
            }
            return rows;
        };
        AssetRowModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // Filling an empty row counts as an insert, so it does not add to the resets checked
        // below.
        model.setRows(assets({1, 2}));
        QCOMPARE(inserts.size(), 1);
        model.setRows(assets({1, 2}));
        // The two known cards are refreshed and the third is inserted. With the reload before it
        // that makes two dataChanged signals, and with the first fill two inserts.
        model.setRows(assets({1, 2, 3}));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), 2);
        // Argument 1 of rowsInserted is the first new row: the third card sits at row 2.
        QCOMPARE(inserts.last().at(1).toInt(), 2);
        QCOMPARE(changes.size(), 2);
        // The first card is now another one, so no head is left to keep and a reset is right, even
        // though both cards were shown before.
        model.setRows(assets({3, 1}));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.data(model.index(0), AssetRowModel::AssetIdRole).toString(),
                 uuid(3).toString(QUuid::WithoutBraces));
        // No rating was set, and the role answers with NaN. An invalid variant would read as 0
        // here and pass for a real rating.
        QVERIFY(std::isnan(model.data(model.index(0), AssetRowModel::KinopoiskRatingRole).toDouble()));
    }
};

QTEST_GUILESS_MAIN(DetailMappingTest)
#include "tst_detailmapping.moc"
