/*
 * Keeps a JSON dictionary on disk and reads the whole file again for each operation. A change is a
 * read, an edit in memory and a full rewrite, all under one process-wide lock. The public
 * operations take that lock and the two private helpers rely on it.
 */
#include "storage/FileService.h"

#include "storage/StaleSaveFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <mutex>

namespace quenvia {

namespace {

// Shared by all instances because several can point to the same file. It is not recursive, so
// readDictionary and writeDictionary must not lock it themselves.
std::mutex &fileMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("custom.json"));
}

} // namespace

FileService::FileService() : FileService(defaultFilePath()) {}

FileService::FileService(QString filePath) : m_filePath(std::move(filePath))
{
    // Once per file and process: the leftovers of a write killed before its commit.
    static std::mutex mutex;
    static QSet<QString> swept;
    std::lock_guard lock(mutex);
    // Without a path there is no folder to sweep. The set keeps later instances from sweeping
    // again, when a temporary file could belong to a write in progress.
    if (m_filePath.isEmpty() || swept.contains(m_filePath))
        return;
    swept.insert(m_filePath);
    const QFileInfo file(m_filePath);
    // The name goes into a pattern, so it is escaped; otherwise the dot in "custom.json" would
    // match any character.
    removeStaleSaveFiles(file.absolutePath(), QRegularExpression::escape(file.fileName()));
}

QJsonObject FileService::readDictionary() const
{
    // A file that cannot be opened, such as one not yet made, gives an empty dictionary silently;
    // damaged content also prints a warning.
    QFile file(m_filePath);
    if (m_filePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "error to read app config file";
        return {};
    }
    return document.object();
}

void FileService::writeDictionary(const QJsonObject &dictionary) const
{
    if (m_filePath.isEmpty()) {
        qWarning().noquote() << "No data folder for the app config file";
        return;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // before that leaves the old content in place.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(dictionary).toJson()) < 0 || !file.commit())
        qWarning().noquote() << file.errorString();
}

std::optional<QVariant> FileService::getValue(const QString &key) const
{
    qInfo().noquote() << QFileInfo(m_filePath).absoluteFilePath();
    std::lock_guard lock(fileMutex());
    const QJsonValue value = readDictionary().value(key);
    // A stored JSON null counts as no value, just like a missing key.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value.toVariant();
}

void FileService::setValue(const QString &key, const QVariant &value)
{
    // Held from the read to the write: if two threads set different keys, the second reads the
    // first one's result and both stay.
    std::lock_guard lock(fileMutex());
    QJsonObject dictionary = readDictionary();
    dictionary.insert(key, QJsonValue::fromVariant(value));
    writeDictionary(dictionary);
}

void FileService::removeValue(const QString &key)
{
    std::lock_guard lock(fileMutex());
    QJsonObject dictionary = readDictionary();
    // Removing what is not there leaves the file alone (and makes none).
    if (!dictionary.contains(key))
        return;
    dictionary.remove(key);
    writeDictionary(dictionary);
}

} // namespace quenvia
