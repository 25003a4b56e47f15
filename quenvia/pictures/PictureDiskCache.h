#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace quenvia {

// The picture loader's disk cache: one file per address (named by the
// address's SHA-256) holding the downloaded bytes as they came. The files
// together stay within `maxBytes`: when a store goes over, the least
// recently used files go until 90 % of the bound is left. Used from one
// thread only.
class PictureDiskCache
{
public:
    PictureDiskCache(QString folder, qint64 maxBytes);

    // Makes the folder and counts what it holds.
    void open();
    // The stored bytes, marked as just used; none when absent or unreadable.
    std::optional<QByteArray> read(const QString &address);
    // Replaces the entry; bytes larger than the whole bound are not kept.
    void store(const QString &address, const QByteArray &bytes);
    void remove(const QString &address);
    qint64 size() const { return m_size; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    QString pathFor(const QString &address) const;
    void evictTo(qint64 target);

    QString m_folder;
    qint64 m_maxBytes;
    qint64 m_size = 0;
};

} // namespace quenvia
