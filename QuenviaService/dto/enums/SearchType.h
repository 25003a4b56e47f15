#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The kind of a search hit; also the search request's type filter.
// Persisted and sent on the wire: add cases only at the end.
enum class SearchType {
    channel,
    epg,
    movie,
    serial,
    season,
    episode,
    person,
};

template <>
struct EnumTraits<SearchType>
{
    static constexpr std::array<EnumCase<SearchType>, 7> cases{
        EnumCase<SearchType>{SearchType::channel, "channel", "channel"},
        EnumCase<SearchType>{SearchType::epg, "epg", "epg"},
        EnumCase<SearchType>{SearchType::movie, "movie", "movie"},
        EnumCase<SearchType>{SearchType::serial, "serial", "serial"},
        EnumCase<SearchType>{SearchType::season, "season", "season"},
        EnumCase<SearchType>{SearchType::episode, "episode", "episode"},
        EnumCase<SearchType>{SearchType::person, "person", "person"},
    };
};

} // namespace quenvia
