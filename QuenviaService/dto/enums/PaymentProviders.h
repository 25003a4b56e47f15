#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// Payment provider of a user's subscription; raw values start with a capital.
// Persisted and sent on the wire: add cases only at the end.
enum class PaymentProviders {
    none,
    google,
    apple,
    bePaid,
    cloudPayments,
};

template <>
struct EnumTraits<PaymentProviders>
{
    static constexpr std::array<EnumCase<PaymentProviders>, 5> cases{
        EnumCase<PaymentProviders>{PaymentProviders::none, "none", "None"},
        EnumCase<PaymentProviders>{PaymentProviders::google, "google", "Google"},
        EnumCase<PaymentProviders>{PaymentProviders::apple, "apple", "Apple"},
        EnumCase<PaymentProviders>{PaymentProviders::bePaid, "bePaid", "BePaid"},
        EnumCase<PaymentProviders>{PaymentProviders::cloudPayments, "cloudPayments", "CloudPayments"},
    };
};

} // namespace quenvia
