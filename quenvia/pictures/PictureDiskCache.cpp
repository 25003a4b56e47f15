/*
 * Keeps downloaded pictures as files in one folder and holds a running byte total in m_size, so
 * that a store need not scan the folder. open() has to run first, as it takes the total from the
 * files on disk; store, remove and eviction then adjust it only once the file operation has
 * succeeded.
 */
#include "pictures/PictureDiskCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quenvia {

namespace {
const QString suffix = QStringLiteral(".picture");
} // namespace

PictureDiskCache::PictureDiskCache(QString folder, qint64 maxBytes)
    : m_folder(std::move(folder))
    , m_maxBytes(maxBytes)
{
}

void PictureDiskCache::open()
{
    QDir().mkpath(m_folder);
    m_size = 0;
    const QFileInfoList files = QDir(m_folder).entryInfoList({QLatin1Char('*') + suffix}, QDir::Files);
    for (const QFileInfo &file : files)
        m_size += file.size();
    // An earlier run may have left more than the bound allows. Evicting to nine tenths leaves
    // room, so that stores at the limit do not each list the folder: 1000 bytes go down to 900.
    if (m_size > m_maxBytes)
        evictTo(m_maxBytes * 9 / 10);
}

QString PictureDiskCache::pathFor(const QString &address) const
{
    const QByteArray hash = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash) + suffix;
}

std::optional<QByteArray> PictureDiskCache::read(const QString &address)
{
    QFile file(pathFor(address));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    // The modification time records the last use; eviction goes by it.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return bytes;
}

void PictureDiskCache::store(const QString &address, const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > m_maxBytes)
        return;
    const QString path = pathFor(address);
    // Size of the file being replaced, 0 if there is none, read before commit() puts the new one
    // in its place. Replacing 300 bytes by 500 adds 200.
    const qint64 previous = QFileInfo(path).size();
    // The new bytes reach the final name only at commit(), so a failed write leaves the old entry
    // and m_size as they were.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    m_size += bytes.size() - previous;
    if (m_size > m_maxBytes)
        evictTo(m_maxBytes * 9 / 10);
}

void PictureDiskCache::remove(const QString &address)
{
    const QString path = pathFor(address);
    const qint64 size = QFileInfo(path).size();
    if (QFile::remove(path))
        m_size -= size;
}

void PictureDiskCache::evictTo(qint64 target)
{
    // Oldest use first.
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        if (m_size <= target)
            break;
        if (QFile::remove(file.absoluteFilePath()))
            m_size -= file.size();
    }
}

} // namespace quenvia
