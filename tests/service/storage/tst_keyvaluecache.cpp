/*
 * Runs a key-value cache with a memory tier and a disk tier through its promises: what it stores,
 * when entries expire, which files it makes and what it does with damaged ones. The tests work in
 * a temporary folder and pass the cache a clock that reads m_now, so time moves only when a test
 * moves it. Because a read may be answered from memory, a test drops the memory tier before a read
 * that must prove what the disk holds. Other tests place or inspect files directly, behind the
 * cache's back.
 */
#include <QTest>

#include "dto/asset/CountryDto.h"
#include "dto/asset/FavoritesDto.h"
#include "storage/KeyValueCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace quenvia;

namespace {

QDateTime at(const char *iso)
{
    // A string that does not parse gives an invalid QDateTime with no failure here, so literals
    // passed in must be well formed.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

std::vector<CountryDto> someCountries()
{
    // The second country has no phone code and a zero count, so a round trip must keep an absent
    // value absent and a zero a zero.
    return {CountryDto{643, QStringLiteral("Россия"), QStringLiteral("RU"), QStringLiteral("7"), 120, 40},
            CountryDto{112, QStringLiteral("Беларусь"), QStringLiteral("BY"), std::nullopt, 0, 3}};
}

std::vector<FavoritesDto> someFavorites()
{
    // The first entry leaves out its optional id and the second has it. The second time carries an
    // offset: 23:59:59.999+03:00 is 20:59:59.999 UTC. QDateTime compares moments, so it still
    // equals a copy read back in UTC.
    return {FavoritesDto{QUuid::fromString(QStringLiteral("6a1f3c1e-9d0b-4a57-8d1e-0e4b2c9a7f10")), std::nullopt,
                         AssetType::movie, at("2024-03-01T10:15:30.123Z")},
            FavoritesDto{QUuid::fromString(QStringLiteral("0b8e9d7c-1a2b-4c3d-9e8f-7a6b5c4d3e2f")),
                         QUuid::fromString(QStringLiteral("9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a")),
                         AssetType::episode, at("2024-02-29T23:59:59.999+03:00")}};
}

// A failed check here returns from this helper only: the test is marked failed, but its remaining
// lines still run. The folder must exist already, and the bytes are on disk once the helper
// returns, as the QFile closes on leaving scope.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sets the file size limit of the process for one scope: writes past it fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // cache can handle. The signal stays ignored after the scope ends.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, which is what allows the
        // destructor to raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

// Qt Test runs the private slots as tests, calling init() before each test and before each data
// row. A slot ending in _data is no test itself: it fills the table whose rows the slot of the
// same name fetches with QFETCH.
class KeyValueCacheTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QDateTime m_now = at("2024-05-01T12:00:00.000Z");

    std::shared_ptr<KeyValueCache> openCache(const QString &name = QStringLiteral("quenvyl"))
    {
        // The lambda reads m_now at the moment it is called, so changing m_now also moves the time
        // for caches that are already open.
        return KeyValueCache::open(name, {m_root.path(), [this] { return m_now; }});
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_root.isValid());
        // This deletes the root folder itself along with its contents, so the next line has to
        // make it again.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        // The drop is static and not tied to one cache object. Without it, entries held from an
        // earlier test could answer for a folder that has just been emptied.
        KeyValueCache::dropMemoryTier();
        m_now = at("2024-05-01T12:00:00.000Z");
    }

    void storedListsReadBackEqualAfterARestart()
    {
        auto cache = openCache();
        QVERIFY(cache);
        QCOMPARE(cache->directory(), QDir(m_root.path()).absoluteFilePath(QStringLiteral("quenvyl")));
        QVERIFY(cache->write(QStringLiteral("countries"), someCountries(), m_now.addSecs(1200)));
        QVERIFY(cache->write(QStringLiteral("favorites"), someFavorites(), m_now.addSecs(900)));

        // Dropping the memory tier stands in for the restart: the first cache object still exists,
        // but the lists now have to come from the files.
        KeyValueCache::dropMemoryTier();
        auto reopened = openCache();
        QCOMPARE(reopened->read<std::vector<CountryDto>>(QStringLiteral("countries")), someCountries());
        QCOMPARE(reopened->read<std::vector<FavoritesDto>>(QStringLiteral("favorites")), someFavorites());
        const auto entry = reopened->entry(QStringLiteral("favorites"));
        QVERIFY(entry);
        QCOMPARE(entry->expiry, m_now.addSecs(900));
    }

