#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A person's role; unknown is read only from "unknown".
// Persisted and sent on the wire: add cases only at the end.
enum class PersonRole {
    unknown,
    actor,
    director,
    producer,
    writer,
    host,
    guestStar,
};

template <>
struct EnumTraits<PersonRole>
{
    static constexpr std::array<EnumCase<PersonRole>, 7> cases{
        EnumCase<PersonRole>{PersonRole::unknown, "unknown", "unknown"},
        EnumCase<PersonRole>{PersonRole::actor, "actor", "actor"},
        EnumCase<PersonRole>{PersonRole::director, "director", "director"},
        EnumCase<PersonRole>{PersonRole::producer, "producer", "producer"},
        EnumCase<PersonRole>{PersonRole::writer, "writer", "writer"},
        EnumCase<PersonRole>{PersonRole::host, "host", "host"},
        EnumCase<PersonRole>{PersonRole::guestStar, "guestStar", "guestStar"},
    };
};

} // namespace quenvia
