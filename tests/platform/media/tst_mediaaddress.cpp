// The address rule the wire codec, the picture loader and the playback engine share, and the form in
// which a log line shows an address.
#include "platform/media/MediaAddress.h"

#include <QTest>

using namespace quenvia;

class MediaAddressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row puts one text through the strict reading, the tolerant reading and the log form.
    // The log form is demanded of refused texts too, since they can end up in a log line just as
    // well.
    void rule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("strict");   // read as a wire text
        QTest::addColumn<bool>("tolerant"); // read as the app's own decoded text
        QTest::addColumn<QString>("logged");
        const QString none;
        QTest::newRow("https") << u"https://cdn.example/a/b.jpg"_qs << true << true << u"https://cdn.example/a/b.jpg"_qs;
        QTest::newRow("http with a port") << u"http://cdn.example:8080/live/ch1.m3u8"_qs << true << true
                                          << u"http://cdn.example:8080/live/ch1.m3u8"_qs;
        QTest::newRow("scheme and host in capitals") << u"HTTPS://CDN.Example/x.m3u8"_qs << true << true
                                                     << u"https://cdn.example/x.m3u8"_qs;
        // Refusal is not the answer to credentials: the address stays usable as it is, and only
        // its logged form loses the user, the query and the fragment.
        QTest::newRow("signature, user and fragment left out of the log")
            << u"http://user:pw@cdn.example/p.jpg?sig=s3cr3t#part"_qs << true << true << u"http://cdn.example/p.jpg"_qs;
        QTest::newRow("encoded space") << u"https://cdn.example/a%20b.jpg"_qs << true << true
                                       << u"https://cdn.example/a%20b.jpg"_qs;
        // The one row where the readings differ: strict parsing refuses a raw space, tolerant
        // parsing turns it into %20.
        QTest::newRow("decoded space") << u"https://cdn.example/a b.jpg"_qs << false << true
                                       << u"https://cdn.example/a%20b.jpg"_qs;
        // Letters outside ASCII pass even the strict reading; the log shows their UTF-8 bytes, so
        // ф becomes %D1%84.
        QTest::newRow("Cyrillic path") << u"https://cdn.example/фильм.jpg"_qs << true << true
                                       << u"https://cdn.example/%D1%84%D0%B8%D0%BB%D1%8C%D0%BC.jpg"_qs;
        QTest::newRow("empty") << QString() << false << false << QString();
        QTest::newRow("no host") << u"https:///media/a.jpg"_qs << false << false << u"https:///media/a.jpg"_qs;
        QTest::newRow("relative") << u"media/a.jpg"_qs << false << false << u"media/a.jpg"_qs;
        QTest::newRow("file") << u"file:///etc/hostname"_qs << false << false << u"file:///etc/hostname"_qs;
        QTest::newRow("ftp") << u"ftp://cdn.example/a.jpg"_qs << false << false << u"ftp://cdn.example/a.jpg"_qs;
        QTest::newRow("rtmp") << u"rtmp://cdn.example/ch1"_qs << false << false << u"rtmp://cdn.example/ch1"_qs;
        QTest::newRow("data") << u"data:image/png;base64,iVBORw0KGgo="_qs << false << false
                              << u"data:image/png;base64,iVBORw0KGgo="_qs;
        // 99999 is above the highest port, 65535, so there is no valid QUrl to take the query
        // from: the text itself is cut at the question mark.
        QTest::newRow("port out of range, query cut by hand")
            << u"https://cdn.example:99999/a.jpg?sig=s3cr3t"_qs << false << false << u"https://cdn.example:99999/a.jpg"_qs;
        // The bracket opens an IPv6 host that is not closed, so parsing fails here too and the cut
        // falls at the number sign.
        QTest::newRow("broken host, fragment cut by hand") << u"http://[cdn#s3cr3t"_qs << false << false
                                                           << u"http://[cdn"_qs;
    }

    void rule()
    {
        QFETCH(QString, text);
        QFETCH(bool, strict);
        QFETCH(bool, tolerant);
        QFETCH(QString, logged);
        // Without a mode the reading is strict.
        const auto strictAddress = mediaAddress(text);
        QCOMPARE(strictAddress.has_value(), strict);
        const auto tolerantAddress = mediaAddress(text, QUrl::TolerantMode);
        QCOMPARE(tolerantAddress.has_value(), tolerant);
        if (tolerantAddress) {
            // The check on a ready QUrl must agree with the one that parsed the text.
            QVERIFY(isMediaAddress(*tolerantAddress));
            QCOMPARE(loggableAddress(*tolerantAddress), logged);
        }
        // The overload for plain text must give the same form as the one for a QUrl, and is the
        // only one checked for refused texts.
        QCOMPARE(loggableAddress(text), logged);
        QVERIFY(!loggableAddress(text).contains(u"s3cr3t"_qs));
    }

    // A libmpv message names addresses inside free text.
    void addressesInText()
    {
        // Both addresses have to be found, and the words and the comma around them kept: a query
        // ends at the space, so "failed," survives.
        QCOMPARE(withoutAddressQueries(u"Opening https://cdn.example/a.m3u8?sig=s3cr3t failed, then http://u:p@cdn.example/b#x"_qs),
                 u"Opening https://cdn.example/a.m3u8 failed, then http://cdn.example/b"_qs);
    }
};

QTEST_GUILESS_MAIN(MediaAddressTest)
#include "tst_mediaaddress.moc"