    void fileIsNamedByHashAndHoldsTheWireForm()
    {
        auto cache = openCache();
        const std::vector<CountryDto> one{someCountries().front()};
        QVERIFY(cache->write(QStringLiteral("countries"), one, m_now.addSecs(1200)));
        const QStringList files = QDir(cache->directory()).entryList(QDir::Files);
        // The SHA-256 of the key in hex is 64 characters, so each file name has the same length
        // whatever the key.
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash("countries", QCryptographicHash::Sha256).toHex())
            + QStringLiteral(".json");
        QCOMPARE(files, QStringList{expected});
        QFile file(cache->filePath(QStringLiteral("countries")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The comparison is byte for byte, so member order, spacing, UTF-8 text and the UTC time
        // with milliseconds are all fixed. The expiry is 12:00:00 plus 1200 seconds, which gives
        // 12:20:00.000Z.
        QCOMPARE(file.readAll(),
                 QByteArray(R"({"format":"quenvia-cache/1","key":"countries","expiresAt":"2024-05-01T12:20:00.000Z",)"
                            R"("value":[{"id":643,"title":"Россия","codeIso2":"RU","phoneCode":"7",)"
                            R"("movieCount":120,"serialCount":40}]})"));
    }

    // The entries are the user's alone: files 0600 in a folder 0700, also where an earlier run left
    // them readable to others.
    void entriesAreTheUsersAlone()
    {
        const QString folder = QDir(m_root.path()).absoluteFilePath(QStringLiteral("quenvyl"));
        QVERIFY(QDir().mkpath(folder));
        // These flags are mode 0755, set explicitly because the mode mkpath() gives depends on the
        // umask.
        const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(folder, everyone));
        auto cache = openCache();
        QVERIFY(cache->write(QStringLiteral("favorites"), someFavorites(), m_now.addSecs(900)));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileInfo file(cache->filePath(QStringLiteral("favorites")));
        QVERIFY(file.exists());
        QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
        // Masked to the owner bits because Qt also reports separate flags for the current user,
        // which would spoil a plain comparison.
        QCOMPARE(file.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A write killed between QSaveFile's open and commit leaves "<entry>.XXXXXX"; the next start removes it,
    // but not a write younger than a minute (another instance may be busy with it) nor files of other names.
    void staleSaveFilesAreRemovedAtOpen()
    {
        const QString directory = QDir(m_root.path()).absoluteFilePath(QStringLiteral("quenvyl"));
        QVERIFY(QDir().mkpath(directory));
        // Sixty-four characters and .json give the shape of a real entry name, which the leftover
        // names below extend.
        const QString entry = QString(64, QLatin1Char('a')) + QStringLiteral(".json");
        auto make = [&](const QString &name, qint64 ageSeconds) {
            QFile file(directory + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"format\":");
            QVERIFY(file.flush()); // a later flush would set the time again
            // Ages count back from the system clock, not from m_now, which stands at a fixed day
            // in 2024.
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        };
        // Of these four files only this one should go. The next is too young, the third does not
        // extend an entry name, and the last is an entry itself, which age alone does not condemn.
        make(entry + QStringLiteral(".Ab3xZ9"), 3600);
        make(entry + QStringLiteral(".Qw7rT2"), 5);
        make(QStringLiteral("notes.txt.Ab3xZ9"), 3600);
        make(entry, 3600);
        QVERIFY(openCache());
        QStringList left = QDir(directory).entryList(QDir::Files);
        left.sort();
        QStringList expected{entry, entry + QStringLiteral(".Qw7rT2"), QStringLiteral("notes.txt.Ab3xZ9")};
        expected.sort();
        QCOMPARE(left, expected);
    }

    void keysNeverNameAPath_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("parent") << QStringLiteral("../../outside");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("empty") << QString();
        // The length is given because the text would otherwise end at the NUL; the key is the four
        // characters a, NUL, slash, b.
        QTest::newRow("nul and slash") << QString::fromUtf8("a\0/b", 4);
        // Far longer than common file systems allow for a name, while the hashed name stays at 69
        // characters.
        QTest::newRow("long") << QString(4000, QLatin1Char('k'));
    }

    void keysNeverNameAPath()
    {
        QFETCH(QString, key);
        auto cache = openCache();
        QVERIFY(cache->write(key, someCountries(), std::nullopt));
        // Both checks are needed: from root/quenvyl, ../../outside leads to a place beside the
        // root, which the listing of the root below would not show.
        QCOMPARE(QFileInfo(cache->filePath(key)).absolutePath(), cache->directory());
        QCOMPARE(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("quenvyl")});
        KeyValueCache::dropMemoryTier();
        QCOMPARE(cache->read<std::vector<CountryDto>>(key), someCountries());
    }

