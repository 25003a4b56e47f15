/*
 * Checks the player's rules as plain calls, with no engine, server or window: a value goes in and
 * the returned decision, text or layer state is compared with a fixed expectation. Qt runs a slot
 * once for each row of the slot with the same name plus "_data", and QFETCH reads the columns by
 * name and type, so both must match. The current time is a constant handed to the rule that needs
 * it, which keeps the results independent of the clock. The two types with state, the save
 * countdown and the layers, are built anew inside the tests, so no slot relies on another having
 * run first.
 */
#include <QTest>

#include "viewmodels/player/BookmarkCountdown.h"
#include "viewmodels/player/SeasonBookmarks.h"
#include "viewmodels/player/VODPlayerLayers.h"
#include "viewmodels/player/VODPlayerRules.h"

#include <cmath>
#include <limits>

using namespace quenvia;

namespace {

// The same number gives the same id, which lets a test tie a bookmark to an asset by number alone.
// The number is padded in decimal to twelve digits: 77 ends the id with 000000000077.
QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// In UTC, so that subtracting hours is not shifted by a daylight saving change on the machine
// running the test.
const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
// NaN is unequal even to itself, so the tests look for an empty or false result rather than
// compare against it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Layers by letter: O overlay, P controls panel, Q continue question, C complaint dialog, A audio menu,
// B bitrate, E episodes panel.
VODPlayerLayers layers(const QString &shown)
{
    // Order and repeats in the string do not matter, and a letter that is absent means a closed
    // layer. A string therefore describes the whole state, and a letter outside the list is
    // ignored.
    VODPlayerLayers l;
    l.playerOverlay = shown.contains(u'O');
    l.controlsPanel = shown.contains(u'P');
    l.continueWatchDialog = shown.contains(u'Q');
    l.complaintDialog = shown.contains(u'C');
    l.audioTracksDialog = shown.contains(u'A');
    l.bitrate = shown.contains(u'B');
    l.episodes = shown.contains(u'E');
    return l;
}

BookmarkDto bookmark(int asset, qint64 position, const QDateTime &created)
{
    BookmarkDto b;
    b.assetId = uuid(asset);
    b.position = position;
    b.createdDate = created;
    return b;
}

AssetListItemDto listItem(const QString &title)
{
    AssetListItemDto item;
    // A random id will do here, since the title tests compare only the texts.
    item.id = QUuid::createUuid();
    item.title = title;
    return item;
}

EpisodeDto episode(int n, std::optional<double> duration = {})
{
    EpisodeDto e;
    e.id = uuid(n);
    e.uri = QStringLiteral("e%1").arg(n);
    e.title = QStringLiteral("Серия %1").arg(n);
    e.isAvailableForPlay = true;
    e.duration = duration;
    return e;
}

SeasonDto season(int n, std::optional<std::vector<EpisodeDto>> episodes)
{
    SeasonDto s;
    // The offset keeps season ids apart from episode ids: season 2 is 102, while episode 2 is 2.
    // This holds for episode numbers up to 100.
    s.id = uuid(100 + n);
    s.title = QStringLiteral("Сезон %1").arg(n);
    s.displayOrder = n;
    s.episodes = std::move(episodes);
    return s;
}

} // namespace

// QTest keeps table cells by metatype, so a custom column type has to be declared at global scope
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(VODPlayerEndAction)
using Languages = std::vector<std::optional<QString>>;
// The alias names the same C++ type that the audio table spells out in full, so this one
// declaration serves both spellings.
Q_DECLARE_METATYPE(Languages)

class VODPlayerRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit lies between 72 h 59 min and 73 h, as it would if whole hours were compared with
    // 72: 72 h 59 min counts as 72 and does not ask. A bookmark dated in the future or without a
    // valid date does not ask either.
    void resumeQuestion_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<bool>("asks");
        QTest::newRow("72 h") << now.addSecs(-72 * 3600) << false;
        QTest::newRow("72 h 59 min") << now.addSecs(-(72 * 3600 + 59 * 60)) << false;
        QTest::newRow("73 h") << now.addSecs(-73 * 3600) << true;
        QTest::newRow("a month") << now.addDays(-30) << true;
        QTest::newRow("in the future") << now.addDays(5) << false;
        QTest::newRow("invalid date") << QDateTime() << false;
    }
    void resumeQuestion()
    {
        QFETCH(QDateTime, created);
        QFETCH(bool, asks);
        QCOMPARE(VODPlayerRules::asksToContinue(created, now), asks);
    }

    void newestBookmarkOfTheAssetWins()
    {
        // Unsorted on purpose, and the most recent entry belongs to asset 2. The rule has to
        // filter by asset before it compares dates: for asset 1 the day-old position 300 wins over
        // those two and three days old.
        const std::vector<BookmarkDto> answer{bookmark(2, 900, now.addSecs(-10)), bookmark(1, 100, now.addDays(-2)),
                                              bookmark(1, 300, now.addDays(-1)), bookmark(1, 200, now.addDays(-3))};
        QCOMPARE(VODPlayerRules::newestBookmark(answer, uuid(1))->position, 300);
        QVERIFY(!VODPlayerRules::newestBookmark(answer, uuid(3)));
        QVERIFY(!VODPlayerRules::newestBookmark({}, uuid(1)));
    }

    // The end begins at exactly 0.99, and 0.9899 must not be rounded up to it. A next episode only
    // decides between closing and playing on; it does not move the limit. NaN gives no action even
    // when there is a next episode.
    void endRule_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<VODPlayerEndAction>("action");
        QTest::newRow("0.98 alone") << 0.98 << false << VODPlayerEndAction::none;
        QTest::newRow("0.9899 with next") << 0.9899 << true << VODPlayerEndAction::none;
        QTest::newRow("0.99 alone") << 0.99 << false << VODPlayerEndAction::close;
        QTest::newRow("0.99 with next") << 0.99 << true << VODPlayerEndAction::playNext;
        QTest::newRow("1 alone") << 1.0 << false << VODPlayerEndAction::close;
        QTest::newRow("NaN") << notANumber << true << VODPlayerEndAction::none;
    }
    void endRule()
    {
        QFETCH(double, progress);
        QFETCH(bool, hasNext);
        QFETCH(VODPlayerEndAction, action);
        QCOMPARE(VODPlayerRules::endAction(progress, hasNext), action);
    }

    // Below 1000 the step is velocity / 10000, from 1000 on it is velocity / 100000, and the sign
    // gives the direction. So 999 moves by 0.0999 but 1000 only by 0.01, and -2500 moves by
    // -0.025. The sum is then held within 0 and 1: 0.995 + 0.1 becomes 1, and 0.01 - 0.09 becomes
    // 0.
    void swipeSteps_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");
        QTest::newRow("600") << 0.5 << 600.0 << 0.56;
        QTest::newRow("999") << 0.5 << 999.0 << 0.5999;
        QTest::newRow("1000 divides once more") << 0.56 << 1000.0 << 0.57;
        QTest::newRow("-2500") << 0.5 << -2500.0 << 0.475;
        QTest::newRow("10000 clamps to 1") << 0.995 << 10000.0 << 1.0;
        QTest::newRow("past the start") << 0.01 << -9000.0 << 0.0;
        QTest::newRow("zero velocity") << 0.3 << 0.0 << 0.3;
    }
    void swipeSteps()
    {
        QFETCH(double, base);
        QFETCH(double, velocity);
        QFETCH(double, target);
        const auto got = VODPlayerRules::swipeTarget(base, velocity);
        QVERIFY(got);
        // Sums such as 0.5 + 0.06 are not exact in binary, hence the tolerance.
        QVERIFY2(std::abs(*got - target) < 1e-9, qPrintable(QString::number(*got, 'g', 12)));
    }

    void nonFiniteNeverBecomesANumber()
    {
        QVERIFY(!VODPlayerRules::swipeTarget(0.5, notANumber));
        // Infinity must be refused before the clamp, which would otherwise turn it into a jump to
        // the start.
        QVERIFY(!VODPlayerRules::swipeTarget(0.5, -inf));
        QVERIFY(!VODPlayerRules::swipeTarget(notANumber, 600));
        QVERIFY(!VODPlayerRules::wholeSeconds(notANumber));
        QVERIFY(!VODPlayerRules::wholeSeconds(inf));
        // Finite, yet far beyond any integer type. Converting such a double is undefined behaviour
        // in C++, so the range has to be checked first.
        QVERIFY(!VODPlayerRules::wholeSeconds(1e300));
        QCOMPARE(*VODPlayerRules::wholeSeconds(12.9), 12);
        QVERIFY(!VODPlayerRules::isMostlyWatched(notANumber, 5400));
        QVERIFY(!VODPlayerRules::isMostlyWatched(3000, inf));
    }

    // Strictly more than half: 2700 of 5400 is exactly half and does not count, one second more
    // does.
    void watchedRule()
    {
        QVERIFY(!VODPlayerRules::isMostlyWatched(2700, 5400));
        QVERIFY(VODPlayerRules::isMostlyWatched(2701, 5400));
        QVERIFY(!VODPlayerRules::isMostlyWatched(0, 5400));
    }

    // Sixty ticks use up the count, the next one asks for a save and starts the count again. That
    // makes a period of 61, so the save after 183 would fall on tick 244, past the loop.
    void countdownSavesOnThe61stTickAndEvery61AfterIt()
    {
        BookmarkCountdown countdown;
        QList<int> saves;
        for (int tick = 1; tick <= 200; ++tick)
            if (countdown.tick())
                saves.append(tick);
        QCOMPARE(saves, (QList<int>{61, 122, 183}));
    }

    void countdownSkipsASaveWhileOneIsInFlight()
    {
        BookmarkCountdown countdown;
        for (int tick = 1; tick <= 60; ++tick)
            QVERIFY(!countdown.tick());
        QVERIFY(countdown.tick());
        // The caller reports the start and end of a save; tick() only says when one is due.
        countdown.setSaving(true);
        // The count is back at 60 right away, however long the save takes.
        QCOMPARE(countdown.remaining(), 60);
        // The count keeps running during the save. Tick 122 would be due, but is skipped because
        // the first save has not ended.
        for (int tick = 1; tick <= 60; ++tick)
            QVERIFY(!countdown.tick());
        QVERIFY(!countdown.tick());
        countdown.setSaving(false);
        // The skipped save is not made up once the flag clears. Its tick restarted the count as
        // well, so the next save comes after a full round, on tick 183.
        for (int tick = 1; tick <= 60; ++tick)
            QVERIFY(!countdown.tick());
        QVERIFY(countdown.tick());
    }

    void titles()
    {
        AssetDto film;
        film.type = AssetType::movie;
        film.title = QStringLiteral("Северный ветер");
        const auto filmTitles = VODPlayerRules::titles(film);
        QCOMPARE(filmTitles.title, QStringLiteral("Северный ветер"));
        QVERIFY(!filmTitles.subTitle);

        // For an episode the serial's title moves to the main line, and the season and episode
        // titles share the second.
        AssetDto episodeAsset;
        episodeAsset.type = AssetType::episode;
        episodeAsset.title = QStringLiteral("Серия 3");
        episodeAsset.serial = listItem(QStringLiteral("Маяк"));
        episodeAsset.season = listItem(QStringLiteral("Сезон 2"));
        auto episodeTitles = VODPlayerRules::titles(episodeAsset);
        QCOMPARE(episodeTitles.title, QStringLiteral("Маяк"));
        QCOMPARE(episodeTitles.subTitle, QStringLiteral("Сезон 2 Серия 3"));

        episodeAsset.season.reset();
        episodeAsset.serial.reset();
        episodeTitles = VODPlayerRules::titles(episodeAsset);
        QCOMPARE(episodeTitles.title, QString());
        // Without a season the joining space stays in front, and the episode title does not move
        // up into the empty main line.
        QCOMPARE(episodeTitles.subTitle, QStringLiteral(" Серия 3"));
    }

    // Titles keep the order of the tracks, and repeated ones are not told apart. German and a
    // missing language both get the default title. The default track is the first Russian one; -1
    // in the table stands for an empty result.
    void audioTracks_data()
    {
        QTest::addColumn<std::vector<std::optional<QString>>>("languages");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("defaultTrack");
        QTest::newRow("en, ru, none") << std::vector<std::optional<QString>>{u"en"_qs, u"ru"_qs, std::nullopt}
                                      << QStringList{u"Английская"_qs, u"Русская"_qs, u"По умолчанию"_qs} << 1;
        QTest::newRow("no Russian") << std::vector<std::optional<QString>>{u"en"_qs, u"de"_qs}
                                    << QStringList{u"Английская"_qs, u"По умолчанию"_qs} << -1;
        QTest::newRow("two Russian") << std::vector<std::optional<QString>>{u"ru"_qs, u"ru"_qs}
                                     << QStringList{u"Русская"_qs, u"Русская"_qs} << 0;
        QTest::newRow("none") << std::vector<std::optional<QString>>{} << QStringList{} << -1;
    }
    void audioTracks()
    {
        QFETCH(std::vector<std::optional<QString>>, languages);
        QFETCH(QStringList, titles);
        QFETCH(int, defaultTrack);
        QCOMPARE(VODPlayerRules::audioTrackTitles(languages), titles);
        QCOMPARE(VODPlayerRules::defaultAudioTrack(languages).value_or(-1), defaultTrack);
    }

    // The value is rounded to a whole number and padded with a space to two places: 5.4 gives "
    // 5", 12.6 gives "13". The width is a minimum, so 99.7 becomes "100" uncut.
    void bitrateText_data()
    {
        QTest::addColumn<double>("megabits");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << u"Битрейт :  0mb"_qs;
        QTest::newRow("5.4") << 5.4 << u"Битрейт :  5mb"_qs;
        QTest::newRow("12.6") << 12.6 << u"Битрейт : 13mb"_qs;
        QTest::newRow("99.7") << 99.7 << u"Битрейт : 100mb"_qs;
        QTest::newRow("123.2") << 123.2 << u"Битрейт : 123mb"_qs;
    }
    void bitrateText()
    {
        QFETCH(double, megabits);
        QFETCH(QString, text);
        QCOMPARE(VODPlayerRules::bitrateText(megabits), text);
    }

    void bitrateSamples()
    {
        // A megabit is 1048576 bits here, so 2097152 gives exactly 2. Zero is a valid sample,
        // while a negative one or NaN gives no value.
        QCOMPARE(*VODPlayerRules::bitrateMegabits(2097152), 2.0);
        QCOMPARE(*VODPlayerRules::bitrateMegabits(0), 0.0);
        QVERIFY(!VODPlayerRules::bitrateMegabits(-1));
        QVERIFY(!VODPlayerRules::bitrateMegabits(notANumber));
    }

    void seasonsForTheEpisodesPanel()
    {
        AssetDto serial;
        serial.type = AssetType::serial;
        ImageInfoDto small;
        small.url = u"https://img.example/455.jpg"_qs;
        small.width = 455;
        small.height = 255;
        small.format = ImageFormatDto::jpg;
        ImageInfoDto big = small;
        big.url = u"https://img.example/1920.jpg"_qs;
        big.width = 1920;
        big.height = 1080;
        // The large picture comes first, so simply taking the first background would fail the
        // poster check below.
        serial.backgrounds = std::vector<ImageInfoDto>{big, small};
        // The first season is empty: the panel still shows the later seasons.
        serial.seasons = std::vector<SeasonDto>{season(1, std::nullopt), season(2, std::vector{episode(1, 1500.7), episode(2)})};

        auto seasons = VODPlayerRules::episodeSeasons(serial);
        QVERIFY(seasons);
        QCOMPARE(seasons->size(), 2u);
        // A missing episode list turns into an empty one, and the season keeps its place, so
        // indexes still match the serial's.
        QVERIFY(seasons->at(0).episodes->empty());
        const auto &cards = *seasons->at(1).episodes;
        QCOMPARE(cards.size(), 2u);
        // The fraction is cut off, not rounded. An unknown duration stays empty rather than
        // becoming 0.
        QCOMPARE(cards[0].duration, 1500);
        QVERIFY(!cards[1].duration);
        QCOMPARE(cards[0].poster->url, QUrl(u"https://img.example/455.jpg"_qs));
        QCOMPARE(cards[0].assetType, AssetType::movie);

        BookmarkDto mark = bookmark(2, 640, now);
        // Only the mark for episode 2 has a card here. The one for 77 matches nothing and must be
        // passed over.
        std::map<QUuid, BookmarkDto> marks{{uuid(2), mark}, {uuid(77), bookmark(77, 5, now)}};
        // Writes the positions into the given seasons in place, so the cards are read again from
        // there.
        QVERIFY(applySeasonBookmarks(*seasons, marks));
        QVERIFY(!seasons->at(1).episodes->at(0).bookmarkPosition);
        QCOMPARE(seasons->at(1).episodes->at(1).bookmarkPosition, 640);

        AssetDto empty;
        // When no season has an episode the result is empty as a whole, unlike above, where one
        // filled season was enough to keep the empty one.
        empty.seasons = std::vector<SeasonDto>{season(1, std::vector<EpisodeDto>{})};
        QVERIFY(!VODPlayerRules::episodeSeasons(empty));
        QVERIFY(!VODPlayerRules::episodeSeasons(AssetDto{}));
    }

    void layersUnderTheRemote_data()
    {
        using Action = VODPlayerLayers::Action;
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("command"); // back, left, right, playPause, swipe; "+bar": progress bar focused
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("action");
        // One press of back closes one layer, the audio menu before the complaint dialog. The
        // overlay and the bitrate do not close: with the overlay shown back means play, and with
        // neither it nor a dialog or panel open it means leave.
        QTest::newRow("back: the audio menu closes, then pause") << "OA" << "back" << "O" << int(Action::pause);
        QTest::newRow("back: the audio menu before the complaint") << "AC" << "back" << "C" << int(Action::pause);
        QTest::newRow("back: the complaint dialog") << "C" << "back" << "" << int(Action::pause);
        QTest::newRow("back: the episodes panel, pause after it") << "EB" << "back" << "B" << int(Action::pauseAfterPanel);
        QTest::newRow("back: the overlay plays") << "OP" << "back" << "OP" << int(Action::play);
        QTest::newRow("back: nothing open leaves") << "B" << "back" << "B" << int(Action::leave);
        QTest::newRow("back over the question leaves") << "Q" << "back" << "Q" << int(Action::leave);
        // Without the overlay left and right seek at once, whatever has focus. With it they seek
        // only if the controls panel is shown and the progress bar has focus.
        QTest::newRow("left without the overlay") << "" << "left" << "" << int(Action::seekBackward);
        QTest::newRow("right over the question") << "Q" << "right" << "Q" << int(Action::seekForward);
        QTest::newRow("right over the panel, bar focused") << "OP" << "right+bar" << "OP" << int(Action::seekForward);
        QTest::newRow("right over the panel, a button focused") << "OP" << "right" << "OP" << int(Action::none);
        QTest::newRow("right over the overlay without the panel") << "O" << "right+bar" << "O" << int(Action::none);
        QTest::newRow("play/pause while playing pauses") << "" << "playPause" << "" << int(Action::pause);
        QTest::newRow("play/pause over the overlay plays") << "OP" << "playPause" << "OP" << int(Action::play);
        // The continue question and the episodes panel block play/pause, the latter even with the
        // overlay shown.
        QTest::newRow("play/pause over the question") << "Q" << "playPause" << "Q" << int(Action::none);
        QTest::newRow("play/pause over the episodes") << "OE" << "playPause" << "OE" << int(Action::none);
        QTest::newRow("swipe over the overlay, bar focused") << "OP" << "swipe+bar" << "OP" << int(Action::swipeSeek);
        QTest::newRow("swipe with the bar not focused") << "OP" << "swipe" << "OP" << int(Action::none);
        // Unlike left and right, a swipe does nothing without the overlay, even if the bar is
        // reported as focused.
        QTest::newRow("swipe without the overlay") << "" << "swipe+bar" << "" << int(Action::none);
    }

    void layersUnderTheRemote()
    {
        QFETCH(QString, before);
        QFETCH(QString, command);
        QFETCH(QString, after);
        QFETCH(int, action);
        VODPlayerLayers shown = layers(before);
        const bool bar = command.endsWith(u"+bar"_qs);
        // "right+bar" splits into the name "right" and a focused bar; a command without a plus is
        // taken whole.
        const QString name = command.section(u'+', 0, 0);
        VODPlayerLayers::Action done = VODPlayerLayers::Action::none;
        if (name == u"back"_qs)
            done = shown.back();
        else if (name == u"left"_qs || name == u"right"_qs)
            done = shown.move(name == u"right"_qs, bar);
        else if (name == u"playPause"_qs)
            done = shown.playPause();
        else
            done = shown.swipe(bar);
        QCOMPARE(int(done), action);
        // Compares every layer, so a command that also changed an unrelated one fails here.
        QVERIFY(shown == layers(after));
    }

    void layersOfPlayAndPause()
    {
        VODPlayerLayers shown = layers("OPQAB");
        // The bitrate display is not tied to pausing, so it outlives the overlay, the panel, the
        // question and the audio menu.
        shown.hideOverlays();
        QVERIFY(shown == layers("B"));
        shown = layers("C");
        // Pausing adds the overlay and its panel but leaves an open complaint dialog alone.
        shown.showPaused();
        QVERIFY(shown == layers("OPC"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(VODPlayerRulesTest)
#include "tst_vodplayerrules.moc"
