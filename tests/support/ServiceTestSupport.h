#pragma once
// Helpers for the data service tests: ids, JSON answers, a cache in a temporary folder with a set clock.
#include "ApiTestSupport.h"
#include "storage/KeyValueCache.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <string>

namespace quenvia::test {

// A fixed, readable id per number.
inline QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// The id as it goes into paths and queries.
inline std::string idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

inline std::string text(const Json &json)
{
    return json.dump();
}

inline Json page(Json items)
{
    const auto count = items.size();
    return Json{{"totalCount", count}, {"skip", 0}, {"take", count}, {"items", std::move(items)}};
}

// A cache area in a fresh temporary folder, with a clock the test sets.
class TemporaryCache
{
public:
    explicit TemporaryCache(QString name = QStringLiteral("quenvyl")) : m_name(std::move(name))
    {
        KeyValueCache::dropMemoryTier();
    }

    KeyValueCache::Options options()
    {
        return {m_dir.path(), [this] { return now; }};
    }
    std::shared_ptr<KeyValueCache> open() { return KeyValueCache::open(m_name, options()); }
    QString directory() const { return QDir(m_dir.path()).absoluteFilePath(m_name); }
    // As after a restart of the app: only the files are left.
    static void restart() { KeyValueCache::dropMemoryTier(); }

    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

private:
    QString m_name;
    QTemporaryDir m_dir;
};

} // namespace quenvia::test

Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)
Q_DECLARE_METATYPE(quenvia::ApiError::Kind)
