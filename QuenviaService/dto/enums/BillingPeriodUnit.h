#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Unit of a billing period or of a trial.
// Persisted and sent on the wire: add cases only at the end.
enum class BillingPeriodUnit {
    hour,
    day,
    week,
    month,
    year,
};

template <>
struct EnumTraits<BillingPeriodUnit>
{
    static constexpr std::array<EnumCase<BillingPeriodUnit>, 5> cases{
        EnumCase<BillingPeriodUnit>{BillingPeriodUnit::hour, "hour", "hour"},
        EnumCase<BillingPeriodUnit>{BillingPeriodUnit::day, "day", "day"},
        EnumCase<BillingPeriodUnit>{BillingPeriodUnit::week, "week", "week"},
        EnumCase<BillingPeriodUnit>{BillingPeriodUnit::month, "month", "month"},
        EnumCase<BillingPeriodUnit>{BillingPeriodUnit::year, "year", "year"},
    };
};

} // namespace quenvia
