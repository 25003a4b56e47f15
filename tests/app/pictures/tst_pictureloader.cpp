/*
 * Drives PictureLoader against an in-process ScriptedServer and checks what it shows, fetches,
 * caches and prints. Tests build a loader from options(), start a load, let settle() run the event
 * loop until the request finishes, then compare the picture, the error text, the server's request
 * count and the captured standard error. The server lives for the whole run, while init() clears
 * its scripts, its recorded requests and the cache folder before each test, so counts start at
 * zero. Loaders made within one test share that folder, which is how a later start of the app is
 * imitated.
 */
#include "pictures/PictureLoader.h"

#include "ResidentMemory.h"
#include "ScriptedServer.h"
#include "TestPaths.h"

#include <QBuffer>
#include <QDirIterator>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using quenvia::PictureLoader;
using quenvia::PictureRequest;
using quenvia::test::ScriptedAnswer;
using quenvia::test::ScriptedServer;
using quenvia::test::StreamedBody;

// Lets the scripted answers and streams travel through the QVariant-based columns of the
// data-driven tests.
Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)
Q_DECLARE_METATYPE(quenvia::test::StreamedBody)

namespace {

// Everything the process writes to standard error while it lives.
class StderrCapture
{
public:
    // Points descriptor 2 at a temporary file, so output is caught whether it comes through stdio
    // or straight from a write to the descriptor. Create it before the loader whose lines are to
    // be counted.
    StderrCapture()
    {
        // The file has no valid handle until it is open, so this must come before dup2. The flush
        // after it sends text already buffered to the real standard error and keeps it out of the
        // capture.
        m_file.open();
        std::fflush(stderr);
        // A second descriptor to the real standard error; without it dup2 would drop the only one
        // held here and restore() could not go back.
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    // Ends the capture and returns what it holds. Anything printed later goes to the real standard
    // error, and a second call returns the same text again.
    QString text()
    {
        restore();
        // The redirected descriptor shares its file offset with m_file, so after the writes it
        // stands at the end; reading has to start from the beginning.
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    // Runs from both text() and the destructor. The first call sets m_saved to -1, so the second
    // returns at once instead of closing a descriptor number that may by then belong to something
    // else.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Text still in the stdio buffer must reach the file before descriptor 2 is switched back,
        // or it would be missing from the capture.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    // The duplicate of the real standard error while the capture runs, -1 when nothing is
    // redirected.
    int m_saved = -1;
};

// Takes the default TLS settings but replaces the whole CA list with the certificates from the
// given path, so system authorities play no part in the result.
QSslConfiguration trusting(const QString &caPath)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslCertificate::fromPath(caPath));
    return configuration;
}

// Adds up the file sizes below the folder, subfolders included. A folder that does not exist gives
// 0.
qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Waits for the request's end; true when it finished.
bool settle(const std::shared_ptr<PictureRequest> &request)
{
    // qWaitFor processes events while it waits, which the transfer needs to move on. After 10
    // seconds it gives up and returns false, so callers wrap it in QVERIFY.
    return QTest::qWaitFor([&] { return request->isFinished(); }, 10000);
}

// Counts lines, not occurrences: a line holding the part twice still counts once.
int linesWith(const QString &text, const QString &part)
{
    int count = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        count += line.contains(part) ? 1 : 0;
    return count;
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT

private:
    // 1048576 bytes, the limit for the oversized-picture test; its memory allowance is a multiple
    // of this value.
    static constexpr qint64 pictureBound = 1024 * 1024;
    std::unique_ptr<ScriptedServer> m_server;
    QTemporaryDir m_cache;

    // Every call names the same cache folder, so two loaders built from it in one test see each
    // other's files. Tests change single limits on the returned copy.
    PictureLoader::Options options(const QString &ca = quenvia::test::caCertificatePath())
    {
        PictureLoader::Options options;
        options.cacheDirectory = m_cache.path() + QStringLiteral("/pictures");
        options.ssl = trusting(ca);
        return options;
    }
    // The base address already ends in a slash, so the path is joined without one; fetchesOf()
    // counts the same path with its leading slash.
    QString media(const QString &path) const { return m_server->baseUrl() + QStringLiteral("media/images/") + path; }
    // GET requests for the picture that reached the server since the requests were last cleared. A
    // picture served from a cache does not raise it.
    int fetchesOf(const QString &path) const
    {
        return m_server->count("GET", "/media/images/" + path.toStdString());
    }

private Q_SLOTS:
    void initTestCase() { m_server = std::make_unique<ScriptedServer>(); }
    void cleanupTestCase() { m_server.reset(); }

    void init()
    {
        m_server->clearScripts();
        m_server->clearRequests();
        QVERIFY(m_cache.isValid());
        // This removes the folder itself along with its contents, so it is made again right after.
        // The loader's own "pictures" subfolder does not exist when a test begins.
        QDir(m_cache.path()).removeRecursively();
        QDir().mkpath(m_cache.path());
    }

    void trust_data()
    {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("loads");
        QTest::newRow("test CA") << quenvia::test::caCertificatePath() << true;
        QTest::newRow("unrelated CA") << quenvia::test::otherCaCertificatePath() << false;
    }

    // Pictures from the demo media load under the CA that signed the server, and fail under another.
    void trust()
    {
        QFETCH(QString, ca);
        QFETCH(bool, loads);
        StderrCapture log;
        PictureLoader loader(options(ca));
        const QString address = media(QStringLiteral("assets/f01/poster_215x325.jpg"));
        auto request = loader.load(address, QSize(215, 325));
        QVERIFY(settle(request));
        const QString printed = log.text();
        // Checks both directions: a picture that arrives under the unrelated CA fails the test
        // just as a missing one does under the right CA.
        QCOMPARE(!request->image().isNull(), loads);
        if (loads) {
            QCOMPARE(request->image().size(), QSize(215, 325));
            QCOMPARE(request->error(), QString());
            QCOMPARE(linesWith(printed, QStringLiteral("Failed to image url")), 0);
        } else {
            QCOMPARE(request->error(), QStringLiteral("SslHandshakeFailedError"));
            QCOMPARE(linesWith(printed, QStringLiteral("Failed to image url: ") + address + QStringLiteral(" error: ")), 1);
        }
    }

    // A 404 prints exactly one line, without the address's query.
    void notFound()
    {
        StderrCapture log;
        PictureLoader loader(options());
        const QString address = media(QStringLiteral("assets/none/poster.jpg"));
        // The query and fragment are added only to the requested address; the expected log line is
        // built from the bare one.
        auto request = loader.load(address + QStringLiteral("?signature=s3cr3t#part"), QSize(100, 100));
        QVERIFY(settle(request));
        const QString printed = log.text();
        QVERIFY(request->image().isNull());
        QCOMPARE(linesWith(printed, QStringLiteral("Failed to image url")), 1);
        // The address must be followed directly by " error: ", so a query or fragment left in the
        // line breaks the match, and the newline pins the end of the message.
        QVERIFY2(printed.contains(QStringLiteral("Failed to image url: ") + address + QStringLiteral(" error: HTTP status 404\n")),
                 qPrintable(printed));
        QVERIFY(!printed.contains(QStringLiteral("s3cr3t")));
    }

    void failures_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("not a picture") << ScriptedAnswer{200, "<html>no</html>", "image/jpeg"}
                                       << QStringLiteral("Unsupported image format");
        QTest::newRow("empty body") << ScriptedAnswer{200, "", "image/jpeg"} << QStringLiteral("empty answer");
        QTest::newRow("server error") << ScriptedAnswer{503, "{}"} << QStringLiteral("HTTP status 503");
        // An empty expected text means the wording is left open: failures() then only asks that
        // some error is set.
        QTest::newRow("dropped") << ScriptedAnswer{200, "", "", {}, 0, true} << QString();
        // 40000 bytes against the 30000-byte limit that failures() sets; the bodies of the other
        // rows are far below it.
        QTest::newRow("too large") << ScriptedAnswer{200, std::string(40000, 'x'), "image/jpeg"}
                                   << QStringLiteral("picture larger than 30000 bytes");
    }

