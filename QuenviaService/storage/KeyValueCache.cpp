/*
 * Stores JSON values by key in a process-wide hash, backed by one file per key. A lookup tries the
 * hash first and then the file; a good entry found on disk is copied up into the hash, while an
 * expired or unreadable one is removed on the way. A write fills the hash before the file, so a
 * refused disk write leaves the two tiers different. The static removals work from a cache name
 * alone and build the same folder text as an opened cache, which is how they find its hash
 * entries.
 */
#include "storage/KeyValueCache.h"

#include "storage/StaleSaveFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace quenvia {

namespace {

// The memory tier of the whole process, keyed by folder and key.
struct MemoryTier
{
    // Guards entries. It is let go before file work starts, so a slow disk does not hold up
    // lookups in memory.
    QMutex mutex;
    QHash<QString, KeyValueCache::Entry> entries;
};

MemoryTier &memoryTier()
{
    // Built on first use; C++ makes this initialisation thread-safe, so callers need no set-up
    // order.
    static MemoryTier tier;
    return tier;
}

// A cache name becomes one folder name: nothing that could climb out of the root.
bool isPlainFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The entries are the user's own (favourites among them): the folder and its files are for the user alone.
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder if needed and keeps it to the user.
bool makeOwnerOnlyFolder(const QString &directory)
{
    // mkpath also succeeds for a folder that already exists, so the permissions are narrowed on
    // each call, not just at creation.
    return QDir().mkpath(directory) && QFileInfo(directory).isDir()
        && QFile::setPermissions(directory, ownerOnlyFolder);
}

} // namespace

KeyValueCache::KeyValueCache(QString directory, Clock clock)
    : m_directory(std::move(directory)), m_clock(std::move(clock))
{
}

QString KeyValueCache::directoryFor(const QString &name, const Options &options)
{
    if (!isPlainFolderName(name))
        return {};
    QString root = options.rootDirectory;
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (root.isEmpty())
        return {};
    // The cleaned absolute path is also the first half of each memory key, so differing spellings
    // of a root must end up as one text: root "/c//a/" and name "x" give "/c/a/x".
    return QDir::cleanPath(QDir(root).absoluteFilePath(name));
}

std::shared_ptr<KeyValueCache> KeyValueCache::open(const QString &name, Options options)
{
    const QString directory = directoryFor(name, options);
    if (directory.isEmpty() || !makeOwnerOnlyFolder(directory))
        return nullptr;
    // The pattern has to follow fileNameForKey, or leftovers of interrupted writes would stay.
    removeStaleSaveFiles(directory, QStringLiteral("[0-9a-f]{64}\\.json"));
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<KeyValueCache>(new KeyValueCache(directory, std::move(options.clock)));
}

bool KeyValueCache::removeEntry(const QString &name, const QString &key, const Options &options)
{
    const QString directory = directoryFor(name, options);
    if (directory.isEmpty())
        return true;
    // A temporary instance skips open() and so creates no folder; removal never asks for the time,
    // so the clock can stay empty.
    return KeyValueCache(directory, {}).remove(key);
}

bool KeyValueCache::removeArea(const QString &name, const Options &options)
{
    const QString directory = directoryFor(name, options);
    if (directory.isEmpty())
        return true;
    {
        auto &tier = memoryTier();
        QMutexLocker lock(&tier.mutex);
        // The zero character ends the folder part, so clearing "/c/a" does not also match the keys
        // of "/c/ab".
        const QString prefix = directory + QChar(0);
        tier.entries.removeIf([&prefix](const auto &entry) { return entry.key().startsWith(prefix); });
    }
    // Files with other names are left where they are and do not affect the result.
    static const QRegularExpression entryName(QStringLiteral("^[0-9a-f]{64}\\.json$"));
    const QDir folder(directory);
    bool removed = true;
    // Whatever sits under an entry's name goes, or the area is not empty.
    const auto everything = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QString &fileName : folder.entryList(everything)) {
        if (!entryName.match(fileName).hasMatch())
            continue;
        QFile file(folder.filePath(fileName));
        // A file that vanished in the meantime counts as removed. A folder bearing an entry's name
        // cannot be removed this way and makes the result false.
        if (!file.remove() && file.exists())
            removed = false;
    }
    return removed;
}

QDateTime KeyValueCache::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

QString KeyValueCache::fileNameForKey(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()) + QLatin1String(".json");
}

QString KeyValueCache::filePath(const QString &key) const
{
    return m_directory + QLatin1Char('/') + fileNameForKey(key);
}

QString KeyValueCache::memoryKey(const QString &key) const
{
    // Must keep the same layout as the prefix in removeArea.
    return m_directory + QChar(0) + key;
}

