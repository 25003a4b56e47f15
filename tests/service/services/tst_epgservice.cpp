/*
 * Runs EpgService against a scripted server and checks the models it builds from programme
 * entries. Most tests register an answer for /v1/epg/on-air, wait for the coroutine, then compare
 * the models and, where it matters, the query that went out. Answers have to be registered before
 * the call, because the request is served while the test waits. Two tests leave the network out
 * and call the static conversions directly, so that they can hand in an unasked channel or a fixed
 * clock.
 */
#include <QTest>

#include "ServerTestCase.h"
#include "ServiceTestSupport.h"
#include "dto/channel/EpgDto.h"
#include "services/EpgService.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

const char *const ownPicture = "https://img.example/programme.jpg";
const char *const channelPicture = "https://img.example/channel.jpg";

Json imageList(const char *url)
{
    return Json::array({Json{{"width", 407}, {"height", 230}, {"url", url}, {"format", "jpg"}}});
}

// The time is counted from the moment the entry is built, and the service looks at the clock
// later, so tests that go through the server need slack around a minute boundary.
std::string isoIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs).toStdString();
}

// The start lies 600 seconds back, so a positive endsInSeconds gives a programme that is running
// and a negative one a programme that has ended. The description is filled in so that tests can
// show it is left out of the models.
Json programme(int channel, qint64 program, qint64 endsInSeconds, bool withPicture)
{
    Json entry{{"startDate", isoIn(-600)}, {"endDate", isoIn(endsInSeconds)}, {"channelId", idText(uuid(channel))},
               {"programId", program}, {"title", "Передача " + std::to_string(program)},
               {"description", "Описание"}, {"mpaaRating", 16}};
    if (withPicture)
        entry["images16x9"] = imageList(ownPicture);
    return entry;
}

// Without a picture the image list is absent, not empty. With one it is decoded from the same JSON
// shape the programme entries use.
ChannelModelPtr channelModel(int n, bool withPicture)
{
    std::optional<std::vector<ImageInfoDto>> images;
    if (withPicture)
        images = decodeJsonValue<std::vector<ImageInfoDto>>(imageList(channelPicture));
    return std::make_shared<ChannelModel>(uuid(n), QStringLiteral("Канал"), std::nullopt, images, std::nullopt,
                                          QString(), false);
}

// Reduces the logo to its address, so one comparison covers both a missing logo and a wrong one.
std::optional<QUrl> logoOf(const EpgModel &model)
{
    return model.logo ? std::optional<QUrl>(model.logo->url) : std::nullopt;
}

} // namespace