    // Every failure shows no picture and prints one line with its description.
    void failures()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, error);
        m_server->on("GET", "/pictures/broken.jpg", answer);
        StderrCapture log;
        PictureLoader::Options withBound = options();
        withBound.maxPictureBytes = 30000;
        PictureLoader loader(withBound);
        auto request = loader.load(m_server->baseUrl() + QStringLiteral("pictures/broken.jpg"), QSize(100, 100));
        QVERIFY(settle(request));
        const QString printed = log.text();
        QVERIFY(request->image().isNull());
        QVERIFY(!request->error().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(request->error(), error);
        // The line is built from the request's own error, so the log and error() must agree even
        // in the row whose wording is left open.
        QCOMPARE(linesWith(printed, QStringLiteral("Failed to image url: ") + m_server->baseUrl()
                                        + QStringLiteral("pictures/broken.jpg error: ") + request->error()),
                 1);
    }

    // Whatever the peer declares, streams or encodes, the transfer ends as soon as the body passes the
    // picture bound.
    void oversizedPictureIsCut_data()
    {
        QTest::addColumn<StreamedBody>("stream");
        QTest::addColumn<QByteArray>("encoding");
        StreamedBody declared;
        declared.bytes = qint64(1) << 30;
        declared.declareLength = true;
        declared.chunkIntervalMs = 20; // reading it all would take minutes
        QTest::newRow("1 GiB declared") << declared << QByteArray();
        StreamedBody endless;
        endless.chunkBytes = 256 * 1024;
        QTest::newRow("endless chunked") << endless << QByteArray();
        StreamedBody undeclared = endless;
        // The smallest body over the limit, 1048577 bytes. Four chunks of 256 KiB make exactly
        // 1048576, so the last single byte decides.
        undeclared.bytes = pictureBound + 1;
        QTest::newRow("one byte too many, chunked") << undeclared << QByteArray();
        QTest::newRow("endless gzip") << StreamedBody::endlessGzip() << QByteArray("gzip");
    }
    // Serves the row's stream, expects the size error, then checks that resident memory did not
    // grow with what the peer was ready to send.
    void oversizedPictureIsCut()
    {
        QFETCH(StreamedBody, stream);
        QFETCH(QByteArray, encoding);
        ScriptedAnswer answer{200, "", "image/jpeg"};
        if (!encoding.isEmpty())
            answer.headers.emplace_back("Content-Encoding", encoding.toStdString());
        answer.stream = stream;
        m_server->on("GET", "/pictures/huge.jpg", answer);
        PictureLoader::Options bounded = options();
        bounded.maxPictureBytes = pictureBound;
        // The peak is a high-water mark, so it is reset first; otherwise an earlier test's peak
        // would be counted here.
        QVERIFY(quenvia::test::resetResidentPeak());
        const qint64 residentBefore = quenvia::test::residentBytes();
        {
            // The inner block ends the capture and destroys the loader before measuring. The peak
            // survives that, and the figure printed below reaches the real standard error.
            StderrCapture log;
            PictureLoader loader(bounded);
            auto request = loader.load(m_server->baseUrl() + QStringLiteral("pictures/huge.jpg"), QSize(100, 100));
            // Waits longer than settle() does, yet far less than the declared 1 GiB would take at
            // its pace, so reading it to the end fails here.
            QVERIFY2(QTest::qWaitFor([&] { return request->isFinished(); }, 30000), "still loading after 30 s");
            QCOMPARE(request->error(), QStringLiteral("picture larger than %1 bytes").arg(pictureBound));
        }
        const qint64 peakGrowth = quenvia::test::residentPeakBytes() - residentBefore;
        qInfo("resident peak grew by %.1f MiB", peakGrowth / 1048576.0);
#if !defined(__SANITIZE_ADDRESS__)
        // Room for Qt's own read buffer, TLS, the in-process server and the inflater's window (up to ~7 MiB
        // seen under load); a peer read on unchecked for a moment at loopback speed costs 18 MiB and more.
        // (ASan keeps freed blocks resident.)
        QVERIFY2(peakGrowth < 12 * pictureBound, qPrintable(QString::number(peakGrowth)));
#endif
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("qrc") << QStringLiteral("qrc:/Quenvia/assets/signInIcon.svg");
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
        // Host and path could name a real picture on the loopback address; the scheme alone is
        // what rules it out.
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/media/images/assets/f01/poster_215x325.jpg");
        QTest::newRow("no host") << QStringLiteral("https:///media/images/assets/f01/poster_215x325.jpg");
        QTest::newRow("relative") << QStringLiteral("media/images/assets/f01/poster_215x325.jpg");
    }

    // Only http(s) addresses with a host are fetched; the others fail at once with the log line.
    void refusedAddresses()
    {
        QFETCH(QString, address);
        StderrCapture log;
        PictureLoader loader(options());
        auto request = loader.load(address, QSize(100, 100));
        QVERIFY(settle(request));
        QVERIFY(request->image().isNull());
        QCOMPARE(request->error(), QStringLiteral("not an http or https address"));
        QCOMPARE(linesWith(log.text(), QStringLiteral("Failed to image url: ")), 1);
        // Both counts matter: a file or qrc address would never show up at the server, so only the
        // loader's own counter proves that no fetch was begun.
        QCOMPARE(loader.fetchesStarted(), 0);
        QCOMPARE(int(m_server->requests().size()), 0);
    }

    // A second start over the same cache folder shows the pictures without asking the server.
    void diskCacheServesSecondStart()
    {
        const QStringList paths{QStringLiteral("assets/f01/poster_215x325.jpg"),
                                QStringLiteral("assets/f02/poster_215x325.jpg"),
                                QStringLiteral("persons/p01/vertical_215x325.jpg")};
        {
            // The block destroys the first loader and with it whatever it held in memory, so only
            // the files in the folder carry over to the second.
            PictureLoader first(options());
            for (const QString &path : paths) {
                auto request = first.load(media(path), QSize(215, 325));
                QVERIFY(settle(request));
                QVERIFY(!request->image().isNull());
            }
        }
        const int served = int(m_server->requests().size());
        QCOMPARE(served, int(paths.size()));
        PictureLoader second(options());
        for (const QString &path : paths) {
            auto request = second.load(media(path), QSize(100, 150));
            QVERIFY(settle(request));
            // Covering 100x150 from 215x325 takes the larger factor, 100/215. The height becomes
            // 325 * 100 / 215 = 151.2, rounded up to 152.
            QCOMPARE(request->image().size(), QSize(100, 152));
        }
        QCOMPARE(int(m_server->requests().size()), served);
    }

    // A cached file that no longer decodes (cut short, bit-flipped, an SVG too large to draw) is
    // removed and the picture fetched again, once; the fresh copy serves the start after.
    void brokenCachedPictureIsFetchedAgain_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QImage image(64, 96, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QByteArray flipped = png;
        // In a PNG, bytes 0-7 are the signature, 8-15 the chunk's length and type, 16-19 the width
        // and 20-23 the height, so this changes the height's top byte from 0x00 to 0x5a.
        flipped[20] = char(flipped[20] ^ 0x5a); // inside the header chunk: its checksum no longer holds
        QFile jpeg(quenvia::test::mediaDir() + QStringLiteral("/images/assets/f01/poster_215x325.jpg"));
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        QTest::newRow("cut short") << jpeg.readAll().left(64);
        QTest::newRow("bit-flipped") << flipped;
        // The file is tiny and well formed, but 100000 x 100000 pixels at four bytes each would
        // need 40 GB.
        QTest::newRow("huge svg") << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" )"
                                                R"(height="100000"><rect width="10" height="10"/></svg>)");
    }
    void brokenCachedPictureIsFetchedAgain()
    {
        QFETCH(QByteArray, broken);
        const QString path = QStringLiteral("assets/f01/poster_215x325.jpg");
        {
            PictureLoader first(options());
            auto request = first.load(media(path), QSize(215, 325));
            QVERIFY(settle(request));
            QVERIFY(!request->image().isNull());
        }
        // The test relies on one picture making exactly one file directly in the cache folder;
        // that file is the one to damage.
        const QStringList files = QDir(options().cacheDirectory).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile cached(options().cacheDirectory + QLatin1Char('/') + files.first());
        // Truncating keeps the file's name, so the second loader still finds it for this address
        // but reads the broken bytes.
        QVERIFY(cached.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cached.write(broken);
        cached.close();

        {
            StderrCapture log;
            PictureLoader second(options());
            auto request = second.load(media(path), QSize(100, 150));
            QVERIFY(settle(request));
            const QString output = log.text();
            QVERIFY2(!request->image().isNull(), qPrintable(request->error() + output));
            // One fetch by the first loader and one to replace the broken file; a third would mean
            // the refetch was repeated.
            QCOMPARE(fetchesOf(path), 2);
            QCOMPARE(linesWith(output, QStringLiteral("Failed to image url")), 0);
        }
        // A count still at 2 after this load shows that the refetched copy was written back to the
        // folder.
        PictureLoader third(options());
        auto request = third.load(media(path), QSize(100, 150));
        QVERIFY(settle(request));
        QVERIFY(!request->image().isNull());
        QCOMPARE(fetchesOf(path), 2);
    }

    // A picture that does not decode is not kept: the next start asks for it again (and fails once).
    void undecodablePictureIsNotKept()
    {
        // The body starts with the PNG signature, so it looks like a picture by its first bytes
        // and by its type but has no chunks to decode.
        m_server->on("GET", "/media/images/broken.png", ScriptedAnswer{200, "\x89PNG\r\n\x1a\nnot a picture", "image/png"});
        for (int start = 1; start <= 2; ++start) {
            StderrCapture log;
            PictureLoader loader(options());
            auto request = loader.load(media(QStringLiteral("broken.png")), QSize(100, 100));
            QVERIFY(settle(request));
            QVERIFY(request->image().isNull());
            // The count follows the start number, 1 then 2: had the first start kept the body, the
            // second would not have asked again.
            QCOMPARE(fetchesOf(QStringLiteral("broken.png")), start);
            QCOMPARE(linesWith(log.text(), QStringLiteral("Failed to image url")), 1);
        }
        QVERIFY(QDir(options().cacheDirectory).entryList(QDir::Files).isEmpty());
    }

    // The disk cache drops its oldest files to stay within its bound.
    void diskCacheStaysUnderBound()
    {
        PictureLoader::Options small = options();
        small.diskCacheBytes = 150 * 1024;
        PictureLoader loader(small);
        qint64 downloaded = 0;
        for (int i = 1; i <= 12; ++i) {
            // The number is padded to two digits, so 1 gives f01 and 12 gives f12.
            const QString path = QStringLiteral("assets/f%1/background_1920x1080.jpg").arg(i, 2, 10, QLatin1Char('0'));
            auto request = loader.load(media(path), QSize(192, 108));
            QVERIFY(settle(request));
            QVERIFY2(!request->image().isNull(), qPrintable(request->error()));
            downloaded += QFileInfo(quenvia::test::mediaDir() + QStringLiteral("/images/") + path).size();
            // Checked after every picture, so going over the limit for a while in the middle of
            // the run fails too.
            QVERIFY2(folderSize(small.cacheDirectory) <= small.diskCacheBytes,
                     qPrintable(QString::number(folderSize(small.cacheDirectory))));
        }
        // Guards the test itself: with more than 300 KiB served against a 150 KiB limit, files
        // must have been dropped for the check above to hold.
        QVERIFY(downloaded > 2 * small.diskCacheBytes);
        QVERIFY(loader.diskCacheSize() <= small.diskCacheBytes);
        // The newest picture is still there, the oldest is gone.
        m_server->clearRequests();
        // The newest is asked for first, because fetching the oldest again stores it and may push
        // other files out.
        auto newest = loader.load(media(QStringLiteral("assets/f12/background_1920x1080.jpg")), QSize(96, 54));
        QVERIFY(settle(newest));
        auto oldest = loader.load(media(QStringLiteral("assets/f01/background_1920x1080.jpg")), QSize(96, 54));
        QVERIFY(settle(oldest));
        QCOMPARE(fetchesOf(QStringLiteral("assets/f12/background_1920x1080.jpg")), 0);
        QCOMPARE(fetchesOf(QStringLiteral("assets/f01/background_1920x1080.jpg")), 1);
    }

    // The memory cache answers a repeated request without a fetch and stays within its bound.
    void memoryCache()
    {
        PictureLoader::Options small = options();
        // At four bytes a pixel, a 215x325 picture takes 279500 bytes and fits in this 1 MiB,
        // while one of 430x650 takes 1118000 and is larger than the whole limit.
        small.memoryCacheBytes = 1024 * 1024;
        PictureLoader loader(small);
        const QString address = media(QStringLiteral("assets/f05/poster_430x650.jpg"));
        auto first = loader.load(address, QSize(215, 325));
        QVERIFY(settle(first));
        QCOMPARE(loader.fetchesStarted(), 1);
        // Same address and same size as before; the fetch counter staying at 1 shows that no new
        // transfer was started.
        auto again = loader.load(address, QSize(215, 325));
        QVERIFY(settle(again));
        QCOMPARE(again->image(), first->image());
        QCOMPARE(loader.fetchesStarted(), 1);
        for (int i = 1; i <= 20; ++i) {
            auto request = loader.load(media(QStringLiteral("assets/f%1/poster_430x650.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                                       QSize(430, 650));
            QVERIFY(settle(request));
        }
        QVERIFY(loader.memoryCacheCost() <= small.memoryCacheBytes);
    }

    // Requests of one address share a transfer; a cancelled one ends without a log line.
    void sharedTransferAndCancel()
    {
        m_server->on("GET", "/pictures/slow.jpg",
                     ScriptedAnswer{200, "", "image/jpeg", {}, 800});
        StderrCapture log;
        PictureLoader loader(options());
        const QString address = media(QStringLiteral("assets/f06/poster_215x325.jpg"));
        // Both loads are issued before the event loop runs again, so the second finds the first
        // still under way. One fetch then serves two requests, each decoded to its own size.
        auto a = loader.load(address, QSize(215, 325));
        auto b = loader.load(address, QSize(100, 100));
        QVERIFY(settle(a));
        QVERIFY(settle(b));
        QCOMPARE(a->image().size(), QSize(215, 325));
        QCOMPARE(b->image().size(), QSize(100, 152));
        QCOMPARE(fetchesOf(QStringLiteral("assets/f06/poster_215x325.jpg")), 1);

        auto slow = loader.load(m_server->baseUrl() + QStringLiteral("pictures/slow.jpg"), QSize(10, 10));
        // Runs the event loop for a moment, so the cancel meets a request already in progress
        // rather than one just queued.
        QTest::qWait(100);
        slow->cancel();
        QVERIFY(settle(slow));
        QCOMPARE(slow->error(), QStringLiteral("cancelled"));
        // The capture spans the whole test, so this covers the two shared loads as well as the
        // cancelled one.
        QCOMPARE(linesWith(log.text(), QStringLiteral("Failed to image url")), 0);
    }

    // The rows fix the sizing rule: scale by the larger of the two side ratios so the picture
    // covers the frame, never by more than 1, and leave out a side that is not given.
    void decodeSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("same") << QSize(215, 325) << QSize(215, 325) << QSize(215, 325);
        QTest::newRow("half") << QSize(430, 650) << QSize(215, 325) << QSize(215, 325);
        // The ratios are 215/1920 = 0.11 and 325/1080 = 0.30. The larger wins, and the width 1920
        // * 325 / 1080 = 577.8 is rounded up to 578.
        QTest::newRow("covers wider frame") << QSize(1920, 1080) << QSize(215, 325) << QSize(578, 325);
        // Here the width decides: 752/1920 = 0.39 beats 100/1080 = 0.09, and 1080 * 752 / 1920 is
        // exactly 423.
        QTest::newRow("covers taller frame") << QSize(1920, 1080) << QSize(752, 100) << QSize(752, 423);
        // The ratios 4 and 8 would both enlarge the picture, so it keeps its own size.
        QTest::newRow("never enlarged") << QSize(100, 50) << QSize(400, 400) << QSize(100, 50);
        // A default QSize is -1 x -1, which has no usable side, so the picture keeps its full
        // size.
        QTest::newRow("no frame") << QSize(640, 480) << QSize() << QSize(640, 480);
        // A zero side sets no limit: 320/640 = 0.5 alone decides, and the height follows as 240.
        QTest::newRow("width only") << QSize(640, 480) << QSize(320, 0) << QSize(320, 240);
        QTest::newRow("height only") << QSize(640, 480) << QSize(0, 120) << QSize(160, 120);
    }

    void decodeSize()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, frame);
        QFETCH(QSize, decoded);
        QCOMPARE(PictureLoader::decodeSize(source, frame), decoded);
    }
};

// Starts a QCoreApplication, which gives the event loop that networking needs without a display;
// QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
