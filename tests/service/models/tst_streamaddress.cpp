/*
 * Checks how a stream address is built from a base address, a DVR flag and a time range, and which
 * texts are refused as addresses. Only strings and QUrl values are compared; nothing is requested
 * from the hosts named. For each row init() empties g_lines and installs a message handler that
 * fills it, so liveAddress() can check the log output beside the returned address.
 */
#include <QTest>

#include "helpers/PlayerItemHelper.h"

using namespace quenvia;

Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Global because a Qt message handler is a plain function pointer and has no object to write to.
QStringList g_lines;

// Collects messages of every type, so an unexpected Qt warning would also upset the line count in
// liveAddress().
void captureLines(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_lines << message;
}

// Takes milliseconds, while the addresses carry seconds: 600000 appears in a path as 600 and
// 600500 as 600.5.
QDateTime epochPlus(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

class TstStreamAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        g_lines.clear();
        qInstallMessageHandler(captureLines);
    }
    // A null handler puts Qt's default one back, so output between tests is not collected.
    void cleanup() { qInstallMessageHandler(nullptr); }

    // The rows fix the file name: playlist for plain live, playlist_dvr without a usable start,
    // playlist_dvr_range-START-DURATION with both, and now_offset-0 in place of a missing
    // duration.
    void liveAddress_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<bool>("isDVR");
        QTest::addColumn<std::optional<QDateTime>>("start");
        QTest::addColumn<std::optional<qint64>>("duration");
        // Empty: no address and no log line.
        QTest::addColumn<QString>("expected");

        // Typed empty values, because a streamed value must have exactly the type of its column; a
        // bare std::nullopt would not do.
        const std::optional<QDateTime> noStart;
        const std::optional<qint64> noDuration;
        const QString live = QStringLiteral("https://cdn.example/live/ch1");

        QTest::newRow("not DVR") << live << false << noStart << noDuration << live + "/playlist.m3u8";
        QTest::newRow("not DVR ignores start and duration")
            << live << false << std::optional<QDateTime>(epochPlus(600000)) << std::optional<qint64>(3600)
            << live + "/playlist.m3u8";
        QTest::newRow("trailing slash is not doubled") << live + "/" << false << noStart << noDuration
                                                       << live + "/playlist.m3u8";
        // The file name has to go into the path. Appended to the whole text, it would end up
        // inside the value of exp.
        QTest::newRow("query stays after the path")
            << live + "?token=secret&exp=1" << false << noStart << noDuration
            << live + "/playlist.m3u8?token=secret&exp=1";
        QTest::newRow("host only") << QStringLiteral("http://cdn.example") << false << noStart << noDuration
                                   << "http://cdn.example/playlist.m3u8";
        QTest::newRow("DVR without start") << live << true << noStart << noDuration << live + "/playlist_dvr.m3u8";
        QTest::newRow("DVR, whole start, no duration")
            << live << true << std::optional<QDateTime>(epochPlus(600000)) << noDuration
            << live + "/playlist_dvr_range-600-now_offset-0.m3u8";
        QTest::newRow("DVR, fractional start and duration")
            << live << true << std::optional<QDateTime>(epochPlus(600500)) << std::optional<qint64>(3600)
            << live + "/playlist_dvr_range-600.5-3600.m3u8";
        // A large start must be printed in full digits. Default floating-point formatting with six
        // significant digits would give 1.7e+09.
        QTest::newRow("DVR, present-day start")
            << live << true << std::optional<QDateTime>(epochPlus(1700000000000)) << std::optional<qint64>(60)
            << live + "/playlist_dvr_range-1700000000-60.m3u8";
        // The optional holds a value here, but the QDateTime in it is invalid, so testing
        // has_value() alone is not enough.
        QTest::newRow("DVR, invalid start counts as none")
            << live << true << std::optional<QDateTime>(QDateTime()) << std::optional<qint64>(60)
            << live + "/playlist_dvr.m3u8";

        QTest::newRow("empty address") << QString() << false << noStart << noDuration << QString();
        QTest::newRow("not an address") << QStringLiteral("live ch1") << false << noStart << noDuration << QString();
        // QUrl parses a relative path without complaint, so a validity check alone would let this
        // through.
        QTest::newRow("relative path") << QStringLiteral("live/ch1") << false << noStart << noDuration << QString();
        QTest::newRow("local file") << QStringLiteral("file:///var/media/ch1") << false << noStart << noDuration
                                    << QString();
        QTest::newRow("other scheme") << QStringLiteral("rtmp://cdn.example/ch1") << false << noStart << noDuration
                                      << QString();
    }
    void liveAddress()
    {
        QFETCH(QString, stream);
        QFETCH(bool, isDVR);
        QFETCH(std::optional<QDateTime>, start);
        QFETCH(std::optional<qint64>, duration);
        QFETCH(QString, expected);
        const auto url = PlayerItemHelper::streamURL(stream, isDVR, start, duration);
        // Refusal must also be silent. The return keeps the empty optional from being dereferenced
        // below.
        if (expected.isEmpty()) {
            QVERIFY(!url);
            QVERIFY(g_lines.isEmpty());
            return;
        }
        QVERIFY(url);
        QCOMPARE(url->toString(QUrl::FullyEncoded), expected);
        // One line, and never the query: it may carry a signature.
        QCOMPARE(g_lines.size(), 1);
        // For the row with a token, the logged address ends at /playlist.m3u8.
        QCOMPARE(g_lines.front(), "Stream URL: " + QUrl(expected).toString(QUrl::RemoveQuery | QUrl::FullyEncoded));
    }

    void endDateVariant_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("start");
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<QString>("component");
        // The duration is end minus start in whole seconds: 4200900 - 600000 is 3600900 ms, which
        // becomes 3600 with the 900 ms dropped.
        QTest::newRow("both dates") << std::optional<QDateTime>(epochPlus(600000))
                                    << std::optional<QDateTime>(epochPlus(4200900)) << "/playlist_dvr_range-600-3600.m3u8";
        QTest::newRow("only the start") << std::optional<QDateTime>(epochPlus(600000)) << std::optional<QDateTime>()
                                        << "/playlist_dvr_range-600-now_offset-0.m3u8";
        // Without a start the end has nothing to be measured from and is ignored.
        QTest::newRow("only the end") << std::optional<QDateTime>() << std::optional<QDateTime>(epochPlus(600000))
                                      << "/playlist_dvr.m3u8";
    }
    void endDateVariant()
    {
        QFETCH(std::optional<QDateTime>, start);
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(QString, component);
        const auto url = PlayerItemHelper::streamURLUntil(QStringLiteral("https://cdn.example/ch"), true, start, end);
        QVERIFY(url);
        QCOMPARE(url->toString(), "https://cdn.example/ch" + component);
    }

    void contentAddressIsUsedUnchanged()
    {
        const QString signedUrl = QStringLiteral("https://vod.example/films/1/master.m3u8?sig=abc%2Fdef");
        // Compared in encoded form, since %2F must not turn into a slash: that would alter the
        // signed text. No playlist name is appended either.
        QCOMPARE(PlayerItemHelper::contentURL(signedUrl)->toString(QUrl::FullyEncoded), signedUrl);
        QVERIFY(!PlayerItemHelper::contentURL(QString()));
        QVERIFY(!PlayerItemHelper::contentURL(QStringLiteral("file:///etc/passwd")));
        // A scheme without a host is refused too.
        QVERIFY(!PlayerItemHelper::contentURL(QStringLiteral("https://")));
    }
};

QTEST_GUILESS_MAIN(TstStreamAddress)
#include "tst_streamaddress.moc"
