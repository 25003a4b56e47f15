#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Outcome of the last payment ("cancelled" with two l).
// Persisted and sent on the wire: add cases only at the end.
enum class PaymentStatus {
    declined,
    success,
    cancelled,
};

template <>
struct EnumTraits<PaymentStatus>
{
    static constexpr std::array<EnumCase<PaymentStatus>, 3> cases{
        EnumCase<PaymentStatus>{PaymentStatus::declined, "declined", "declined"},
        EnumCase<PaymentStatus>{PaymentStatus::success, "success", "success"},
        EnumCase<PaymentStatus>{PaymentStatus::cancelled, "cancelled", "cancelled"},
    };
};

} // namespace quenvia
