/*
 * Wraps a single profile id as a request body.
 */
#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The body of the profile switch.
struct ChangeProfileRequest
{
    QUuid id;

    ChangeProfileRequest() = default;
    // Explicit, so a bare QUuid never turns into a request silently. In id(id) the outer name is
    // the member.
    explicit ChangeProfileRequest(QUuid id)
        : id(id)
    {
    }

    bool operator==(const ChangeProfileRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &ChangeProfileRequest::id)};
    }
};

} // namespace quenvia
