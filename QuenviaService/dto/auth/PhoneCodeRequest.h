#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A body with a phone number alone; the code-sending calls build theirs themselves.
struct PhoneCodeRequest
{
    QString phone;

    PhoneCodeRequest() = default;
    explicit PhoneCodeRequest(QString phone)
        : phone(std::move(phone))
    {
    }

    bool operator==(const PhoneCodeRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("phone", &PhoneCodeRequest::phone)};
    }
};

} // namespace quenvia
