#pragma once
#include "dto/WireCodec.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quenvia {

// A small key-value store with two tiers: a memory tier shared by every
// instance in the process and a disk tier of one JSON file per key in the
// folder <cache root>/<name>. Every entry carries its own expiry; an expired
// entry is a miss. A file that cannot be read back (truncated, foreign, of
// another key) is a miss and is removed. Writes replace a file atomically, so a
// failed write (read-only folder, full disk) leaves the earlier entry whole.
//
// File name: the SHA-256 of the key's UTF-8 bytes in lower-case hex, then
// ".json", so no key can name a path. File content, one JSON object:
//   {"format":"quenvia-cache/1","key":"<key>","expiresAt":"yyyy-MM-ddTHH:mm:ss.zzzZ","value":<value>}
// "expiresAt" is left out for an entry that never expires; the value is the
// wire types' own encoding, dates in the codec's fixed form.
//
// Safe to call from several threads; no call blocks on another process.
class KeyValueCache
{
public:
    using Clock = std::function<QDateTime()>;

    struct Options
    {
        // Folder that holds the cache folder; empty: the user's cache location.
        QString rootDirectory;
        // "Now" for expiry; empty: the system clock.
        Clock clock;
    };

    struct Entry
    {
        Json value;
        // None: never expires.
        std::optional<QDateTime> expiry;
    };

    // Opens the cache `name`, making its folder when needed. None when there
    // is no cache location or the folder cannot be made (a file in its place,
    // a read-only parent).
    static std::shared_ptr<KeyValueCache> open(const QString &name, Options options = {});

    // The stored value of an entry that has not expired; none on a miss.
    std::optional<Entry> entry(const QString &key);
    // Stores the value under the key in both tiers. False when the disk write
    // failed; the memory tier then still holds the value for this run.
    bool write(const QString &key, const OrderedJson &value, std::optional<QDateTime> expiry);
    // Removes the entry from both tiers. False when a file stays behind.
    bool remove(const QString &key);

    // Typed forms over the wire codec. A stored value that does not decode as
    // T is a miss and is removed.
    template <class T>
    std::optional<T> read(const QString &key)
    {
        auto found = entry(key);
        if (!found)
            return std::nullopt;
        try {
            return decodeJsonValue<T>(found->value);
        } catch (const DecodingError &) {
            remove(key);
            return std::nullopt;
        }
    }

    template <class T>
    bool write(const QString &key, const T &value, std::optional<QDateTime> expiry)
    {
        return write(key, toJsonValue(value), expiry);
    }

    QDateTime now() const;
    const QString &directory() const { return m_directory; }
    QString filePath(const QString &key) const;

    // Removes one entry of the cache `name` from both tiers without making
    // its folder, so that it also works when the cache cannot be opened.
    // False when a file stays behind.
    static bool removeEntry(const QString &name, const QString &key, const Options &options = {});
    // Removes every entry of the named cache (memory and files); false when a file stayed.
    static bool removeArea(const QString &name, const Options &options = {});

    // Forgets every memory-tier entry of the process (a restart, as the disk
    // tier sees it). Files stay.
    static void dropMemoryTier();

    static QString fileNameForKey(const QString &key);
    static constexpr const char *formatTag = "quenvia-cache/1";

private:
    KeyValueCache(QString directory, Clock clock);

    // The folder of the cache `name`; empty when there is none.
    static QString directoryFor(const QString &name, const Options &options);

    std::optional<Entry> readFile(const QString &key);
    bool removeFile(const QString &key);
    bool isExpired(const Entry &entry) const;
    QString memoryKey(const QString &key) const;

    QString m_directory;
    Clock m_clock;
};

} // namespace quenvia
