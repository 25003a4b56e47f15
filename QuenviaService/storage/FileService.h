#pragma once
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace quenvia {

// A small dictionary of settings in one JSON file, "custom.json" in the app's data
// folder. Plain JSON only: reading it never builds anything but texts, numbers,
// Booleans, lists and maps. Writes replace the file atomically; the operations of all
// instances are serialised, so concurrent writes do not lose each other's change.
// Nothing throws: an unreadable or damaged file reads as an empty dictionary.
class FileService
{
public:
    FileService();
    explicit FileService(QString filePath);

    // The value stored under the key, or none.
    std::optional<QVariant> getValue(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void removeValue(const QString &key);

    QString filePath() const { return m_filePath; }

private:
    QJsonObject readDictionary() const;
    void writeDictionary(const QJsonObject &dictionary) const;

    QString m_filePath; // empty when the platform gives no data folder
};

} // namespace quenvia