bool KeyValueCache::isExpired(const Entry &entry) const
{
    // The expiry moment itself already counts as expired: an entry set to 12:00:00.000 is a miss
    // at exactly that time.
    return entry.expiry && now() >= *entry.expiry;
}

std::optional<KeyValueCache::Entry> KeyValueCache::entry(const QString &key)
{
    auto &tier = memoryTier();
    {
        QMutexLocker lock(&tier.mutex);
        const auto it = tier.entries.constFind(memoryKey(key));
        if (it != tier.entries.cend()) {
            // The clock runs with the mutex held here, so a supplied clock must not call back into
            // the cache.
            if (!isExpired(*it))
                return *it;
            tier.entries.remove(memoryKey(key));
            // Unlocked early so that the file removal runs without the mutex.
            lock.unlock();
            removeFile(key);
            return std::nullopt;
        }
    }
    auto fromDisk = readFile(key);
    if (!fromDisk)
        return std::nullopt;
    if (isExpired(*fromDisk)) {
        removeFile(key);
        return std::nullopt;
    }
    QMutexLocker lock(&tier.mutex);
    tier.entries.insert(memoryKey(key), *fromDisk);
    return fromDisk;
}

std::optional<KeyValueCache::Entry> KeyValueCache::readFile(const QString &key)
{
    QFile file(filePath(key));
    if (!file.exists())
        return std::nullopt;
    // Anything that does not read back as an entry of this key goes, so it cannot fail again.
    auto unreadable = [&]() -> std::optional<Entry> {
        removeFile(key);
        return std::nullopt;
    };
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > kMaxAnswerBytes || !file.open(QIODevice::ReadOnly))
        return unreadable();
    const QByteArray bytes = file.readAll();
    file.close();
    Json root;
    try {
        root = wire::parseBytes(bytes);
    } catch (const DecodingError &) {
        return unreadable();
    }
    if (!root.is_object())
        return unreadable();
    const auto format = root.find("format");
    const auto storedKey = root.find("key");
    const auto value = root.find("value");
    // The stored key is compared as well as the file name, so a file copied or renamed to another
    // key's name is not served as that key's value.
    if (format == root.end() || *format != formatTag || storedKey == root.end() || !storedKey->is_string()
        || QString::fromStdString(storedKey->get_ref<const std::string &>()) != key || value == root.end())
        return unreadable();
    Entry out;
    if (const auto expiry = root.find("expiresAt"); expiry != root.end()) {
        // A missing date means the entry never expires, but a date that does not parse rejects the
        // file instead of making the entry permanent.
        out.expiry = readIsoDate(*expiry);
        if (!out.expiry)
            return unreadable();
    }
    out.value = std::move(*value);
    return out;
}

bool KeyValueCache::write(const QString &key, const OrderedJson &value, std::optional<QDateTime> expiry)
{
    // Refused before either tier is touched; no expiry at all is allowed and means never.
    if (expiry && !expiry->isValid())
        return false;
    OrderedJson document = OrderedJson::object();
    document["format"] = formatTag;
    document["key"] = key.toStdString();
    if (expiry)
        document["expiresAt"] = writeIsoDate(*expiry);
    document["value"] = value;
    std::string text;
    try {
        // Encoding comes before the hash insert, so a value without a JSON form reaches neither
        // tier and an earlier entry stays.
        text = document.dump();
    } catch (const OrderedJson::exception &) {
        // Text that is not valid UTF-8 has no JSON form; nothing is stored.
        return false;
    }

    {
        auto &tier = memoryTier();
        QMutexLocker lock(&tier.mutex);
        tier.entries.insert(memoryKey(key), Entry{Json(value), expiry});
    }

    // The folder may have gone since the cache was opened.
    if (!makeOwnerOnlyFolder(m_directory))
        return false;
    QSaveFile file(filePath(key));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnlyFile)) {
        // After cancelWriting, commit discards the temporary file instead of renaming it over the
        // target.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    // The rename happens here; until then readers see the earlier file.
    return file.commit();
}

bool KeyValueCache::remove(const QString &key)
{
    {
        auto &tier = memoryTier();
        QMutexLocker lock(&tier.mutex);
        tier.entries.remove(memoryKey(key));
    }
    return removeFile(key);
}

bool KeyValueCache::removeFile(const QString &key)
{
    QFile file(filePath(key));
    if (!file.exists())
        return true;
    // Losing the race to another remover still counts as success, since the file is gone.
    return file.remove() || !file.exists();
}

void KeyValueCache::dropMemoryTier()
{
    auto &tier = memoryTier();
    QMutexLocker lock(&tier.mutex);
    // Later lookups load from disk again; values whose disk write failed are lost.
    tier.entries.clear();
}

} // namespace quenvia
