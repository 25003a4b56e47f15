/*
 * Drives MasterPlaylistReader against a scripted server and checks what it parses, how it fails
 * and how soon it gives up. A test row carries a ScriptedAnswer, either a fixed body or a
 * StreamedBody sent in chunks; the test installs it under a path, and read() runs one reader to
 * its end and packs what happened into an Outcome. The server and the network access manager are
 * shared by all functions, and init() clears the scripts before each row.
 */
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "platform/media/MasterPlaylistReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTest>

#include <memory>

using quenvia::HlsVariant;
using quenvia::MasterPlaylistReader;
using quenvia::test::ScriptedAnswer;
using quenvia::test::ScriptedServer;
using quenvia::test::StreamedBody;

// Lets a ScriptedAnswer be a column of a test table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)

namespace {

QByteArray generatedMasterPlaylist()
{
    QFile file(quenvia::test::mediaDir() + QStringLiteral("/film/master.m3u8"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Only the header is set for `encoding`; nothing here compresses, so `body` must already be in
// that coding.
ScriptedAnswer streamed(StreamedBody body, const std::string &encoding = {})
{
    ScriptedAnswer answer{200, "", "application/vnd.apple.mpegurl"};
    if (!encoding.empty())
        answer.headers.emplace_back("Content-Encoding", encoding);
    answer.stream = std::move(body);
    return answer;
}

} // namespace

class TestMasterPlaylistReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedServer> m_server;
    QNetworkAccessManager m_network;

    struct Outcome
    {
        // Stays false when the reader ran past the time the test gave it; `variants` is then left
        // empty.
        bool finished = false;
        // How often finished() was emitted: exactly one is right for a read that was not
        // cancelled.
        int announcements = 0;
        QList<HlsVariant> variants;
        QString failure;
        qint64 elapsedMs = 0;
    };

    QNetworkRequest request(const QString &path) const
    {
        QNetworkRequest request(QUrl(m_server->baseUrl() + path));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Replaces the list of authorities instead of adding to it, so a certificate signed by the
        // test CA is what this request accepts.
        tls.setCaCertificates(QSslCertificate::fromPath(quenvia::test::caCertificatePath()));
        request.setSslConfiguration(tls);
        return request;
    }

    // Reads the playlist at `path`; a reader that has not ended after `giveUpMs` counts as not finished.
    Outcome read(const QString &path, MasterPlaylistReader::Limits limits, int giveUpMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        MasterPlaylistReader reader(m_network, request(path), limits);
        QSignalSpy finished(&reader, &MasterPlaylistReader::finished);
        Outcome outcome;
        // wait() reports only a signal that arrives while it waits; the size check covers one
        // emitted before that.
        outcome.finished = finished.wait(giveUpMs) || finished.size() > 0;
        // Taken before the extra wait below, which would otherwise add 50 ms to the measured time.
        outcome.elapsedMs = clock.elapsed();
        QTest::qWait(50); // a second announcement would come now
        outcome.announcements = int(finished.size());
        if (outcome.finished)
            outcome.variants = finished.first().first().value<QList<HlsVariant>>();
        outcome.failure = reader.failure();
        return outcome;
    }

private Q_SLOTS:
    void initTestCase() { m_server = std::make_unique<ScriptedServer>(); }
    void cleanupTestCase() { m_server.reset(); }
    void init() { m_server->clearScripts(); }

    void playlistIsRead_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        const QByteArray playlist = generatedMasterPlaylist();
        QTest::newRow("plain") << ScriptedAnswer{200, playlist.toStdString(), "application/vnd.apple.mpegurl"};
        // qCompress writes a zlib stream after a length of four bytes: the body of a deflate answer.
        ScriptedAnswer deflated{200, qCompress(playlist).mid(4).toStdString(), "application/vnd.apple.mpegurl"};
        deflated.headers.emplace_back("Content-Encoding", "deflate");
        QTest::newRow("deflate") << deflated;
        StreamedBody slowly;
        slowly.repeat = playlist.toStdString();
        // As many bytes as the playlist has, so it is sent exactly once; chunks of 16 bytes cut
        // through its lines.
        slowly.bytes = playlist.size();
        slowly.chunkBytes = 16;
        QTest::newRow("in small chunks") << streamed(slowly);
        std::string padded = playlist.toStdString();
        // Blank lines mean nothing in a playlist, so padding changes only the size: exactly 524288
        // bytes must still be accepted, one more is refused in the other table.
        padded.resize(size_t(MasterPlaylistReader::Limits{}.maxBytes), '\n');
        QTest::newRow("at the bound") << ScriptedAnswer{200, padded, "application/vnd.apple.mpegurl"};
    }

    // The generated master playlist gives its two variants, however it is sent.
    void playlistIsRead()
    {
        QFETCH(ScriptedAnswer, answer);
        m_server->on("GET", "/films/master.m3u8", answer);
        const Outcome outcome = read(QStringLiteral("films/master.m3u8"), {});
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.announcements, 1);
        QCOMPARE(outcome.failure, QString());
        QCOMPARE(outcome.variants.size(), 2);
        QCOMPARE(outcome.variants.at(0).bandwidth, 985600.0);
        QCOMPARE(outcome.variants.at(1).height, 180);
    }

