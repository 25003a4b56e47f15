/*
 * Feeds rows of values to the VOD player model and the channel model and checks what they derive
 * from them. Each slot ending in _data fills a table, and Qt Test then runs the slot of the same
 * name once per row, fetching the columns by name. The channel rows start as JSON text, so
 * decoding into the DTO is exercised together with the model built from it. Every row gets a model
 * of its own, so nothing carries over.
 */
#include <QTest>

#include "dto/channel/ChannelDto.h"
#include "models/ChannelModel.h"
#include "models/VODPlayerModel.h"

#include <cmath>
#include <limits>

using namespace quenvia;

// Table columns need a registered metatype, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// NaN fails every ordered comparison while infinity passes a check such as duration > 0, so the
// two need rows of their own.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// The fragment begins with a comma because channel() pastes it after the last member. The large
// picture comes first, so a model that simply took the first entry would fail.
const char *const kChannelIcons =
    R"(,"images16x9":[{"width":1920,"height":1080,"url":"https://img/big.jpg","format":"jpg"},)"
    R"({"width":40,"height":24,"url":"https://img/small.jpg","format":"jpg"}])";
// Raw strings with "//" stay out of the class: moc would read them as comments.
const char *const kChannelStream = R"(,"streamUrl":"https://tv/ch1")";

ChannelDto channel(qint64 timeshift, const QByteArray &extra)
{
    return decodeJson<ChannelDto>(R"({"id":"eeeeeeee-0000-0000-0000-000000000001",)"
                                  R"("genreId":"eeeeeeee-0000-0000-0000-0000000000ff","title":"Первый",)"
                                  R"("tunerPosition":1,"timeshiftDuration":)"
                                  + QByteArray::number(timeshift) + extra + "}");
}

} // namespace

class TstPlayerModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Even a default-built model gets an id of its own, so an id does not show that a model was
    // filled.
    void emptyModelsAreDistinct()
    {
        const VODPlayerModel a;
        const VODPlayerModel b;
        QVERIFY(a.id != b.id);
        QCOMPARE(a.playerState, PlayerState::play);
        QVERIFY(!a.nextAssetId && !a.nextProgressPosition && !a.subTitle);
        QCOMPARE(a.duration, 0.0);
    }

    // The text is a fraction of the duration: the pending target if there is one, else the current
    // progress. 0.5 of 7200 seconds is 3600, hence 01:00:00, and 0.25 is 1800, hence 00:30:00.
    void positionText_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<std::optional<double>>("pending");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("text");
        QTest::newRow("pending seek target wins") << 0.1 << std::optional<double>(0.5) << 7200.0 << "01:00:00";
        QTest::newRow("current progress without one") << 0.25 << std::optional<double>() << 7200.0 << "00:30:00";
        // A pending target does not help when there is no duration to multiply it by.
        QTest::newRow("no duration") << 0.5 << std::optional<double>(0.5) << 0.0 << "unknown";
        QTest::newRow("duration still NaN") << 0.5 << std::optional<double>() << kNaN << "unknown";
        QTest::newRow("live, infinite") << 0.5 << std::optional<double>() << kInf << "unknown";
        // Position zero reads as not known, not as 00:00:00.
        QTest::newRow("at the start") << 0.0 << std::optional<double>() << 7200.0 << "unknown";
        // 13 / 180 * 180 is 12.999999999999998 in doubles.
        QTest::newRow("a whole second through the fraction") << 13 / 180.0 << std::optional<double>() << 180.0 << "00:00:13";
    }
    void positionText()
    {
        QFETCH(double, current);
        QFETCH(std::optional<double>, pending);
        QFETCH(double, duration);
        QFETCH(QString, text);
        VODPlayerModel model;
        model.currentProgress = current;
        model.nextProgressPosition = pending;
        model.duration = duration;
        QCOMPARE(model.positionText(), text);
    }

    void applyPosition_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("left");
        // A model that is not applied keeps its earlier 0.3 / 42.
        QTest::newRow("valid tick") << 200.0 << 50.0 << true << 0.25 << 150.0;
        // Unclamped, this tick would give a progress of 1.005 and -1 seconds left.
        QTest::newRow("past the end is held at the end") << 200.0 << 201.0 << true << 1.0 << 0.0;
        QTest::newRow("no duration yet") << 0.0 << 50.0 << false << 0.3 << 42.0;
        QTest::newRow("NaN duration") << kNaN << 50.0 << false << 0.3 << 42.0;
        QTest::newRow("infinite duration") << kInf << 50.0 << false << 0.3 << 42.0;
        QTest::newRow("NaN time") << 200.0 << kNaN << false << 0.3 << 42.0;
        QTest::newRow("infinite time") << 200.0 << kInf << false << 0.3 << 42.0;
        // A tick at zero is refused even though the duration is good, so it cannot wipe progress
        // already set.
        QTest::newRow("at zero") << 200.0 << 0.0 << false << 0.3 << 42.0;
    }
    void applyPosition()
    {
        QFETCH(double, duration);
        QFETCH(double, time);
        QFETCH(bool, applied);
        QFETCH(double, progress);
        QFETCH(double, left);
        VODPlayerModel model;
        model.duration = duration;
        // No accepted row expects 0.3 or 42, so a refused tick can be told from an applied one.
        model.currentProgress = 0.3;
        model.timeLeft = 42;
        QCOMPARE(model.applyPosition(time), applied);
        QCOMPARE(model.currentProgress, progress);
        QCOMPARE(model.timeLeft, left);
    }

    void channelFromRecord_data()
    {
        QTest::addColumn<qint64>("timeshift");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("isDVR");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("icon");
        QTest::newRow("no time shift, no address, no pictures") << qint64(0) << QByteArray() << false << QString()
                                                                 << QString();
        // One second is enough to make the channel DVR, and zero is not.
        QTest::newRow("one second of time shift") << qint64(1) << QByteArray(kChannelStream)
                                                  << true << "https://tv/ch1" << QString();
        QTest::newRow("empty picture list") << qint64(3600) << QByteArray(R"(,"images16x9":[])") << true << QString()
                                            << QString();
        QTest::newRow("icon nearest 40 x 24") << qint64(0) << QByteArray(kChannelIcons) << false << QString()
                                              << "https://img/small.jpg";
    }
    void channelFromRecord()
    {
        QFETCH(qint64, timeshift);
        QFETCH(QByteArray, extra);
        QFETCH(bool, isDVR);
        QFETCH(QString, stream);
        QFETCH(QString, icon);
        const ChannelDto dto = channel(timeshift, extra);
        const auto model = std::make_shared<ChannelModel>(dto);
        QCOMPARE(model->id, dto.id);
        QCOMPARE(model->title, QStringLiteral("Первый"));
        QCOMPARE(model->isDVR, isDVR);
        // A null QString equals an empty one here, so this does not tell a missing address from an
        // empty one.
        QCOMPARE(model->streamURL, stream);
        // A missing icon is mapped to an empty string, so one text column serves rows with and
        // without a picture.
        QCOMPARE(model->icon ? model->icon->url.toString() : QString(), icon);
        QCOMPARE(model->images16x9, dto.images16x9);
        QCOMPARE(model->images3x1, dto.images3x1);
        QVERIFY(!model->currentProgram);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include has to follow the class
// because the class is declared in a source file.
QTEST_GUILESS_MAIN(TstPlayerModels)
#include "tst_playermodels.moc"
