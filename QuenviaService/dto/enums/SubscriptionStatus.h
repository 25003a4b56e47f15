#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// State of a user's subscription ("canceled" with one l).
// Persisted and sent on the wire: add cases only at the end.
enum class SubscriptionStatus {
    canceled,
    active,
    pastDue,
    expired,
    paused,
};

template <>
struct EnumTraits<SubscriptionStatus>
{
    static constexpr std::array<EnumCase<SubscriptionStatus>, 5> cases{
        EnumCase<SubscriptionStatus>{SubscriptionStatus::canceled, "canceled", "canceled"},
        EnumCase<SubscriptionStatus>{SubscriptionStatus::active, "active", "active"},
        EnumCase<SubscriptionStatus>{SubscriptionStatus::pastDue, "pastDue", "pastDue"},
        EnumCase<SubscriptionStatus>{SubscriptionStatus::expired, "expired", "expired"},
        EnumCase<SubscriptionStatus>{SubscriptionStatus::paused, "paused", "paused"},
    };
};

} // namespace quenvia
