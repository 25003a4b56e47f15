/*
 * Combines a stream address, an error and a list of subscriptions in one answer, each of them
 * optional.
 */
#pragma once
#include "dto/WireCodec.h"
#include "dto/ErrorDto.h"
#include "dto/subscription/SubscriptionDto.h"

namespace quenvia {

// The answer to a channel's stream request.
struct ChannelStreamDto
{
    // The type does not exclude a url beside an error, so test each member before reading it.
    std::optional<QString> url;
    std::optional<ErrorDto> error;
    std::optional<std::vector<SubscriptionDto>> subscriptions;

    bool operator==(const ChannelStreamDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("url", &ChannelStreamDto::url),
                          wire::field("error", &ChannelStreamDto::error),
                          wire::field("subscriptions", &ChannelStreamDto::subscriptions)};
    }
};

} // namespace quenvia