    void hostileAnswersAreCut_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("withinMs");
        // The default maxBytes, 512 * 1024; hostileAnswersAreCut() leaves that limit alone, so the
        // number in the text holds.
        const QString tooLarge = QStringLiteral("playlist larger than 524288 bytes");
        StreamedBody declared;
        // By the deadline of 1.5 s only about eight chunks, 128 KiB, can have come. The "larger
        // than" reason can therefore only follow from the declared length, not from counting
        // bytes.
        declared.bytes = qint64(1) << 30;
        declared.declareLength = true;
        declared.chunkBytes = 16 * 1024;
        declared.chunkIntervalMs = 200; // the bound's worth would take 6.4 s
        QTest::newRow("1 GiB declared") << streamed(declared) << tooLarge << 2000;
        StreamedBody endless;
        // No length is declared, so the reader has to count: two chunks make exactly 524288 bytes,
        // and the third goes over.
        endless.chunkBytes = 256 * 1024;
        QTest::newRow("endless chunked") << streamed(endless) << tooLarge << 5000;
        StreamedBody oneTooMany = endless;
        oneTooMany.bytes = MasterPlaylistReader::Limits{}.maxBytes + 1;
        QTest::newRow("one byte too many") << streamed(oneTooMany) << tooLarge << 5000;
        QTest::newRow("endless gzip") << streamed(StreamedBody::endlessGzip(), "gzip") << tooLarge << 5000;
        StreamedBody drip;
        drip.head = "#EXTM3U\n";
        drip.chunkBytes = 1;
        // One byte every 100 ms keeps resetting the 1 s silence limit, and some 15 bytes are far
        // from the size bound: the deadline alone can end this read.
        drip.chunkIntervalMs = 100;
        drip.fill = '#';
        // Silence is allowed for 1 s, the whole read for 1.5 s.
        QTest::newRow("dripping") << streamed(drip) << QStringLiteral("no playlist within 1.5 s") << 4000;
        QTest::newRow("not found") << ScriptedAnswer{404, "{}"} << QStringLiteral("ContentNotFoundError") << 5000;
    }

    // A peer that sends too much, or too slowly, loses the read soon: no variants, the reason kept.
    void hostileAnswersAreCut()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, failure);
        QFETCH(int, withinMs);
        m_server->on("GET", "/films/hostile.m3u8", answer);
        // Shorter times than the defaults keep the rows quick; the silence limit stays below the
        // deadline so that the two can be told apart.
        MasterPlaylistReader::Limits limits;
        limits.transferTimeoutMs = 1000;
        limits.deadlineMs = 1500;
        const Outcome outcome = read(QStringLiteral("films/hostile.m3u8"), limits);
        QVERIFY2(outcome.finished, "still reading when the test gave up");
        QCOMPARE(outcome.announcements, 1);
        QCOMPARE(outcome.failure, failure);
        QVERIFY(outcome.variants.isEmpty());
        // For the size rows the time matters as much as the reason: the reader must stop at the
        // bound, not read on and complain afterwards.
        QVERIFY2(outcome.elapsedMs < withinMs, qPrintable(QString::number(outcome.elapsedMs)));
    }

    // A cancelled read stops its transfer and announces nothing.
    void cancelledReadIsSilent()
    {
        StreamedBody slow;
        slow.chunkBytes = 1;
        slow.chunkIntervalMs = 100;
        m_server->on("GET", "/films/slow.m3u8", streamed(slow));
        MasterPlaylistReader reader(m_network, request(QStringLiteral("films/slow.m3u8")), {});
        QSignalSpy finished(&reader, &MasterPlaylistReader::finished);
        // Long enough for the transfer to be under way, with a few bytes received and no end in
        // sight.
        QTest::qWait(300);
        reader.cancel();
        // The state changes at once although no signal follows, so an owner that cancels must not
        // wait for finished().
        QVERIFY(reader.isFinished());
        // Runs the event loop, so that a signal queued by the aborted transfer would still be
        // caught.
        QTest::qWait(300);
        QCOMPARE(finished.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMasterPlaylistReader)
#include "tst_masterplaylistreader.moc"