    void expiredEntryIsAMissInBothTiers()
    {
        auto cache = openCache();
        QVERIFY(cache->write(QStringLiteral("countries"), someCountries(), m_now.addSecs(1200)));
        m_now = m_now.addSecs(1199);
        QVERIFY(cache->read<std::vector<CountryDto>>(QStringLiteral("countries")));
        KeyValueCache::dropMemoryTier();
        QVERIFY(cache->read<std::vector<CountryDto>>(QStringLiteral("countries")));

        // Now exactly 1200 seconds after the write: the moment of expiry itself already counts as
        // expired, while 1199 seconds was still a hit.
        m_now = m_now.addSecs(1);
        QVERIFY(!cache->read<std::vector<CountryDto>>(QStringLiteral("countries")));
        QVERIFY(!QFile::exists(cache->filePath(QStringLiteral("countries"))));

        // The same from the disk tier alone.
        QVERIFY(cache->write(QStringLiteral("favorites"), someFavorites(), m_now.addSecs(900)));
        KeyValueCache::dropMemoryTier();
        m_now = m_now.addSecs(3600);
        QVERIFY(!cache->entry(QStringLiteral("favorites")));
        QVERIFY(!QFile::exists(cache->filePath(QStringLiteral("favorites"))));
    }

    void entryWithoutExpiryStays()
    {
        auto cache = openCache();
        QVERIFY(cache->write(QStringLiteral("k"), someCountries(), std::nullopt));
        // Any expiry filled in by default would very likely have passed after thirty years.
        m_now = m_now.addYears(30);
        KeyValueCache::dropMemoryTier();
        QCOMPARE(cache->read<std::vector<CountryDto>>(QStringLiteral("k")), someCountries());
    }

    void instancesShareEntries()
    {
        auto first = openCache();
        auto second = openCache();
        QVERIFY(first->write(QStringLiteral("favorites"), someFavorites(), m_now.addSecs(900)));
        QCOMPARE(second->read<std::vector<FavoritesDto>>(QStringLiteral("favorites")), someFavorites());

        // A removal through one instance is seen by the other, in memory and on disk.
        QVERIFY(second->remove(QStringLiteral("favorites")));
        QVERIFY(!first->entry(QStringLiteral("favorites")));
        QVERIFY(!QFile::exists(first->filePath(QStringLiteral("favorites"))));

        // Caches of other names or folders do not see each other's keys.
        QVERIFY(first->write(QStringLiteral("countries"), someCountries(), std::nullopt));
        auto other = openCache(QStringLiteral("other"));
        QVERIFY(!other->entry(QStringLiteral("countries")));
    }

    void unreadableFileIsAMissAndIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A whole entry with an empty list. Most rows below are this text with one thing wrong, so
        // each shows one reason to refuse a file.
        const QByteArray good = R"({"format":"quenvia-cache/1","key":"countries","value":[]})";
        QTest::newRow("empty") << QByteArray();
        // Cutting five bytes leaves the text ending in the middle of the member name, at "value
        // without its closing quote.
        QTest::newRow("truncated") << good.left(good.size() - 5);
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
        QTest::newRow("array") << QByteArray("[1,2,3]");
        QTest::newRow("no format") << QByteArray(R"({"key":"countries","value":[]})");
        QTest::newRow("other format") << QByteArray(R"({"format":"quenvia-cache/9","key":"countries","value":[]})");
        // The file lies where countries belongs but names favorites, so the key inside must be
        // compared with the key asked for.
        QTest::newRow("other key") << QByteArray(R"({"format":"quenvia-cache/1","key":"favorites","value":[]})");
        QTest::newRow("no value") << QByteArray(R"({"format":"quenvia-cache/1","key":"countries"})");
        QTest::newRow("bad expiry") << QByteArray(
            R"({"format":"quenvia-cache/1","key":"countries","expiresAt":"tomorrow","value":[]})");
        // A null expiry is refused, not taken to mean that the entry has none.
        QTest::newRow("null expiry") << QByteArray(
            R"({"format":"quenvia-cache/1","key":"countries","expiresAt":null,"value":[]})");
        // The outer object is sound in this row and the next; the fault shows only when the value
        // is turned into countries, which is why the test calls the typed read().
        QTest::newRow("value of another type") << QByteArray(
            R"({"format":"quenvia-cache/1","key":"countries","value":{"items":[]}})");
        QTest::newRow("element missing a member") << QByteArray(
            R"({"format":"quenvia-cache/1","key":"countries","value":[{"id":1,"title":"x"}]})");
        // The brackets balance, so this is valid JSON, refused for its thousand levels of nesting.
        QTest::newRow("too deep") << QByteArray(R"({"format":"quenvia-cache/1","key":"countries","value":)")
                                             + QByteArray(1000, '[') + QByteArray(1000, ']') + "}";
    }

    void unreadableFileIsAMissAndIsRemoved()
    {
        QFETCH(QByteArray, bytes);
        auto cache = openCache();
        // Relies on openCache() having made the folder, and on init() having left nothing in
        // memory that could answer instead of this file.
        writeRaw(cache->filePath(QStringLiteral("countries")), bytes);
        QVERIFY(!cache->read<std::vector<CountryDto>>(QStringLiteral("countries")));
        QVERIFY(!QFile::exists(cache->filePath(QStringLiteral("countries"))));
        // The key works again afterwards.
        QVERIFY(cache->write(QStringLiteral("countries"), someCountries(), std::nullopt));
        KeyValueCache::dropMemoryTier();
        QCOMPARE(cache->read<std::vector<CountryDto>>(QStringLiteral("countries")), someCountries());
    }

    void cacheThatCannotBeMadeIsNone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fileInTheWay");
        QTest::newRow("file in place of the folder") << QStringLiteral("quenvyl") << true;
        QTest::newRow("name with a slash") << QStringLiteral("a/b") << false;
        QTest::newRow("name climbing up") << QStringLiteral("..") << false;
        QTest::newRow("empty name") << QString() << false;
    }

    void cacheThatCannotBeMadeIsNone()
    {
        QFETCH(QString, name);
        QFETCH(bool, fileInTheWay);
        if (fileInTheWay)
            writeRaw(QDir(m_root.path()).absoluteFilePath(name), "not a folder");
        QVERIFY(!openCache(name));
    }

    void defaultLocationIsUnderTheUsersCache()
    {
        // Test mode points the standard locations away from the user's real cache. It stays on for
        // the rest of the process, which does not touch the other tests, as they pass their own
        // root.
        QStandardPaths::setTestModeEnabled(true);
        auto cache = KeyValueCache::open(QStringLiteral("quenvyl"));
        QVERIFY(cache);
        QCOMPARE(cache->directory(),
                 QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/quenvyl"));
    }

    void failedWriteKeepsTheEarlierFileWhole()
    {
        auto cache = openCache();
        QVERIFY(cache->write(QStringLiteral("countries"), someCountries(), m_now.addSecs(1200)));
        QFile file(cache->filePath(QStringLiteral("countries")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        std::vector<CountryDto> many(400, someCountries().front());
        {
            // Writes past 64 bytes fail as on a full disk.
            FileSizeLimit limit(64);
            // The scope around this call is kept small because the limit holds for the whole
            // process, including any log file the test run writes.
            QVERIFY(!cache->write(QStringLiteral("countries"), many, m_now.addSecs(1200)));
        }
        // This run keeps the new list in memory; the disk keeps the earlier, whole entry.
        QCOMPARE(cache->read<std::vector<CountryDto>>(QStringLiteral("countries"))->size(), size_t(400));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        // A count of one also shows that the failed write left no temporary file behind.
        QCOMPARE(QDir(cache->directory()).entryList(QDir::Files).size(), 1);
        // With the 400 countries gone from memory, the same key gives the two from the earlier
        // file again.
        KeyValueCache::dropMemoryTier();
        QCOMPARE(cache->read<std::vector<CountryDto>>(QStringLiteral("countries")), someCountries());
    }

    void folderReplacedByAFileFailsWritesQuietly()
    {
        auto cache = openCache();
        QVERIFY(QDir(cache->directory()).removeRecursively());
        writeRaw(cache->directory(), "in the way");
        QVERIFY(!cache->write(QStringLiteral("countries"), someCountries(), std::nullopt));
        // Removing succeeds although no entry file can exist there: having nothing to delete is no
        // failure. It must also clear memory, since a write that fails on disk can leave its value
        // there.
        QVERIFY(cache->remove(QStringLiteral("countries")));
        QVERIFY(!cache->entry(QStringLiteral("countries")));
    }

    void removedFolderIsMadeAgainOnWrite()
    {
        auto cache = openCache();
        QVERIFY(QDir(cache->directory()).removeRecursively());
        QVERIFY(cache->write(QStringLiteral("countries"), someCountries(), std::nullopt));
        // Without this drop the read could succeed from memory even if the folder had not been
        // made again.
        KeyValueCache::dropMemoryTier();
        QCOMPARE(cache->read<std::vector<CountryDto>>(QStringLiteral("countries")), someCountries());
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(KeyValueCacheTest)
#include "tst_keyvaluecache.moc"
