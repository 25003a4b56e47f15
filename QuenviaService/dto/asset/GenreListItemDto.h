/*
 * Carries a genre row whose five members are tied to their wire keys by wireFields(), so the codec
 * needs no hand-written mapping for it.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A genre as a list row; its counts are numbers.
struct GenreListItemDto
{
    QUuid id;
    QString uri;
    QString title;
    // Starts at 0, so two default-built rows compare equal.
    qint64 movieCount = 0;
    qint64 serialCount = 0;

    bool operator==(const GenreListItemDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &GenreListItemDto::id),
                          wire::field("uri", &GenreListItemDto::uri),
                          wire::field("title", &GenreListItemDto::title),
                          wire::field("movieCount", &GenreListItemDto::movieCount),
                          wire::field("serialCount", &GenreListItemDto::serialCount)};
    }
};

} // namespace quenvia