class EpgServiceTest : public ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:

    // Models come in the order of the answer, not of the question: asked for 2, 1, 3 and answered
    // 1, 2, 3, the first model belongs to channel 1.
    void currentProgramsFollowTheAnswer()
    {
        // Channel 2 is asked for first; the answer lists channel 1 first.
        const Json answer = Json::array({programme(1, 11, 30 * 60 + 59, false), programme(2, 22, -90, true),
                                         programme(3, 33, 600, false)});
        m_server.on("GET", "/v1/epg/on-air", json(text(answer)));
        const std::vector<ChannelModelPtr> channels{channelModel(2, true), channelModel(1, true),
                                                    channelModel(3, false)};
        const auto models = QCoro::waitFor(EpgService().getCurrentPrograms(channels));

        // The ids keep the order in which the channels were passed, and the commas between them
        // are sent percent-encoded.
        QCOMPARE(m_server.requests().front().rawQuery,
                 "channelIds=" + idText(uuid(2)) + "%2C" + idText(uuid(1)) + "%2C" + idText(uuid(3)));
        QCOMPARE(models.size(), size_t(3));
        QCOMPARE(models[0].programId, qint64(11));
        QCOMPARE(models[0].title, QStringLiteral("Передача 11"));
        QCOMPARE(models[0].channelId, uuid(1));
        // The entry had 1859 seconds left when it was built, so the result stays at 30 while up to
        // 59 seconds pass. With exactly 1800 it would drop to 29 at once.
        QCOMPARE(models[0].minutesRemaining, qint64(30));
        // No picture of its own: the channel's.
        QCOMPARE(logoOf(models[0]), QUrl(QString::fromLatin1(channelPicture)));
        QCOMPARE(logoOf(models[1]), QUrl(QString::fromLatin1(ownPicture)));
        // This entry ended 90 seconds before it was built; the exact number depends on how long
        // the run takes, so just the sign is checked here.
        QVERIFY(models[1].minutesRemaining <= 0);
        // Neither the entry nor its channel has a picture.
        QCOMPARE(logoOf(models[2]), std::nullopt);
        for (const auto &model : models) {
            QCOMPARE(model.description, std::nullopt);
            QVERIFY(!model.isLive);
        }
    }

    // getOnAir is given ids alone, so there is no channel picture to borrow: entry 4 stays without
    // a logo, while entry 5 keeps its own.
    void onAirHasNoChannelFallback()
    {
        m_server.on("GET", "/v1/epg/on-air",
                    json(text(Json::array({programme(4, 44, 120, false), programme(5, 55, 120, true)}))));
        const auto models = QCoro::waitFor(EpgService().getOnAir({uuid(4), uuid(5)}));
        QCOMPARE(models.size(), size_t(2));
        QCOMPARE(models[0].channelId, uuid(4));
        QCOMPARE(logoOf(models[0]), std::nullopt);
        QCOMPARE(logoOf(models[1]), QUrl(QString::fromLatin1(ownPicture)));
        QCOMPARE(models[1].description, std::nullopt);
    }

    void emptyAnswersAndEmptyAsks()
    {
        m_server.on("GET", "/v1/epg/on-air", json("[]"));
        QVERIFY(QCoro::waitFor(EpgService().getCurrentPrograms({})).empty());
        // The request goes out even for no channels.
        QCOMPARE(m_server.requests().front().rawQuery, std::string("channelIds="));
        QVERIFY(QCoro::waitFor(EpgService().getOnAir({uuid(1)})).empty());
    }

    // A 502 fails on its status. The other two rows are failures of content: an object where a
    // list is expected, and an entry that lacks endDate.
    void errorsReachTheCaller_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<ApiError::Kind>("kind");
        QTest::newRow("status") << json("{}", 502) << ApiError::Kind::status;
        QTest::newRow("not a list") << json(R"({"items":[]})") << ApiError::Kind::decoding;
        QTest::newRow("entry without end") << json(R"([{"startDate":"2024-01-01T00:00:00Z","channelId":")"
                                                   + idText(uuid(1)) + R"(","programId":1,"title":"x"}])")
                                           << ApiError::Kind::decoding;
    }

    void errorsReachTheCaller()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(ApiError::Kind, kind);
        // One registered answer serves both calls below, so the two ways of asking are held to the
        // same error kind.
        m_server.on("GET", "/v1/epg/on-air", answer);
        QCOMPARE(outcomeOf(EpgService().getCurrentPrograms({channelModel(1, true)})).error->kind(), kind);
        QCOMPARE(outcomeOf(EpgService().getOnAir({uuid(1)})).error->kind(), kind);
    }

    // Channel 1 has a picture, yet the entry for channel 9 must not take it: the fallback goes by
    // channel id, not by position in the list.
    void entryOfAnUnaskedChannelKeepsItsOwnId()
    {
        const auto entries = decodeJsonValue<std::vector<EpgDto>>(Json::array({programme(9, 99, 60, false)}),
                                                                 BaseApiClient::dateRule());
        const auto models = EpgService::toEpgModels(entries, {channelModel(1, true)});
        QCOMPARE(models.front().channelId, uuid(9));
        QCOMPARE(logoOf(models.front()), std::nullopt);
    }

    // Seconds are cut towards zero, not rounded down: 59 gives 0, and -90 gives -1 where rounding
    // down would give -2.
    void minutesRemainingCountsWholeMinutes_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("30:59") << qint64(30 * 60 + 59) << qint64(30);
        QTest::newRow("1:30") << qint64(90) << qint64(1);
        QTest::newRow("0:59") << qint64(59) << qint64(0);
        QTest::newRow("ended 1:30 ago") << qint64(-90) << qint64(-1);
    }

    void minutesRemainingCountsWholeMinutes()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(qint64, minutes);
        // With a fixed clock passed in, the limits can be checked to the second, which the tests
        // that go through the server cannot do.
        const QDateTime now(QDate(2024, 5, 1), QTime(20, 0), Qt::UTC);
        EpgDto entry;
        entry.startDate = now.addSecs(-3600);
        entry.endDate = now.addSecs(secondsLeft);
        QCOMPARE(EpgService::toEpgModel(entry, now).minutesRemaining, minutes);
    }
};

QTEST_GUILESS_MAIN(EpgServiceTest)
#include "tst_epgservice.moc"
