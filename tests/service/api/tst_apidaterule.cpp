/*
 * Pins down how BaseApiClient::decodeDate turns one JSON value into a date. A number counts as
 * seconds since 1970, text in an accepted ISO form gives its instant, other text gives the
 * injected clock's time, and a value that is neither number nor text gives no date. The first
 * tests call the decoder directly with a fixed clock; the last two wrap it in a DateRule and
 * decode whole records, where a refused value becomes a DecodingError.
 */
#include <QTest>

#include "api/BaseApiClient.h"


using namespace quenvia;

namespace {

// Lies apart from the dates written in the rows, so a result equal to it can come from the clock
// alone.
const QDateTime fixedNow(QDate(2030, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);

QDateTime fixedClock()
{
    return fixedNow;
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// A record with one required and one optional date, read as an answer would be.
struct Dated
{
    QDateTime at;
    std::optional<QDateTime> maybe;
    bool operator==(const Dated &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("at", &Dated::at), wire::field("maybe", &Dated::maybe)};
    }
};

} // namespace

class TstApiDateRule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDateTime>("expected");

        QTest::newRow("seconds") << QByteArray("60") << utc(1970, 1, 1, 0, 1, 0);
        QTest::newRow("fraction of a second kept") << QByteArray("60.5") << utc(1970, 1, 1, 0, 1, 0, 500);
        QTest::newRow("before 1970") << QByteArray("-60") << utc(1969, 12, 31, 23, 59, 0);
        // No guess is made from the size of the number: 1700000000000 is multiplied by 1000 to get
        // milliseconds, which lands tens of thousands of years ahead.
        QTest::newRow("milliseconds are read as seconds")
            << QByteArray("1700000000000") << QDateTime::fromMSecsSinceEpoch(1700000000000000LL, Qt::UTC);
        QTest::newRow("fraction and Z") << QByteArray(R"("2024-03-01T12:30:45.123Z")")
                                        << utc(2024, 3, 1, 12, 30, 45, 123);
        // The single digit is a fraction, so .5 means 500 ms, not 5. A negative offset is added to
        // reach UTC: 12:30:45 plus 1:30 is 14:00:45.
        QTest::newRow("one fraction digit and an offset") << QByteArray(R"("2024-03-01T12:30:45.5-01:30")")
                                                          << utc(2024, 3, 1, 14, 0, 45, 500);
        QTest::newRow("more fraction digits than milliseconds")
            << QByteArray(R"("2024-03-01T12:30:45.123456Z")") << utc(2024, 3, 1, 12, 30, 45, 123);
        QTest::newRow("no fraction, plus three hours") << QByteArray(R"("2024-03-01T12:30:45+03:00")")
                                                       << utc(2024, 3, 1, 9, 30, 45);
        QTest::newRow("no fraction, Z") << QByteArray(R"("2024-12-31T23:59:59Z")") << utc(2024, 12, 31, 23, 59, 59);
        QTest::newRow("offset crosses the day") << QByteArray(R"("2024-03-01T01:00:00+03:00")")
                                                << utc(2024, 2, 29, 22, 0, 0);
        // From here down the text is not accepted, and the answer is the clock's time instead of a
        // failure.
        QTest::newRow("empty text is now") << QByteArray(R"("")") << fixedNow;
        QTest::newRow("unknown text is now") << QByteArray(R"("unknown")") << fixedNow;
        // The JSON type decides before the content does: without the quotes the same digits would
        // be seconds.
        QTest::newRow("digits in quotes are text") << QByteArray(R"("1700000000")") << fixedNow;
        QTest::newRow("date-time without a zone") << QByteArray(R"("2024-03-01T12:30:45")") << fixedNow;
        QTest::newRow("space instead of T") << QByteArray(R"("2024-03-01 12:30:45Z")") << fixedNow;
        QTest::newRow("lower-case t") << QByteArray(R"("2024-03-01t12:30:45Z")") << fixedNow;
        QTest::newRow("dot without digits") << QByteArray(R"("2024-03-01T12:30:45.Z")") << fixedNow;
        QTest::newRow("offset without colon") << QByteArray(R"("2024-03-01T12:30:45+0300")") << fixedNow;
        QTest::newRow("hour out of range") << QByteArray(R"("2024-03-01T24:00:00Z")") << fixedNow;
        QTest::newRow("no such day") << QByteArray(R"("2023-02-29")") << fixedNow;
        QTest::newRow("one-digit month") << QByteArray(R"("2024-3-01")") << fixedNow;
        QTest::newRow("trailing text after a date") << QByteArray(R"("2024-03-01x")") << fixedNow;
        QTest::newRow("week date form of ISO 8601") << QByteArray(R"("2024-W09-5")") << fixedNow;
    }
    void forms()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDateTime, expected);
        const auto date = BaseApiClient::decodeDate(Json::parse(json.toStdString()), fixedClock);
        QVERIFY(date);
        QCOMPARE(date->toUTC(), expected);
    }

    // The test runs with TZ=Europe/Moscow (set in CMakeLists.txt): a calendar
    // date alone is midnight on the device's clock, not in UTC.
    void calendarDateIsLocalMidnight()
    {
        const auto date = BaseApiClient::decodeDate(Json("2024-03-01"), fixedClock);
        QVERIFY(date);
        // Moscow is three hours ahead of UTC, so midnight on 1 March is 21:00 on 29 February in
        // UTC.
        QCOMPARE(date->toUTC(), utc(2024, 2, 29, 21, 0, 0));
        QCOMPARE(*date, QDate(2024, 3, 1).startOfDay());
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("object") << QByteArray("{}");
        QTest::newRow("array") << QByteArray("[]");
        // A valid JSON number, but too large for a millisecond count; it is refused, not replaced
        // by the clock's time.
        QTest::newRow("beyond any date") << QByteArray("1e300");
    }
    void rejected()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!BaseApiClient::decodeDate(Json::parse(json.toStdString()), fixedClock));
    }

    void inAnAnswer()
    {
        const DateRule rule = BaseApiClient::dateRule(fixedClock);
        const auto both = decodeJson<Dated>(R"({"at":60,"maybe":"2024-03-01T12:30:45.123Z"})", rule);
        QCOMPARE(both.at, utc(1970, 1, 1, 0, 1, 0));
        QCOMPARE(*both.maybe, utc(2024, 3, 1, 12, 30, 45, 123));
        QVERIFY(!decodeJson<Dated>(R"({"at":1,"maybe":null})", rule).maybe);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<Dated>(R"({"at":null})", rule));
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<Dated>(R"({"at":true})", rule));
        // Being optional excuses null, as above, but not a wrong type. The valid "at" leaves
        // "maybe" as the sole cause of the exception.
        QVERIFY_THROWS_EXCEPTION(DecodingError,
                                 decodeJson<Dated>(R"({"at":1,"maybe":false})", rule));
    }

    void unreadableTextTakesTheDecodingMoment()
    {
        QDateTime clock = fixedNow;
        // The lambda reads clock by reference, so moving it forward between the calls shows
        // whether the rule asks anew per decode. A time taken once, when the rule was made, would
        // give a difference of 0 instead of 1 second.
        const DateRule rule = BaseApiClient::dateRule([&clock] { return clock; });
        const auto first = decodeJson<Dated>(R"({"at":"soon"})", rule);
        clock = clock.addSecs(1);
        const auto second = decodeJson<Dated>(R"({"at":"soon"})", rule);
        QCOMPARE(first.at.secsTo(second.at), 1);
    }
};

QTEST_GUILESS_MAIN(TstApiDateRule)
#include "tst_apidaterule.moc"
