#pragma once
#include "storage/KeyValueCache.h"

#include <QDebug>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quenvia {

// How one service keeps one API list in the on-disk cache.
struct CachedApiList
{
    // The cache area both list services share.
    static constexpr const char *cacheName = "quenvyl";

    const char *key;
    // Each write expires this long after it was made.
    qint64 lifetimeSeconds;
    // Written, in double quotes, when the list cannot be fetched.
    const char *failureLine;
    // Moves on whenever the stored list must be forgotten; an answer that was
    // asked for before it moved is returned but not stored.
    quint64 (*generation)() = nullptr;

    // The shared cache area under the user's cache location; none when it
    // cannot be made (the services then ask the API every time).
    static std::shared_ptr<KeyValueCache> openDefaultCache() { return KeyValueCache::open(QString::fromLatin1(cacheName)); }

    // The stored list unless `force`; otherwise (and on a miss) the list from
    // `fetch`, which is then stored. A failed fetch gives none and leaves the
    // cache as it was after the forced removal.
    template <class T>
    QCoro::Task<std::optional<std::vector<T>>> load(std::shared_ptr<KeyValueCache> cache, bool force,
                                                    QCoro::Task<std::vector<T>> (*fetch)(QObject *),
                                                    QObject *owner) const
    {
        return run<T>(*this, std::move(cache), force, fetch, owner);
    }

private:
    template <class T>
    static QCoro::Task<std::optional<std::vector<T>>> run(CachedApiList list, std::shared_ptr<KeyValueCache> cache,
                                                          bool force, QCoro::Task<std::vector<T>> (*fetch)(QObject *),
                                                          QObject *owner)
    {
        const QString key = QString::fromLatin1(list.key);
        if (cache && !force) {
            if (auto stored = cache->read<std::vector<T>>(key))
                co_return stored;
        }
        if (cache && force)
            cache->remove(key);
        const quint64 generationAtStart = list.generation ? list.generation() : 0;
        std::optional<std::vector<T>> items;
        try {
            items = co_await fetch(owner);
        } catch (const std::exception &) {
            qInfo().noquote() << QLatin1Char('"') + QString::fromLatin1(list.failureLine) + QLatin1Char('"');
            co_return std::nullopt;
        }
        const bool stale = list.generation && list.generation() != generationAtStart;
        if (cache && !stale)
            cache->write(key, *items, cache->now().addSecs(list.lifetimeSeconds));
        co_return items;
    }
};

} // namespace quenvia
